// A terminal's screen as tmux captures it with its colours
// (capture-pane -e), read back cell by cell: for the browser tests, which
// compare the page with the program in tmux, and for the README's picture.

// The colour indices an SGR sequence leaves in force: 0-15 for the sixteen
// standard colours (red 1, green 2, blue 4, bright 8), -1 the terminal's own.
function Sgr(parametri, colori) {
  const valori = parametri === '' ? [0] : parametri.split(';').map((v) => Number(v || 0));
  for (let n = 0; n < valori.length; ++n) {
    const v = valori[n];
    if (v === 0)
      colori.primoPiano = colori.sfondo = -1;
    else if (v === 39)
      colori.primoPiano = -1;
    else if (v === 49)
      colori.sfondo = -1;
    else if ((v === 38 || v === 48) && valori[n + 1] === 5) {
      colori[v === 38 ? 'primoPiano' : 'sfondo'] = valori[n + 2];
      n += 2;
    } else if (v >= 30 && v <= 37)
      colori.primoPiano = v - 30;
    else if (v >= 90 && v <= 97)
      colori.primoPiano = v - 90 + 8;
    else if (v >= 40 && v <= 47)
      colori.sfondo = v - 40;
    else if (v >= 100 && v <= 107)
      colori.sfondo = v - 100 + 8;
  }
}

// The first `righe` rows of `testo`, each its cells ({ glifo, primoPiano,
// sfondo }) as far as the capture has them and the colours in force at its
// end (tmux may leave out blank cells at the end of a row, even coloured
// ones). The colours carry on from row to row, as the capture writes them.
export function LeggiCattura(testo, righe = 27) {
  const colori = { primoPiano: -1, sfondo: -1 };
  return testo.split('\n').slice(0, righe).map((linea) => {
    const celle = [];
    for (const [, parametri, finale, glifo] of linea.matchAll(/\x1b\[([0-9;]*)([@-~])|([^\x1b])/gu)) {
      if (glifo !== undefined)
        celle.push({ glifo, ...colori });
      else if (finale === 'm')
        Sgr(parametri, colori);
    }
    return { celle, colori: { ...colori } };
  });
}
