// The page's terminal: the bytes the program sends to an xterm-256color
// terminal (cursor moves, colours, erases, text in UTF-8) kept as a grid of
// cells, and the grid drawn on a canvas whose cells are whole device pixels.
// The frame's lines are drawn as rectangles rather than by the font, so that
// cells and lines meet without seams at any size and device pixel ratio.
// Sequences it does not know are skipped, as a terminal skips them.
'use strict';
// eslint-disable-next-line no-unused-vars
function CreaTerminale(tela, { colonne, righe, tavolozza, caratteri }) {
  const celle = colonne * righe;
  const glifi = new Array(celle).fill(' ');
  // Colour indices (-1: the terminal's own) and attributes, cell by cell.
  const primiPiani = new Int16Array(celle).fill(-1);
  const sfondi = new Int16Array(celle).fill(-1);
  const stili = new Uint8Array(celle);
  const grassetto = 1;
  const inverso = 2;

  // The colours and attributes in force, the cursor, and the wrap that the
  // next character makes after one written in the last column.
  let primoPiano = -1;
  let sfondo = -1;
  let stile = 0;
  let riga = 0;
  let colonna = 0;
  let aCapo = false;
  let cursoreVisibile = true;
  let salvato = { riga: 0, colonna: 0 };

  // The parser: state, a CSI's parameters, its private marker.
  let stato = 'testo';
  let parametri = '';
  let privato = '';
  const decodifica = new TextDecoder();

  const daRidisegnare = new Uint8Array(righe).fill(1);
  const segna = (r) => {
    daRidisegnare[r] = 1;
  };

  function Cancella(da, a) {
    for (let i = da; i < a; ++i) {
      glifi[i] = ' ';
      primiPiani[i] = primoPiano;
      sfondi[i] = sfondo; // erased in the background in force, as xterm does
      stili[i] = stile & inverso;
    }
    for (let r = Math.floor(da / colonne); r <= Math.floor((a - 1) / colonne); ++r)
      segna(r);
  }

  function Scorri() {
    glifi.copyWithin(0, colonne);
    primiPiani.copyWithin(0, colonne);
    sfondi.copyWithin(0, colonne);
    stili.copyWithin(0, colonne);
    Cancella(celle - colonne, celle);
    daRidisegnare.fill(1);
  }

  function NuovaRiga() {
    if (riga === righe - 1)
      Scorri();
    else
      ++riga;
  }

  function Vai(r, c) {
    segna(riga);
    riga = Math.max(0, Math.min(righe - 1, r));
    colonna = Math.max(0, Math.min(colonne - 1, c));
    aCapo = false;
    segna(riga);
  }

  function Scrivi(carattere) {
    if (aCapo) {
      colonna = 0;
      NuovaRiga();
      aCapo = false;
    }
    const i = riga * colonne + colonna;
    glifi[i] = carattere;
    primiPiani[i] = primoPiano;
    sfondi[i] = sfondo;
    stili[i] = stile;
    segna(riga);
    if (colonna === colonne - 1)
      aCapo = true;
    else
      ++colonna;
  }

  function Sgr(valori) {
    for (let n = 0; n < valori.length; ++n) {
      const v = valori[n];
      if (v === 0) {
        primoPiano = sfondo = -1;
        stile = 0;
      } else if (v === 1) {
        stile |= grassetto;
      } else if (v === 22) {
        stile &= ~grassetto;
      } else if (v === 7) {
        stile |= inverso;
      } else if (v === 27) {
        stile &= ~inverso;
      } else if (v >= 30 && v <= 37) {
        primoPiano = v - 30;
      } else if (v >= 90 && v <= 97) {
        primoPiano = v - 90 + 8;
      } else if (v === 39) {
        primoPiano = -1;
      } else if (v >= 40 && v <= 47) {
        sfondo = v - 40;
      } else if (v >= 100 && v <= 107) {
        sfondo = v - 100 + 8;
      } else if (v === 49) {
        sfondo = -1;
      } else if ((v === 38 || v === 48) && valori[n + 1] === 5) {
        if (v === 38)
          primoPiano = valori[n + 2] & 0xff;
        else
          sfondo = valori[n + 2] & 0xff;
        n += 2;
      } else if ((v === 38 || v === 48) && valori[n + 1] === 2) {
        n += 4; // direct colours: not in a 16-colour palette
      }
    }
  }

  function Csi(finale) {
    const valori = parametri === '' ? [] : parametri.split(';').map((v) => Number.parseInt(v, 10) || 0);
    const n = Math.max(valori[0] ?? 1, 1);
    if (privato === '?') {
      if (valori.includes(25) && (finale === 'h' || finale === 'l')) {
        cursoreVisibile = finale === 'h';
        segna(riga);
      }
      return;
    }
    if (privato !== '')
      return;
    switch (finale) {
    case 'A': Vai(riga - n, colonna); break;
    case 'B': case 'e': Vai(riga + n, colonna); break;
    case 'C': case 'a': Vai(riga, colonna + n); break;
    case 'D': Vai(riga, colonna - n); break;
    case 'E': Vai(riga + n, 0); break;
    case 'F': Vai(riga - n, 0); break;
    case 'G': case '`': Vai(riga, n - 1); break;
    case 'd': Vai(n - 1, colonna); break;
    case 'H': case 'f': Vai(Math.max(valori[0] ?? 1, 1) - 1, Math.max(valori[1] ?? 1, 1) - 1); break;
    case 'J': {
      const qui = riga * colonne + colonna;
      const modo = valori[0] ?? 0;
      if (modo === 0)
        Cancella(qui, celle);
      else if (modo === 1)
        Cancella(0, qui + 1);
      else
        Cancella(0, celle);
      break;
    }
    case 'K': {
      const inizio = riga * colonne;
      const modo = valori[0] ?? 0;
      Cancella(modo === 0 ? inizio + colonna : inizio, modo === 1 ? inizio + colonna + 1 : inizio + colonne);
      break;
    }
    case 'X': {
      const qui = riga * colonne + colonna;
      Cancella(qui, Math.min(qui + n, (riga + 1) * colonne));
      break;
    }
    case 'm': Sgr(valori.length === 0 ? [0] : valori); break;
    default: break;
    }
  }

  function Esc(carattere) {
    stato = 'testo';
    switch (carattere) {
    case '[': stato = 'csi'; parametri = ''; privato = ''; break;
    case ']': stato = 'osc'; break;
    case '(': case ')': case '*': case '+': stato = 'insieme'; break;
    case '7': salvato = { riga, colonna }; break;
    case '8': Vai(salvato.riga, salvato.colonna); break;
    case 'D': NuovaRiga(); break;
    case 'E': colonna = 0; NuovaRiga(); break;
    case 'M': Vai(riga - 1, colonna); break;
    case 'c':
      primoPiano = sfondo = -1;
      stile = 0;
      Cancella(0, celle);
      Vai(0, 0);
      cursoreVisibile = true;
      break;
    default: break;
    }
  }

  function Carattere(carattere) {
    const codice = carattere.codePointAt(0);
    switch (stato) {
    case 'esc': Esc(carattere); return;
    case 'insieme': stato = 'testo'; return; // the character sets: UTF-8 only
    case 'osc':
      if (codice === 0x07)
        stato = 'testo';
      else if (codice === 0x1b)
        stato = 'oscEsc';
      return;
    case 'oscEsc': stato = carattere === '\\' ? 'testo' : 'osc'; return;
    case 'csi':
      if (codice >= 0x40 && codice <= 0x7e) {
        stato = 'testo';
        Csi(carattere);
      } else if (codice >= 0x3c && codice <= 0x3f && parametri === '') {
        privato = carattere;
      } else if ((codice >= 0x30 && codice <= 0x3b)) {
        parametri += carattere;
      } else if (codice < 0x20 || codice > 0x7e) {
        stato = 'testo';
        Carattere(carattere);
      }
      return;
    default: break;
    }
    if (codice >= 0x20 && codice !== 0x7f && !(codice >= 0x80 && codice < 0xa0)) {
      Scrivi(carattere);
      return;
    }
    switch (codice) {
    case 0x1b: stato = 'esc'; break;
    case 0x08: Vai(riga, colonna - 1); break;
    case 0x09: Vai(riga, (Math.floor(colonna / 8) + 1) * 8); break;
    case 0x0a: case 0x0b: case 0x0c: NuovaRiga(); segna(riga); break;
    case 0x0d: Vai(riga, 0); break;
    default: break; // the bell among them: the page plays the program's tones itself
    }
  }

  // Drawing. The cells' size in device pixels, the font's, its advance and
  // where its baseline sits in a cell; the context draws in device pixels.
  const contesto = tela.getContext('2d', { alpha: false });
  let larghezza = 0;
  let altezza = 0;
  let dimensione = 0;
  let avanzamento = 0;
  let base = 0;
  let spessore = 1;
  let sinistra = 0; // where the cells start on the canvas
  let sopra = 0;
  let fontInUso = '';
  let attivo = true; // the keys are the terminal's: the cursor filled
  const dopoIlDisegno = [];
  let richiesto = false;
  let scritto = false; // nothing to draw before the program's first update
  // Letters a cell apart drawn in one call where the canvas spaces them.
  const spaziate = 'letterSpacing' in contesto;

  const colore = (indice, predefinito) => (indice < 0 ? predefinito : tavolozza[indice] ?? Xterm256(indice));

  // Light box-drawing characters, from U+2500: which arms each has (left,
  // up, right, down).
  const bracci = {
    '\u2500': [1, 0, 1, 0], '\u2502': [0, 1, 0, 1], '\u250c': [0, 0, 1, 1], '\u2510': [1, 0, 0, 1],
    '\u2514': [0, 1, 1, 0], '\u2518': [1, 1, 0, 0], '\u251c': [0, 1, 1, 1], '\u2524': [1, 1, 0, 1],
    '\u252c': [1, 0, 1, 1], '\u2534': [1, 1, 1, 0], '\u253c': [1, 1, 1, 1],
  };

  // A cell's colours: bold in the bright colours, as xterm shows it;
  // reverse video swapped.
  const davanti = (i) => {
    if (stili[i] & inverso)
      return colore(sfondi[i], tavolozza.sfondo);
    const indice = stili[i] & grassetto && primiPiani[i] >= 0 && primiPiani[i] < 8 ? primiPiani[i] + 8 : primiPiani[i];
    return colore(indice, tavolozza.primoPiano);
  };
  const dietro = (i) => (stili[i] & inverso ? colore(primiPiani[i], tavolozza.primoPiano) :
    colore(sfondi[i], tavolozza.sfondo));

  // A frame's character: each arm from the cell's edge to past its middle,
  // whole pixels.
  function Braccia(braccia, x, y) {
    const mx = x + Math.floor((larghezza - spessore) / 2);
    const my = y + Math.floor((altezza - spessore) / 2);
    if (braccia[0])
      contesto.fillRect(x, my, mx - x + spessore, spessore);
    if (braccia[2])
      contesto.fillRect(mx, my, x + larghezza - mx, spessore);
    if (braccia[1])
      contesto.fillRect(mx, y, spessore, my - y + spessore);
    if (braccia[3])
      contesto.fillRect(mx, my, spessore, y + altezza - my);
  }

  // Letters from cell `c` on, each in the middle of its cell.
  function Lettere(testo, grasso, c, y) {
    const font = `${grasso ? 'bold ' : ''}${dimensione}px ${caratteri}`;
    if (font !== fontInUso) {
      contesto.font = font;
      fontInUso = font;
    }
    const x = sinistra + c * larghezza + (larghezza - avanzamento) / 2;
    if (spaziate) {
      contesto.fillText(testo, x, y + base);
      return;
    }
    [...testo].forEach((lettera, n) => contesto.fillText(lettera, x + n * larghezza, y + base));
  }

  // A row: the backgrounds in runs of one colour; then the frame's
  // characters, and the letters in runs of one colour and weight (blanks
  // within them), a call each; then the cursor, filled while the keys are
  // the terminal's, else outlined. The cells start a few pixels in from
  // the canvas's edges, and the edge cells' backgrounds fill those pixels:
  // where the browser shows the canvas off whole device pixels, only they
  // are blended with the page.
  function DisegnaRiga(r) {
    const y = sopra + r * altezza;
    const inizio = r * colonne;
    const y0 = r === 0 ? 0 : y;
    const y1 = r === righe - 1 ? tela.height : y + altezza;
    let da = 0;
    let fondo = dietro(inizio);
    for (let c = 1; c <= colonne; ++c) {
      const prossimo = c < colonne ? dietro(inizio + c) : null;
      if (prossimo === fondo)
        continue;
      const x0 = da === 0 ? 0 : sinistra + da * larghezza;
      const x1 = c === colonne ? tela.width : sinistra + c * larghezza;
      contesto.fillStyle = fondo;
      contesto.fillRect(x0, y0, x1 - x0, y1 - y0);
      da = c;
      fondo = prossimo;
    }
    for (let c = 0; c < colonne;) {
      const i = inizio + c;
      if (glifi[i] === ' ') {
        ++c;
        continue;
      }
      contesto.fillStyle = davanti(i);
      if (bracci[glifi[i]]) {
        Braccia(bracci[glifi[i]], sinistra + c * larghezza, y);
        ++c;
        continue;
      }
      const grasso = stili[i] & grassetto;
      let ultima = c;
      for (let d = c + 1; d < colonne && !bracci[glifi[inizio + d]]; ++d) {
        if (glifi[inizio + d] === ' ')
          continue;
        if (davanti(inizio + d) !== davanti(i) || (stili[inizio + d] & grassetto) !== grasso)
          break;
        ultima = d;
      }
      Lettere(glifi.slice(i, inizio + ultima + 1).join(''), grasso, c, y);
      c = ultima + 1;
    }
    if (!cursoreVisibile || r !== riga)
      return;
    const x = sinistra + colonna * larghezza;
    const i = inizio + colonna;
    contesto.fillStyle = tavolozza.cursore;
    if (attivo) {
      contesto.fillRect(x, y, larghezza, altezza);
      contesto.fillStyle = tavolozza.sfondo;
      if (bracci[glifi[i]])
        Braccia(bracci[glifi[i]], x, y);
      else if (glifi[i] !== ' ')
        Lettere(glifi[i], stili[i] & grassetto, colonna, y);
    } else {
      contesto.fillRect(x, y, larghezza, spessore);
      contesto.fillRect(x, y + altezza - spessore, larghezza, spessore);
      contesto.fillRect(x, y, spessore, altezza);
      contesto.fillRect(x + larghezza - spessore, y, spessore, altezza);
    }
  }

  function Disegna() {
    richiesto = false;
    if (larghezza === 0 || !scritto)
      return;
    const disegnate = [];
    for (let r = 0; r < righe; ++r) {
      if (daRidisegnare[r]) {
        daRidisegnare[r] = 0;
        disegnate.push(r);
        DisegnaRiga(r);
      }
    }
    if (disegnate.length > 0)
      for (const funzione of dopoIlDisegno)
        funzione(disegnate);
  }

  function Richiedi() {
    if (!richiesto) {
      richiesto = true;
      requestAnimationFrame(Disegna);
    }
  }

  return {
    // Takes the program's bytes; they show at the next frame.
    scrivi(byte) {
      scritto = true;
      for (const carattere of decodifica.decode(byte, { stream: true }))
        Carattere(carattere);
      Richiedi();
    },

    // Cells of `larghezza` x `altezza` device pixels, the font
    // `dimensione` device pixels, its letters `avanzamento` apart, with
    // its baseline `base` from a cell's top, on a canvas of `tela` device
    // pixels, the cells in its middle.
    dimensiona(misure) {
      ({ larghezza, altezza, dimensione, avanzamento, base } = misure);
      spessore = Math.max(1, Math.round(larghezza / 8));
      if (tela.width !== misure.tela.larghezza || tela.height !== misure.tela.altezza) {
        tela.width = misure.tela.larghezza;
        tela.height = misure.tela.altezza;
      }
      sinistra = Math.floor((tela.width - colonne * larghezza) / 2);
      sopra = Math.floor((tela.height - righe * altezza) / 2);
      fontInUso = ''; // a canvas resized forgets its state
      if (spaziate)
        contesto.letterSpacing = `${larghezza - avanzamento}px`;
      contesto.textAlign = 'left';
      contesto.textBaseline = 'alphabetic';
      daRidisegnare.fill(1);
      Disegna();
    },

    // Whether the keys are the terminal's: the cursor shows filled, or as
    // an outline.
    attiva(valore) {
      attivo = valore;
      segna(riga);
      Richiedi();
    },

    // A cell's size in device pixels, and where the cells start on the
    // canvas.
    cella: () => ({ larghezza, altezza, sinistra, sopra }),

    // The cursor's cell, or null while it is hidden.
    cursore: () => (cursoreVisibile ? { riga, colonna } : null),

    // The row's text.
    testo: (r) => glifi.slice(r * colonne, (r + 1) * colonne).join(''),

    // What the screen shows: each cell's glyph and colour indices (-1 the
    // terminal's own), and the cursor.
    leggi() {
      const schermo = [];
      for (let r = 0; r < righe; ++r) {
        const celleRiga = [];
        for (let i = r * colonne; i < (r + 1) * colonne; ++i) {
          const scambia = stili[i] & inverso;
          celleRiga.push({ glifo: glifi[i], primoPiano: scambia ? sfondi[i] : primiPiani[i],
            sfondo: scambia ? primiPiani[i] : sfondi[i] });
        }
        schermo.push(celleRiga);
      }
      return { celle: schermo, cursore: cursoreVisibile ? { riga, colonna } : null };
    },

    // `funzione(righe)` after each frame drawn, with the rows it drew.
    dopoIlDisegno: (funzione) => dopoIlDisegno.push(funzione),
  };
}

// The colours beyond the sixteen, as xterm makes them: a 6x6x6 cube, then
// 24 greys.
function Xterm256(indice) {
  if (indice >= 232) {
    const grigio = 8 + (indice - 232) * 10;
    return `rgb(${grigio},${grigio},${grigio})`;
  }
  const livello = (v) => (v === 0 ? 0 : 55 + v * 40);
  const n = indice - 16;
  return `rgb(${livello(Math.floor(n / 36))},${livello(Math.floor(n / 6) % 6)},${livello(n % 6)})`;
}
