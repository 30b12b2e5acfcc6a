// The page's screen: the program's cells (a UTF-16 character and a console
// colour attribute each, as the Windows console takes them), drawn on a
// canvas whose cells are whole device pixels, and their text laid over it
// row by row, cell for cell, unseen, so that it can be selected, copied and
// found. The frame's lines are drawn as rectangles rather than by the font,
// so that cells and lines meet without seams at any size and pixel ratio.
'use strict';
// eslint-disable-next-line no-unused-vars
function CreaSchermo(contenitore, { colonne, righe, tavolozza, caratteri }) {
  const celle = colonne * righe;
  const testi = new Uint16Array(celle).fill(0x20);
  const attributi = new Uint8Array(celle);
  let rigaCursore = 0; // the cursor
  let colonnaCursore = 0;
  let cursoreVisibile = false;
  let scritto = false; // nothing to draw before the first cells

  const tela = document.createElement('canvas');
  tela.setAttribute('aria-hidden', 'true');
  const strato = document.createElement('div');
  strato.className = 'strato';
  strato.setAttribute('aria-hidden', 'true');
  const righeStrato = Array.from({ length: righe }, () => strato.appendChild(document.createElement('div')));
  contenitore.prepend(tela, strato);

  const daRidisegnare = new Uint8Array(righe).fill(1);
  const segna = (r) => {
    daRidisegnare[r] = 1;
  };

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
  let attivo = true; // the keys are the screen's: the cursor filled
  const dopoIlDisegno = [];
  let richiesto = false;
  // Letters a cell apart drawn in one call where the canvas spaces them.
  const spaziate = 'letterSpacing' in contesto;

  const testo = (r) => String.fromCharCode(...testi.subarray(r * colonne, (r + 1) * colonne));

  // Light box-drawing characters, from U+2500: which arms each has (left,
  // up, right, down).
  const bracci = {
    0x2500: [1, 0, 1, 0], 0x2502: [0, 1, 0, 1], 0x250c: [0, 0, 1, 1], 0x2510: [1, 0, 0, 1],
    0x2514: [0, 1, 1, 0], 0x2518: [1, 1, 0, 0], 0x251c: [0, 1, 1, 1], 0x2524: [1, 1, 0, 1],
    0x252c: [1, 0, 1, 1], 0x2534: [1, 1, 1, 0], 0x253c: [1, 1, 1, 1],
  };
  const davanti = (i) => tavolozza[attributi[i] & 0x0f];
  const dietro = (i) => tavolozza[attributi[i] >> 4];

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
  function Lettere(lettere, c, y) {
    const font = `${dimensione}px ${caratteri}`;
    if (font !== fontInUso) {
      contesto.font = font;
      fontInUso = font;
    }
    const x = sinistra + c * larghezza + (larghezza - avanzamento) / 2;
    if (spaziate) {
      contesto.fillText(lettere, x, y + base);
      return;
    }
    [...lettere].forEach((lettera, n) => contesto.fillText(lettera, x + n * larghezza, y + base));
  }

  // A row: the backgrounds in runs of one colour; then the frame's
  // characters, and the letters in runs of one colour (blanks within them),
  // a call each; then the cursor, filled while the keys are the screen's,
  // else outlined. The cells start a few pixels in from the canvas's edges,
  // and the edge cells' backgrounds fill those pixels: where the browser
  // shows the canvas off whole device pixels, only they are blended with
  // the page. The row's text goes into its line of the layer.
  function DisegnaRiga(r) {
    const y = sopra + r * altezza;
    const inizio = r * colonne;
    const y0 = r === 0 ? 0 : y;
    const y1 = r === righe - 1 ? tela.height : y + altezza;
    let da = 0;
    for (let c = 1; c <= colonne; ++c) {
      if (c < colonne && dietro(inizio + c) === dietro(inizio + da))
        continue;
      const x0 = da === 0 ? 0 : sinistra + da * larghezza;
      const x1 = c === colonne ? tela.width : sinistra + c * larghezza;
      contesto.fillStyle = dietro(inizio + da);
      contesto.fillRect(x0, y0, x1 - x0, y1 - y0);
      da = c;
    }
    for (let c = 0; c < colonne;) {
      const i = inizio + c;
      if (testi[i] === 0x20) {
        ++c;
        continue;
      }
      contesto.fillStyle = davanti(i);
      if (bracci[testi[i]]) {
        Braccia(bracci[testi[i]], sinistra + c * larghezza, y);
        ++c;
        continue;
      }
      let ultima = c;
      for (let d = c + 1; d < colonne && !bracci[testi[inizio + d]]; ++d) {
        if (testi[inizio + d] === 0x20)
          continue;
        if (davanti(inizio + d) !== davanti(i))
          break;
        ultima = d;
      }
      Lettere(String.fromCharCode(...testi.subarray(i, inizio + ultima + 1)), c, y);
      c = ultima + 1;
    }
    const linea = testo(r);
    if (righeStrato[r].textContent !== linea)
      righeStrato[r].textContent = linea;
    if (!cursoreVisibile || r !== rigaCursore)
      return;
    const x = sinistra + colonnaCursore * larghezza;
    const i = inizio + colonnaCursore;
    contesto.fillStyle = tavolozza.cursore;
    if (attivo) {
      contesto.fillRect(x, y, larghezza, altezza);
      contesto.fillStyle = tavolozza.sfondo;
      if (bracci[testi[i]])
        Braccia(bracci[testi[i]], x, y);
      else if (testi[i] !== 0x20)
        Lettere(String.fromCharCode(testi[i]), colonnaCursore, y);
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

  // The cursor to (r, c), or where it is for r < 0; shown (1), hidden (0)
  // or as it is (-1).
  function Cursore(r, c, visibile) {
    segna(rigaCursore);
    if (r >= 0) {
      rigaCursore = r;
      colonnaCursore = c;
    }
    if (visibile >= 0)
      cursoreVisibile = visibile === 1;
    segna(rigaCursore);
  }

  return {
    // The cells of rows `alto` to `basso` and columns `sinistra` to
    // `destra`, two words each, those beyond the screen left out; then the
    // cursor. They show at the next frame.
    celle(dati, alto, basso, da, a, rigaCursore, colonnaCursore, cursore) {
      const larghe = a - da + 1;
      for (let r = alto; r <= Math.min(basso, righe - 1); ++r) {
        for (let c = da; c <= Math.min(a, colonne - 1); ++c) {
          const n = 2 * ((r - alto) * larghe + (c - da));
          testi[r * colonne + c] = dati[n];
          attributi[r * colonne + c] = dati[n + 1];
        }
        segna(r);
      }
      Cursore(rigaCursore, colonnaCursore, cursore);
      scritto = true;
      Richiedi();
    },

    // What the screen shows, to be shown again elsewhere (mostra).
    copia: () => ({ testi: testi.slice(), attributi: attributi.slice() }),
    mostra(copia) {
      testi.set(copia.testi);
      attributi.set(copia.attributi);
      cursoreVisibile = false;
      daRidisegnare.fill(1);
      scritto = true;
      Richiedi();
    },

    // Cells of `larghezza` x `altezza` device pixels, the font
    // `dimensione` device pixels, its letters `avanzamento` apart, with its
    // baseline `base` from a cell's top, on a canvas of `tela` device
    // pixels (`css` CSS pixels), the cells in its middle; the layer's rows
    // on the cells, a cell a character.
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
      const rapporto = devicePixelRatio;
      Object.assign(strato.style, {
        left: `${sinistra / rapporto}px`, top: `${sopra / rapporto}px`, width: `${colonne * larghezza / rapporto}px`,
        fontSize: `${dimensione / rapporto}px`, lineHeight: `${altezza / rapporto}px`,
        letterSpacing: `${(larghezza - avanzamento) / rapporto}px`,
      });
      for (const linea of righeStrato)
        linea.style.height = `${altezza / rapporto}px`;
      daRidisegnare.fill(1);
      Disegna();
    },

    // Whether the keys are the screen's: the cursor shows filled, or as an
    // outline.
    attiva(valore) {
      attivo = valore;
      segna(rigaCursore);
      Richiedi();
    },

    // A cell's size in device pixels, and where the cells start on the
    // canvas.
    cella: () => ({ larghezza, altezza, sinistra, sopra }),

    // The cursor's cell, or null while it is hidden.
    cursore: () => (cursoreVisibile ? { r: rigaCursore, c: colonnaCursore } : null),

    // The row's text.
    testo,

    // What the screen shows: each cell's glyph and colour indices in a
    // terminal's order (red 1, green 2, blue 4, then the bright ones), as
    // a terminal shows the program's colours; and the cursor.
    leggi() {
      const terminale = (n) => (n & 8) | ((n & 4) >> 2) | (n & 2) | ((n & 1) << 2);
      const schermo = [];
      for (let r = 0; r < righe; ++r) {
        const celleRiga = [];
        for (let i = r * colonne; i < (r + 1) * colonne; ++i)
          celleRiga.push({ glifo: String.fromCharCode(testi[i]), primoPiano: terminale(attributi[i] & 0x0f),
            sfondo: terminale(attributi[i] >> 4) });
        schermo.push(celleRiga);
      }
      return { celle: schermo, cursore: cursoreVisibile ? { r: rigaCursore, c: colonnaCursore } : null };
    },

    tela,
    strato,

    // `funzione(righe)` after each frame drawn, with the rows it drew.
    dopoIlDisegno: (funzione) => dopoIlDisegno.push(funzione),
  };
}
