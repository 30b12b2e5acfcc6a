// The built page (build/web/torneo.html, opened from the disk) in Chromium,
// typed at like a person and read back cell by cell, against the native
// program in tmux for the same seed.
// Usage: node prove.mjs [part of a test's name]
// Environment: TORNEO_PAGINA (the page), TORNEO_BINARY (the native program).
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import http from 'node:http';
import { devices } from 'playwright-core';
import {
  ApriChromium, Attendi, Differenze, Disegno, Indirizzo, LeggiPng, SchermoPagina, Testo, Tmux, nativo, pagina,
} from './schermi.mjs';

const seme = 2026;

function Controlla(condizione, messaggio) {
  if (!condizione)
    throw new Error(messaggio);
}

function StessoSchermo(trovato, atteso, cosa) {
  const differenze = Differenze(trovato, atteso);
  Controlla(differenze.length === 0, `${cosa} differs from the terminal's:\n${differenze.join('\n')}\n` +
    `the page:\n${Disegno(trovato)}`);
}

// The main screen, waiting for a choice.
const principale = (s) => Testo(s, 23).includes('Scegli:') && s.cursore?.r === 23 && s.cursore?.c === 72;
// A stage's view under `titolo`, the field blank again.
const vista = (titolo) => (s) => Testo(s, 7).includes(titolo) && s.cursore?.r === 23 &&
  s.cursore?.c === 72 && Testo(s, 23, 72, 6) === '      ';
// The exit screen: every cell a blank on black, no cursor.
const congedo = (s) => s.celle.length === 27 && s.cursore === null &&
  s.celle.every((fila) => fila.length === 80 && fila.every((c) => c.glifo === ' ' && c.sfondo === 0));

// The VGA palette, by colour index, as the page shows it: a pixel's 'r,g,b'.
const vga = ['0,0,0', '170,0,0', '0,170,0', '170,85,0', '0,0,170', '170,0,170', '0,170,170', '170,170,170',
  '85,85,85', '255,85,85', '85,255,85', '255,255,85', '85,85,255', '255,85,255', '85,255,255', '255,255,255'];

// What the browser shows of the page's screen: a screenshot, where the
// cells' corner shows in its device pixels (by the canvas's box, or up to a
// CSS pixel off it, where the browser shows the box off whole pixels), a
// cell's size in them, and the cells.
async function Fotografia(page) {
  const posto = await page.evaluate(() => {
    const riquadro = document.getElementById('tela').getBoundingClientRect();
    const cella = globalThis.torneo.schermo.cella();
    return {
      x: Math.round(riquadro.left * devicePixelRatio) + cella.sinistra,
      y: Math.round(riquadro.top * devicePixelRatio) + cella.sopra,
      scarto: Math.ceil(devicePixelRatio),
      ...cella,
    };
  });
  const png = LeggiPng(await page.screenshot());
  const schermo = await SchermoPagina(page);
  // The corner at which most cells' corners show their backgrounds.
  const uguali = (x, y) => schermo.celle.flat().filter((cella, i) =>
    png.pixel(x + (i % 80) * posto.larghezza, y + Math.floor(i / 80) * posto.altezza) === vga[Math.max(cella.sfondo, 0)])
    .length;
  const scarti = Array.from({ length: 2 * posto.scarto + 1 }, (_, n) => n - posto.scarto);
  const angoli = scarti.flatMap((dx) => scarti.map((dy) => ({ x: posto.x + dx, y: posto.y + dy })));
  const { x, y } = angoli.reduce((a, b) => (uguali(b.x, b.y) > uguali(a.x, a.y) ? b : a));
  return { ...posto, x, y, png, schermo };
}

// Where the screenshot shows the cells otherwise than in their VGA colours:
// each cell's corner in its background's colour (the cursor's aside), a
// blank cell in it to its every pixel, so that no seam shows between cells
// of one colour; but for its edge on a letter, which may reach a pixel over.
function Colori(foto) {
  const { png, x, y, larghezza, altezza, schermo } = foto;
  const difetti = [];
  const vuota = (r, c) => (schermo.celle[r]?.[c]?.glifo ?? ' ') === ' ';
  schermo.celle.forEach((fila, r) => fila.forEach((cella, c) => {
    if (r === schermo.cursore?.r && c === schermo.cursore?.c)
      return;
    const atteso = vga[Math.max(cella.sfondo, 0)];
    const [x0, y0] = [x + c * larghezza, y + r * altezza];
    const tutta = cella.glifo === ' ';
    const [da, a] = tutta ? [[vuota(r, c - 1) ? 0 : 1, vuota(r - 1, c) ? 0 : 1],
      [larghezza - (vuota(r, c + 1) ? 0 : 1), altezza - (vuota(r + 1, c) ? 0 : 1)]] : [[0, 0], [1, 1]];
    for (let j = da[1]; j < a[1]; ++j)
      for (let i = da[0]; i < a[0]; ++i) {
        const trovato = png.pixel(x0 + i, y0 + j);
        if (trovato !== atteso && difetti.length < 10)
          difetti.push(`row ${r}, column ${c}, pixel ${i}, ${j}: ${trovato}, not ${atteso}`);
      }
  }));
  return difetti;
}

// Where the frame's lines break: along each run of cells of its vertical
// (horizontal) line, some column (row) of pixels is not the background's
// from the run's one end to the other.
function LineeRotte(foto) {
  const { png, x, y, larghezza, altezza, schermo } = foto;
  const rotte = [];
  const corsa = (glifo, lungo, lato, pixel) => {
    for (let a = 0; a < lungo.length; ++a)
      for (let b = 0; b < lungo[a].length; ++b) {
        if (lungo[a][b].glifo !== glifo || lungo[a][b - 1]?.glifo === glifo)
          continue;
        let fine = b;
        while (lungo[a][fine + 1]?.glifo === glifo)
          ++fine;
        const fondo = vga[Math.max(lungo[a][b].sfondo, 0)];
        const intera = (t) => {
          for (let s = b * lato.lungo; s < (fine + 1) * lato.lungo; ++s)
            if (pixel(a * lato.largo + t, s) === fondo)
              return false;
          return true;
        };
        if (!Array.from({ length: lato.largo }, (_, t) => t).some(intera))
          rotte.push(`${glifo} at ${a}, ${b} to ${fine}`);
      }
  };
  const righe = schermo.celle;
  const colonne = righe[0].map((_, c) => righe.map((fila) => fila[c]));
  corsa('\u2500', righe, { largo: altezza, lungo: larghezza }, (trasversale, s) => png.pixel(x + s, y + trasversale));
  corsa('\u2502', colonne, { largo: larghezza, lungo: altezza }, (trasversale, s) => png.pixel(x + trasversale, y + s));
  return rotte;
}

// A stand-in for the page's AudioContext that records the tones asked for.
function RegistraToni() {
  globalThis.toni = [];
  globalThis.AudioContext = class {
    constructor() {
      this.state = 'running';
      this.currentTime = 0;
      this.destination = {};
    }

    resume() {
      return Promise.resolve();
    }

    createGain() {
      return { gain: { value: 1 }, connect: (nodo) => nodo };
    }

    createOscillator() {
      const contesto = this;
      const tono = {};
      globalThis.toni.push(tono);
      const oscillatore = {
        type: 'sine',
        frequency: { value: 440 },
        connect: (nodo) => nodo,
        start() {
          tono.hertz = oscillatore.frequency.value;
        },
        stop(quando) {
          tono.millisecondi = Math.round((quando - contesto.currentTime) * 1000);
        },
      };
      return oscillatore;
    }
  };
}

const prove = [];
const prova = (nome, corpo) => prove.push({ nome, corpo });

// `corpo` for each of `elementi`, up to `quanti` at a time: pages side by
// side, few enough that each still starts about as soon as alone.
async function Affiancati(elementi, quanti, corpo) {
  const restanti = [...elementi];
  const filone = async () => {
    while (restanti.length > 0)
      await corpo(restanti.shift());
  };
  await Promise.all(Array.from({ length: Math.min(quanti, elementi.length) }, filone));
}

prova('plays the same tournament as the terminal, every screen of 1 2 3 0, in the VGA colours', async ({ apri }) => {
  const page = await apri(`?seed=${seme}`);
  const terminale = new Tmux(`${nativo} --seed ${seme}`);
  try {
    const leggi = () => SchermoPagina(page);
    const passi = [
      { tasti: '', cosa: 'the main screen', quando: principale },
      { tasti: '1', cosa: 'the group round', quando: vista('QUARTI di FINALE') },
      { tasti: '2', cosa: 'the semifinals', quando: vista('SEMIFINALI') },
      { tasti: '3', cosa: 'the final', quando: vista('FINALE') },
    ];
    for (const { tasti, cosa, quando } of passi) {
      if (tasti) {
        await page.keyboard.type(tasti);
        await page.keyboard.press('Enter');
        terminale.scrivi(tasti);
        terminale.tasto('Enter');
      }
      const atteso = await Attendi(() => terminale.leggi(), quando, `${cosa} in the terminal`);
      StessoSchermo(await Attendi(leggi, quando, `${cosa} on the page`), atteso, cosa);
      // As the browser shows it, once drawn.
      await Disegnato(page);
      const difetti = Colori(await Fotografia(page));
      Controlla(difetti.length === 0, `${cosa} is not in VGA's colours:\n${difetti.join('\n')}`);
    }
    // The terminal is given back at the end; the page keeps the exit screen.
    await page.keyboard.type('0');
    await page.keyboard.press('Enter');
    await Attendi(leggi, congedo, 'the exit screen');
    await Disegnato(page);
    // Under the last view, kept over it.
    await page.locator('#ultimo').evaluate((copia) => {
      copia.style.visibility = 'hidden';
    });
    const difetti = Colori(await Fotografia(page));
    Controlla(difetti.length === 0, `the exit screen is not black:\n${difetti.join('\n')}`);
  } finally {
    terminale.chiudi();
  }
});

// Until the page has drawn what its terminal holds.
const Disegnato = (page) => page.evaluate(() => new Promise((fatto) => requestAnimationFrame(() => setTimeout(fatto))));

prova('asking for a stage out of order: the notice with its two tones; keys typed meanwhile dropped',
  async ({ apri }) => {
    const page = await apri(`?seed=${seme}`, { preparazione: RegistraToni });
    const terminale = new Tmux(`${nativo} --seed ${seme}`);
    try {
      const avviso = 'PRIMA occorre fare i QUARTI di FINALE';
      const mostrato = (s) => Testo(s, 21).includes(avviso);
      // Typed while the notice shows: dropped when it ends. A key after
      // the notice shows in the field only once every key before it has
      // been taken or dropped.
      const finito = (s) => !mostrato(s) && Testo(s, 23, 72, 6) === '7     ';
      const passi = [
        { tasti: ['2', 'Enter'], cosa: 'the notice', quando: mostrato },
        { tasti: ['1', 'Enter'], cosa: 'the notice still', quando: mostrato },
        { tasti: [], cosa: 'the notice gone', quando: (s) => !mostrato(s) && s.cursore !== null },
        { tasti: ['7'], cosa: 'the 7 in the field', quando: finito },
      ];
      for (const { tasti, cosa, quando } of passi) {
        for (const tasto of tasti) {
          await page.keyboard.press(tasto);
          terminale.tasto(tasto);
        }
        const atteso = await Attendi(() => terminale.leggi(), quando, `${cosa} in the terminal`);
        StessoSchermo(await Attendi(() => SchermoPagina(page), quando, `${cosa} on the page`), atteso, cosa);
      }
      const toni = await page.evaluate(() => globalThis.toni);
      Controlla(JSON.stringify(toni) === JSON.stringify([{ hertz: 6000, millisecondi: 500 }, { hertz: 600, millisecondi: 500 }]),
        `tones asked for: ${JSON.stringify(toni)}`);
    } finally {
      terminale.chiudi();
    }
  });

prova('the field: Backspace, Ctrl-U, a long line, keys without text, Ctrl-L', async ({ apri }) => {
  const page = await apri(`?seed=${seme}`);
  const leggi = () => SchermoPagina(page);
  const passi = [
    { tasti: ['1', '2', 'Backspace'], campo: '1     ', colonna: 73 },
    { tasti: ['Control+U'], campo: '      ', colonna: 72 },
    { tasti: [...'12345678901234567890'], campo: '567890', colonna: 78 },
    { tasti: ['Backspace'], campo: '456789', colonna: 78 },
    { tasti: ['Control+U', '1', '3', 'Backspace', 'Enter'], vista: 'QUARTI di FINALE' },
    { tasti: ['ArrowUp', 'F2', 'Alt+ArrowLeft', 'Control+L', '0'], campo: '0     ', colonna: 73 },
  ];
  for (const { tasti, campo, colonna, vista: titolo } of passi) {
    for (const tasto of tasti)
      await page.keyboard.press(tasto);
    const cosa = `${tasti.join(' ')}: ${titolo ?? `[${campo}]`}`;
    if (titolo)
      await Attendi(leggi, vista(titolo), cosa);
    else
      await Attendi(leggi, (s) => Testo(s, 23, 72, 6) === campo && s.cursore?.c === colonna, cosa);
  }
});

// The seed on the caption row.
const semeMostrato = (s) => Number(/seme (\d+) {2}\S $/.exec(Testo(s, 25))?.[1]);
// The seed in the page's address.
const semeIndirizzo = (page) => new URL(page.url()).searchParams.get('seed');

// What the command line tells of `valore` as a seed: its first line on
// standard error, or null if it takes it.
function ComeLoDice(valore) {
  const esito = spawnSync(nativo, [`--seed=${valore}`, '--help'], { encoding: 'utf8' });
  if (esito.error)
    throw esito.error;
  return esito.status === 0 ? null : esito.stderr.split('\n')[0];
}

// The boxes of the elements `selettore` finds, those shown.
const Riquadri = (page, selettore) => page.locator(selettore).evaluateAll((elementi) => elementi
  .filter((e) => e.getClientRects().length > 0)
  .map((e) => ({ testo: e.textContent, ...e.getBoundingClientRect().toJSON() })));
const dentro = (r, larghezza, altezza) => r.x >= 0 && r.y >= 0 && r.right <= larghezza && r.bottom <= altezza;
const sovrapposti = (a, b) => a.x < b.right && b.x < a.right && a.y < b.bottom && b.y < a.bottom;

prova('the seed: on the caption row and in the address, to reload or share; a wrong one told as the command line ' +
  'tells it, a long one by its start and its length, as text, in the window; without one a new one each time',
async ({ apri }) => {
  // The longest value a command line passes, and one more.
  const lungo = '0'.repeat(128 * 1024 - '--seed='.length - 2) + '7';
  const troppo = `0${lungo}`;
  Controlla(ComeLoDice(lungo) === null, 'the command line refuses the longest seed');
  Controlla(spawnSync(nativo, [`--seed=${troppo}`]).error?.code === 'E2BIG', 'the command line takes a longer seed');
  const markup = '<img src=x onerror="document.title=\'preso\'">';
  // The command line's message, a value of more than 40 characters told by
  // its first 40 and how many it has.
  const accorciato = (valore, messaggio) => {
    const caratteri = [...valore];
    if (caratteri.length <= 40)
      return messaggio;
    return `${messaggio.replace(`'${valore}'`, `'${caratteri.slice(0, 40).join('')}\u2026'`)}, lungo ` +
      `${caratteri.length} caratteri`;
  };
  const dieciKB = 'ì'.repeat(5000) + 'x'.repeat(297);
  const casi = [
    { query: '?seed=0', seme: 0 },
    { query: '?seed=4294967295', seme: 4294967295 },
    { query: `?seed=${lungo}`, seme: 7 },
    { query: '' },
    { query: '?seed=abc', sbagliato: 'abc' },
    { query: '?seed=4294967296', sbagliato: '4294967296' },
    { query: '?seed=-1', sbagliato: '-1' },
    { query: '?seed=', sbagliato: '' },
    // A NUL, which a command line cannot hold, quoted as the command line
    // quotes a control character; an escape sequence and a bidi override
    // as the command line quotes them.
    { query: '?seed=7%00abc', sbagliato: '7\x00abc', atteso: ComeLoDice('abc').replace("'abc'", "'7\\x00abc'") },
    { query: '?seed=%1B%5B%3F1049h%1B%5B41m', sbagliato: '\x1b[?1049h\x1b[41m' },
    { query: '?seed=%E2%80%AE7', sbagliato: '\u202e7' },
    { query: `?seed=${encodeURIComponent(markup)}`, sbagliato: markup },
    { query: `?seed=${'9'.repeat(40)}`, sbagliato: '9'.repeat(40) },
    { query: `?seed=${encodeURIComponent(dieciKB)}`, sbagliato: dieciKB },
    { query: `?seed=${troppo}`, sbagliato: troppo, atteso: ComeLoDice('abc').replace("'abc'", `'${troppo}'`) },
  ];
  const semi = new Set();
  await Affiancati(casi, 3, async (caso) => {
    const cosa = caso.query.length > 40 ? `${caso.query.slice(0, 40)}... (${caso.query.length})` : caso.query;
    const page = await apri(caso.query);
    const s = await SchermoPagina(page);
    const mostrato = semeMostrato(s);
    if (caso.seme !== undefined)
      Controlla(mostrato === caso.seme, `${cosa}: the caption row is [${Testo(s, 25)}]`);
    else
      semi.add(mostrato);
    Controlla(semeIndirizzo(page) === String(mostrato), `${cosa}: the address ${page.url().slice(0, 80)} ` +
      `does not hold the seed played, ${mostrato}`);
    const avviso = await page.locator('#avviso').evaluate((e) => (e.hidden ? null : e.textContent));
    const detto = caso.sbagliato === undefined ? null : caso.atteso ?? ComeLoDice(caso.sbagliato);
    Controlla(caso.sbagliato === undefined || detto?.startsWith('torneo: '),
      `the command line did not refuse ${caso.sbagliato}`);
    const atteso = detto && accorciato(caso.sbagliato, detto);
    Controlla(avviso === atteso, `${cosa}: the page tells [${avviso?.slice(0, 200)}], ` +
      `the command line [${atteso?.slice(0, 200)}]`);
    // Control and format characters (an escape, a bidi override) shown as
    // the program's escapes, none obeyed.
    Controlla(!/[\p{Cc}\p{Cf}]/u.test(avviso ?? ''), `${cosa}: the page shows ${JSON.stringify(avviso?.slice(0, 200))}`);
    Controlla(await page.title() === 'torneo', `${cosa}: the title is ${await page.title()}`);
    // However long, the message leaves the screen in the window.
    const { width, height } = page.viewportSize();
    for (const r of await Riquadri(page, '#avviso, #tela'))
      Controlla(dentro(r, width, height), `${cosa}: out of the window: ${JSON.stringify(r).slice(0, 200)}`);
    if (caso.query === '') {
      await page.reload();
      const ricaricata = await Attendi(() => SchermoPagina(page), principale, 'the main screen again');
      StessoSchermo(ricaricata, s, `${cosa}: the page reloaded`);
    }
    await page.close();
  });
  Controlla(semi.size === casi.length - 3, `${casi.length - 3} pages without a good seed played ${[...semi]}`);
});

// Keys of the browser's own, pressed through the browser's input path as a
// person presses them, with what each event's default was left to, and
// whether the page was loaded anew meanwhile.
const tastiDelBrowser = ['F5', 'Control+r', 'Control+f', 'Control+d', 'Control+l', 'Alt+ArrowLeft', 'F11',
  'Control+a', 'Control+c'];
async function TastiDelBrowser(page) {
  await page.evaluate(() => {
    globalThis.stessaPagina = true;
    globalThis.impediti = [];
    addEventListener('keydown', (evento) => {
      if (evento.defaultPrevented)
        globalThis.impediti.push(evento.key);
    });
  });
  for (const tasto of tastiDelBrowser)
    await page.keyboard.press(tasto);
  return page.evaluate(() => ({ impediti: globalThis.impediti, stessa: globalThis.stessaPagina === true }));
}

prova('the browser\'s keys (reload, find, bookmark, address bar, back, full screen, select all, copy) stay the ' +
  'browser\'s, at the prompt and on the exit screen, and the game goes on', async ({ apri }) => {
  const page = await apri(`?seed=${seme}`);
  const leggi = () => SchermoPagina(page);
  const { impediti, stessa } = await TastiDelBrowser(page);
  Controlla(impediti.length === 0 && stessa, `at the prompt the page took ${impediti} (the same page: ${stessa})`);
  // A digit typed after them goes to the game, wherever the focus went.
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await Attendi(leggi, vista('QUARTI di FINALE'), 'the group round after the browser\'s keys');
  // AltGr's characters, as some browsers report them (Ctrl and Alt with
  // the character), typed into the field.
  const cdp = await page.context().newCDPSession(page);
  for (const [key, code] of [['@', 'KeyQ'], ['#', 'Digit3'], ['[', 'BracketLeft']])
    for (const type of ['keyDown', 'keyUp'])
      await cdp.send('Input.dispatchKeyEvent', { type, modifiers: 3, key, code, text: type === 'keyDown' ? key : '' });
  await Attendi(leggi, (s) => Testo(s, 23, 72, 6) === '@#[   ', 'AltGr\'s characters in the field');
  await page.keyboard.press('Control+U');
  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await Attendi(leggi, congedo, 'the exit screen');
  const indirizzo = page.url();
  const fine = await TastiDelBrowser(page);
  Controlla(fine.impediti.length === 0 && fine.stessa, `on the exit screen the page took ${fine.impediti}`);
  // A digit and Enter on the exit screen: still the exit screen and the
  // last view, the same tournament in the address.
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await Disegnato(page);
  Controlla(congedo(await leggi()) && await page.locator('#ultimo').isVisible() && page.url() === indirizzo,
    `after the exit screen's keys: ${Disegno(await leggi())} at ${page.url()}`);
});

// What the page's copy of the last view shows, as a screen.
const Copia = (page) => page.evaluate(() => globalThis.torneo.copia?.leggi() ?? { celle: [], cursore: null });

prova('the end: the screen cleared, the last view kept over it, labelled, readable and selectable; the same seed ' +
  'again plays the same tournament, a new tournament a new seed, each in place, the address showing it',
async ({ apri }) => {
  const page = await apri('');
  const leggi = () => SchermoPagina(page);
  await page.evaluate(() => {
    globalThis.stessaPagina = true;
  });
  const primo = semeIndirizzo(page);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  const quarti = await Attendi(leggi, vista('QUARTI di FINALE'), 'the group round');
  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await Attendi(leggi, congedo, 'the exit screen');
  // The copy: the group round as it stood, the 0 in the field.
  const copia = await Attendi(() => Copia(page), (s) => Testo(s, 7).includes('QUARTI di FINALE'), 'the last view kept');
  const differenze = Differenze({ ...copia, cursore: quarti.cursore },
    { ...quarti, celle: quarti.celle.map((fila, r) => (r === 23 ? copia.celle[23] : fila)) });
  Controlla(differenze.length === 0, `the last view differs from the group round:\n${differenze.join('\n')}`);
  const { etichetta, visibile, testo } = await page.evaluate(() => {
    const figura = document.getElementById('ultimo');
    const strato = figura.querySelector('.strato');
    getSelection().selectAllChildren(strato);
    return {
      etichetta: document.getElementById(figura.getAttribute('aria-labelledby')).textContent,
      visibile: figura.checkVisibility(),
      testo: getSelection().toString(),
    };
  });
  Controlla(visibile && etichetta === `Ultimo torneo, seme ${primo}`, `the last view shown ${visibile}, as ${etichetta}`);
  Controlla(testo.includes('Borgo Cerreto') || testo.includes('B.Cerreto'), `selected of the last view: ${testo}`);
  Controlla(testo.split('\n').slice(0, 27).join('\n') === copia.celle.map((_, r) => Testo(copia, r)).join('\n'),
    `the last view's text is not its rows:\n${testo}`);
  // The same seed again: the same tournament, in place.
  await page.getByRole('button', { name: `Rigioca il seme ${primo}` }).click();
  await Attendi(leggi, principale, 'the main screen again');
  Controlla(semeIndirizzo(page) === primo && !(await page.locator('#ultimo').isVisible()),
    `played again at ${page.url()}`);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  StessoSchermo(await Attendi(leggi, vista('QUARTI di FINALE'), 'the group round again'), quarti, 'the seed again');
  await page.keyboard.type('0');
  await page.keyboard.press('Enter');
  await Attendi(leggi, congedo, 'the exit screen again');
  // A new tournament: a new seed, on the caption row and in the address.
  await page.getByRole('button', { name: 'Nuovo torneo' }).click();
  const s = await Attendi(leggi, principale, 'the main screen of a new tournament');
  Controlla(semeMostrato(s) !== Number(primo) && semeIndirizzo(page) === String(semeMostrato(s)),
    `seed ${primo}, then the caption row [${Testo(s, 25)}] at ${page.url()}`);
  Controlla(await page.evaluate(() => globalThis.stessaPagina === true), 'the page was loaded again');
});

prova('selection, copy and find: a drag over cells copies their rows\' text, Ctrl+A and Ctrl+C the screen; find ' +
  'highlights a team\'s name where it stands; the text gives the page its largest paint', async ({ apri }) => {
  const page = await apri(`?seed=${seme}`);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  const s = await Attendi(() => SchermoPagina(page), vista('QUARTI di FINALE'), 'the group round');
  await Disegnato(page);
  const righeSchermo = s.celle.map((_, r) => Testo(s, r));
  const appunti = () => page.evaluate(() => navigator.clipboard.readText());
  const posto = await page.evaluate(() => {
    const riquadro = document.getElementById('tela').getBoundingClientRect();
    const cella = globalThis.torneo.schermo.cella();
    return { x: riquadro.left + cella.sinistra / devicePixelRatio, y: riquadro.top + cella.sopra / devicePixelRatio,
      larghezza: cella.larghezza / devicePixelRatio, altezza: cella.altezza / devicePixelRatio };
  });
  const centro = (r, c) => [posto.x + (c + 0.5) * posto.larghezza, posto.y + (r + 0.5) * posto.altezza];
  // A drag from row 9's fifth cell to row 10's fourteenth.
  await page.mouse.move(...centro(9, 4).map((v, n) => v - (n === 0 ? posto.larghezza / 2 - 1 : 0)));
  await page.mouse.down();
  await page.mouse.move(...centro(10, 13).map((v, n) => v + (n === 0 ? posto.larghezza / 2 - 1 : 0)), { steps: 4 });
  await page.mouse.up();
  await page.keyboard.press('Control+c');
  const trascinato = `${righeSchermo[9].slice(4)}\n${righeSchermo[10].slice(0, 14)}`;
  await Attendi(appunti, (testo) => testo === trascinato, 'the dragged cells copied', 15000, (testo) =>
    `copied [${testo}], not [${trascinato}]`);
  await page.mouse.click(4, 4);
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Control+c');
  const tutto = `${righeSchermo.join('\n')}\n`;
  await Attendi(appunti, (testo) => testo.replace(/\n+$/, '\n') === tutto, 'the screen copied', 15000,
    (testo) => `copied [${testo}], not [${tutto}]`);
  // Find: the first "B.Lia", where the screen shows it, highlighted there.
  await page.mouse.click(4, 4);
  const rg = righeSchermo.findIndex((testo) => testo.includes('B.Lia'));
  const col = righeSchermo[rg].indexOf('B.Lia');
  const trovato = await page.evaluate(() => {
    getSelection().removeAllRanges();
    const fatto = window.find('B.Lia', true);
    const intervallo = getSelection().getRangeAt(0).getBoundingClientRect();
    return { fatto, intervallo: intervallo.toJSON(), strato: getSelection().anchorNode.parentElement.closest('.strato') !== null };
  });
  const [x, y] = centro(rg, col);
  const { left, top, height } = trovato.intervallo;
  Controlla(trovato.fatto && trovato.strato && Math.abs(left - (x - posto.larghezza / 2)) < 1 &&
    Math.abs(top + height / 2 - y) < posto.altezza / 2 &&
    Math.abs(trovato.intervallo.width - 5 * posto.larghezza) < 1,
  `found ${JSON.stringify(trovato)}, the name at row ${rg}, column ${col}: ${JSON.stringify(posto)}`);
  await Disegnato(page);
  const foto = await Fotografia(page);
  const fondo = vga[Math.max(s.celle[rg][col].sfondo, 0)];
  const pixel = foto.png.pixel(foto.x + col * foto.larghezza + 1, foto.y + rg * foto.altezza + 1);
  Controlla(pixel !== fondo, `the name found is not highlighted: ${pixel} at its cell's corner`);
  // The largest paints, as the browser gave them before any key: whether
  // each is of the screen's text.
  await page.evaluate(() => {
    globalThis.pitture = [];
    new PerformanceObserver((lista) => globalThis.pitture.push(...lista.getEntries()
      .map((voce) => voce.element?.closest('.strato') !== null))).observe({ type: 'largest-contentful-paint', buffered: true });
  });
  await Attendi(() => page.evaluate(() => globalThis.pitture), (pitture) => pitture.at(-1) === true,
    'the largest contentful paint to be the screen\'s text', 15000, (pitture) => JSON.stringify(pitture));
});

prova('offline: served by a web host, a new tournament and the same seed again play with no request made',
  async ({ apri }) => {
    const corpo = readFileSync(pagina);
    const server = http.createServer((richiesta, risposta) => {
      risposta.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      risposta.end(corpo);
    });
    await new Promise((fatto) => server.listen(0, '127.0.0.1', fatto));
    try {
      const page = await apri(`?seed=${seme}`, { indirizzo: `http://127.0.0.1:${server.address().port}/torneo.html` });
      const leggi = () => SchermoPagina(page);
      const richieste = [];
      page.on('request', (richiesta) => richieste.push(richiesta.url()));
      page.on('requestfailed', (richiesta) => richieste.push(`failed: ${richiesta.url()}`));
      await page.context().setOffline(true);
      for (const pulsante of ['Nuovo torneo', `Rigioca il seme ${seme}`]) {
        await page.keyboard.type('0');
        await page.keyboard.press('Enter');
        await Attendi(leggi, congedo, 'the exit screen');
        const vecchio = semeIndirizzo(page);
        await page.getByRole('button', { name: pulsante.replace(String(seme), vecchio) }).click();
        const s = await Attendi(leggi, principale, `offline, ${pulsante}`);
        Controlla(semeIndirizzo(page) === String(semeMostrato(s)), `${pulsante}: at ${page.url()}`);
      }
      Controlla(richieste.length === 0, `offline, the page asked for ${richieste}`);
    } finally {
      server.close();
    }
  });


prova('a click beside the screen gives the keys back to the game; Tab moves on from the field', async ({ apri }) => {
  const page = await apri(`?seed=${seme}`);
  await page.keyboard.press('Tab');
  const fuori = await page.evaluate(() => document.activeElement.id);
  Controlla(fuori !== 'campo', 'Tab left the keys in the field');
  await page.mouse.click(4, 4);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await Attendi(() => SchermoPagina(page), vista('QUARTI di FINALE'), 'the group round');
});

prova('the screen fits the window, 80x27 whatever its size', async ({ apri }) => {
  await Affiancati([[1280, 720], [640, 360], [600, 800], [1920, 1080]], 2, async ([larghezza, altezza]) => {
    const page = await apri(`?seed=${seme}`, { viewport: { width: larghezza, height: altezza } });
    const s = await SchermoPagina(page);
    Controlla(s.celle.length === 27 && s.celle.every((fila) => fila.length === 80),
      `${larghezza}x${altezza}: ${s.celle.length} rows of ${s.celle.map((fila) => fila.length)}`);
    const area = await page.locator('#tela').boundingBox();
    Controlla(area.x >= 0 && area.y >= 0 && area.x + area.width <= larghezza && area.y + area.height <= altezza,
      `${larghezza}x${altezza}: the screen is at ${JSON.stringify(area)}`);
    Controlla(area.width >= 0.85 * (larghezza - 16) || area.height >= 0.85 * (altezza - 16),
      `${larghezza}x${altezza}: the screen is only ${area.width}x${area.height}`);
    await page.close();
  });
});

prova('no seams: at a device pixel ratio of 1.25 and on a Pixel 7 lying, cells of one colour meet without a ' +
  'line between them, and the frame\'s lines are whole', async ({ browser }) => {
  for (const [cosa, opzioni] of [
    ['1280x720 at 125%', { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1.25 }],
    ['a Pixel 7 lying', devices['Pixel 7 landscape']],
    ['a Galaxy S9+ lying', devices['Galaxy S9+ landscape']],
  ]) {
    const contesto = await browser.newContext(opzioni);
    try {
      const page = await contesto.newPage();
      await page.goto(Indirizzo(`?seed=${seme}`));
      await Attendi(() => SchermoPagina(page), principale, `${cosa}: the main screen`);
      await page.locator('#campo').press('1');
      await page.locator('#campo').press('Enter');
      await Attendi(() => SchermoPagina(page), vista('QUARTI di FINALE'), `${cosa}: the group round`);
      await Disegnato(page);
      const foto = await Fotografia(page);
      const difetti = Colori(foto);
      Controlla(difetti.length === 0, `${cosa}: seams (${foto.larghezza}x${foto.altezza} device pixels a cell):\n` +
        `${difetti.join('\n')}`);
      const rotte = LineeRotte(foto);
      Controlla(rotte.length === 0, `${cosa}: the frame's lines break:\n${rotte.slice(0, 10).join('\n')}`);
    } finally {
      await contesto.close();
    }
  }
});

// The field's cell, the screen's box and the window, in CSS pixels: whether
// the cell shows in both, whether the screen is as large as it fits the
// window, or twice that (it scrolls).
const Campo = (page) => page.evaluate(() => {
  const rettangolo = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
  const [cella, riquadro, tela] = [rettangolo('campo'), rettangolo('gioco'), rettangolo('tela')];
  const [larghezza, altezza] = [document.documentElement.clientWidth, document.documentElement.clientHeight];
  const in_ = (r, s) => r.left >= s.left - 0.5 && r.top >= s.top - 0.5 && r.right <= s.right + 0.5 &&
    r.bottom <= s.bottom + 0.5;
  const { width: w, height: h } = tela;
  return {
    cella, riquadro, tela, larghezza, altezza, cursore: globalThis.torneo.schermo.cursore(),
    visibile: in_(cella, riquadro) && in_(cella, { left: 0, top: 0, right: larghezza, bottom: altezza }),
    adatto: w <= larghezza - 16 + 0.5 && h <= altezza - 16 + 0.5 && (w >= 0.9 * (larghezza - 16) || h >= 0.9 * (altezza - 16)),
    doppio: w >= 1.8 * (larghezza - 16) || h >= 1.8 * (altezza - 16),
  };
});

prova('zoomed to 200%, opened so or zoomed since, the screen is twice as large and scrolls, and the field stays in ' +
  'view as keys are typed; back at 100% it fits again; under CSS zoom it can be scrolled to', async ({ apri }) => {
  const mostra = (m) => JSON.stringify(m);
  const scrivi = async (page, cosa) => {
    await Attendi(() => Campo(page), (m) => m.doppio, `${cosa}: the screen twice as large as fits`, 15000, mostra);
    for (const tasto of ['1', '2', 'Backspace']) {
      await page.keyboard.press(tasto);
      await Attendi(() => Campo(page), (m) => m.visibile && m.cursore?.c === (tasto === '2' ? 74 : 73),
        `${cosa}: the field's cell in view after ${tasto}`, 15000, mostra);
    }
  };
  // Zoomed since, as Chromium's zoom shows to the page: the window half as
  // many CSS pixels, each two device pixels.
  const page = await apri(`?seed=${seme}`);
  Controlla((await Campo(page)).adatto, `at 100% the screen does not fit: ${mostra(await Campo(page))}`);
  const cdp = await page.context().newCDPSession(page);
  const zoom = (volte) => cdp.send('Emulation.setDeviceMetricsOverride',
    { width: 1024 / volte, height: 640 / volte, deviceScaleFactor: volte, mobile: false });
  await zoom(2);
  await scrivi(page, 'zoomed since');
  await zoom(1);
  await Attendi(() => Campo(page), (m) => m.adatto, 'back at 100%, the screen fitting', 15000, mostra);
  await page.keyboard.press('Control+U');
  // CSS zoom on the whole page: the screen, larger than the window, can be
  // scrolled to from its left edge to its right.
  await page.evaluate(() => {
    document.documentElement.style.zoom = '2';
  });
  await page.keyboard.press('3');
  await Attendi(() => Campo(page), (m) => m.visibile, 'under CSS zoom, the field in view', 15000, mostra);
  // The page scrolls, never a box in it (a box's own scroll would leave the
  // screen's edge out of reach whatever the page's): the screen's edges at
  // the page's two ends, once the page has laid itself out under the zoom.
  await Attendi(() => page.evaluate(() => {
    const pagina = document.scrollingElement;
    const tela = document.getElementById('tela');
    pagina.scrollLeft = 0;
    const sinistra = tela.getBoundingClientRect().left;
    pagina.scrollLeft = pagina.scrollWidth;
    const scorse = [...document.body.querySelectorAll('*')].filter((e) => e.scrollLeft !== 0 || e.scrollTop !== 0)
      .map((e) => e.id || e.tagName);
    return { sinistra, destra: tela.getBoundingClientRect().right, larghezza: document.documentElement.clientWidth, scorse };
  }), (b) => b.sinistra >= -0.5 && b.destra <= b.larghezza + 0.5 && b.scorse.length === 0,
  'under CSS zoom, the screen scrolled to from its left edge to its right, by the page alone', 15000, mostra);
  // Opened zoomed: a browser whose zoom is 200% for every page.
  const profilo = mkdtempSync(path.join(tmpdir(), 'torneo-zoom-'));
  try {
    mkdirSync(path.join(profilo, 'Default'));
    writeFileSync(path.join(profilo, 'Default', 'Preferences'),
      JSON.stringify({ partition: { default_zoom_level: { x: Math.log(2) / Math.log(1.2) } } }));
    const zoomato = await ApriChromium({ profilo });
    try {
      const aperta = await zoomato.newPage();
      await aperta.goto(Indirizzo(`?seed=${seme}`));
      await Attendi(() => SchermoPagina(aperta), principale, 'opened zoomed: the main screen');
      Controlla(await aperta.evaluate(() => devicePixelRatio) === 2, 'the browser did not open the page at 200%');
      await scrivi(aperta, 'opened zoomed');
    } finally {
      await zoomato.close();
    }
  } finally {
    rmSync(profilo, { recursive: true, force: true });
  }
});

// Upright on a phone, what the view's lines show: their smallest font in
// CSS pixels, their text, where they start; how wide the page and the
// window are; the boxes that scroll by themselves; the buttons' boxes with
// the page scrolled to its start and to its end.
const Righe = (page) => page.evaluate(() => {
  const grande = document.getElementById('grande');
  const linee = [...grande.children];
  const scatole = [...document.body.querySelectorAll('*')].filter((e) => {
    const stile = getComputedStyle(e);
    return /auto|scroll/.test(stile.overflowX + stile.overflowY) &&
      (e.scrollHeight > e.clientHeight + 1 || e.scrollWidth > e.clientWidth + 1);
  }).map((e) => e.id || e.className || e.tagName);
  const pagina = document.scrollingElement;
  const prima = pagina.scrollTop;
  const pulsanti = [0, pagina.scrollHeight].flatMap((dove) => {
    pagina.scrollTop = dove;
    return [...document.querySelectorAll('#pulsanti button')].filter((e) => e.getClientRects().length > 0)
      .map((e) => e.getBoundingClientRect().toJSON());
  });
  pagina.scrollTop = prima;
  return {
    mostrate: grande.getClientRects().length > 0,
    font: Math.min(...linee.map((p) => parseFloat(getComputedStyle(p).fontSize))),
    testo: linee.map((p) => p.textContent),
    sopra: grande.getBoundingClientRect().top + document.scrollingElement.scrollTop,
    larghezze: [document.documentElement.scrollWidth, innerWidth],
    scatole,
    pulsanti,
  };
});

prova('on a phone, upright and lying, with a soft keyboard up, buttons of at least 44 px in the window play a ' +
  'whole tournament as the keys do; upright, the view\'s lines large below the screen, at 14 px or more, with no ' +
  'sideways scrolling and no box scrolling, the buttons at hand', async ({ apri, browser }) => {
  await Affiancati([['Pixel 7', 412, 839], ['iPhone 13', 390, 664], ['Pixel 7 landscape', 863, 360],
    ['Pixel 7 landscape', 863, 160]], 2,
    async ([telefono, larghezza, altezza]) => {
      const cosa = `${telefono} ${larghezza}x${altezza}`;
      const verticale = altezza > larghezza;
      const contesto = await browser.newContext({ ...devices[telefono], viewport: { width: larghezza, height: altezza } });
      const terminale = new Tmux(`${nativo} --seed ${seme}`);
      try {
        const page = await apri(`?seed=${seme}`, { contesto });
        const leggi = () => SchermoPagina(page);
        // The buttons shown: large enough, in the window, off the screen.
        const pulsanti = async (attesi) => {
          const [schermo] = await Riquadri(page, '#gioco');
          const trovati = await Riquadri(page, '#pulsanti button');
          Controlla(JSON.stringify(trovati.map((p) => p.testo)) === JSON.stringify(attesi),
            `${cosa}: the buttons are ${trovati.map((p) => p.testo)}`);
          for (const p of trovati)
            Controlla(p.width >= 44 && p.height >= 44 && dentro(p, larghezza, altezza) && !sovrapposti(p, schermo),
              `${cosa}: the button ${JSON.stringify(p)}, the screen ${JSON.stringify(schermo)}`);
          // With a soft keyboard up, the screen keeps letters of 8 px and
          // scrolls, and the page says to close the keyboard.
          if (altezza > 200)
            Controlla(dentro(schermo, larghezza, altezza), `${cosa}: the screen at ${JSON.stringify(schermo)}`);
          else
            Controlla(await page.locator('#tastiera').isVisible() && schermo.height >= 27 * 8,
              `${cosa}: the screen ${JSON.stringify(schermo)}, the keyboard not told to close`);
          return { schermo, trovati };
        };
        const { schermo, trovati } = await pulsanti(['1 QUARTI', '2 SEMIFINALI', '3 FINALE', '0 fine']);
        if (verticale)
          Controlla(schermo.width >= 0.9 * (larghezza - 16), `${cosa}: the screen is ${schermo.width} px wide`);
        else
          Controlla(trovati.every((p) => p.x >= schermo.right), `${cosa}: the buttons are not beside the screen`);
        const campo = await page.evaluate(() => {
          const area = document.activeElement;
          return `${area.getAttribute('aria-label')} ${area.getAttribute('inputmode')}`;
        });
        Controlla(campo === 'Scegli numeric', `${cosa}: the field is ${campo}`);
        const vista1 = await page.locator('meta[name=viewport]').getAttribute('content');
        Controlla(!/user-scalable|maximum-scale/.test(vista1), `${cosa}: the viewport ${vista1} forbids zoom`);
        // A digit typed into the field first: the tap's choice replaces it.
        await page.keyboard.type('2');
        await Attendi(leggi, (s) => Testo(s, 23, 72, 6) === '2     ', `${cosa}: the 2 in the field`);
        for (const [tasto, titolo] of [['1', 'QUARTI di FINALE'], ['2', 'SEMIFINALI'], ['3', 'FINALE']]) {
          await page.locator(`#pulsanti [data-tasto="${tasto}"]`).tap();
          terminale.scrivi(tasto);
          terminale.tasto('Enter');
          const atteso = await Attendi(() => terminale.leggi(), vista(titolo), `${titolo} in the terminal`);
          StessoSchermo(await Attendi(leggi, vista(titolo), `${titolo} on the page`), atteso, `${cosa}: ${titolo}`);
          // Upright, the view's lines large below the screen: no wider than
          // the window, no box scrolling, the buttons in the window at the
          // page's start and end.
          const righe = await Righe(page);
          const mostra = JSON.stringify(righe);
          if (verticale) {
            Controlla(righe.mostrate && righe.font >= 14 && righe.testo[0].includes(titolo.trim()) &&
              righe.sopra >= schermo.bottom, `${cosa}: the large lines ${mostra}`);
            // A phone's browser widens the window to a page wider than it.
            Controlla(righe.larghezze.every((l) => l <= larghezza) && righe.scatole.length === 0,
              `${cosa}: scrolling sideways or in a box: ${mostra}`);
            Controlla(righe.pulsanti.length === 8 && righe.pulsanti.every((p) => dentro(p, larghezza, altezza)),
              `${cosa}: the buttons out of the window at the page's start or end: ${mostra}`);
          } else {
            Controlla(!righe.mostrate, `${cosa}: large lines lying`);
          }
        }
        await page.locator('#pulsanti [data-tasto="0"]').tap();
        await Attendi(leggi, congedo, 'the exit screen');
        await pulsanti(['Nuovo torneo', `Rigioca il seme ${seme}`]);
        await page.locator('#nuovo').tap();
        await page.waitForURL((indirizzo) => semeIndirizzo(page) !== String(seme), { timeout: 15000 });
        await Attendi(leggi, principale, 'the main screen of a new tournament');
        await pulsanti(['1 QUARTI', '2 SEMIFINALI', '3 FINALE', '0 fine']);
      } finally {
        terminale.chiudi();
        await contesto.close();
      }
    });
});

// The semifinals, two matches side by side, read match by match: the first
// heading, its two teams with their goals, then the second heading and its
// two teams, in the screen reader's log and in the large lines of a phone
// upright. The matches are where the screen shows them (the second heading
// on the heading's row); over seeds in which each of the four slots wins.
prova('the semifinals read match by match, in the screen reader\'s log and in the large lines on a Pixel 7, over ' +
  'seeds where each slot wins', async ({ apri, browser }) => {
  const vincenti = new Set();
  const squeeze = (linea) => linea.replace(/[\u2502]/g, ' ').replace(/\s+/g, ' ').trim();
  await Affiancati([7, 0, 4, 9], 2, async (numero) => {
    const contesto = await browser.newContext(devices['Pixel 7']);
    try {
      const page = await apri(`?seed=${numero}`, { contesto });
      const leggi = () => SchermoPagina(page);
      for (const [tasto, titolo] of [['1', 'QUARTI di FINALE'], ['2', 'SEMIFINALI']]) {
        await page.locator(`#pulsanti [data-tasto="${tasto}"]`).tap();
        await Attendi(leggi, vista(titolo), `seed ${numero}: ${titolo}`);
      }
      const s = await leggi();
      const r = s.celle.findIndex((_, n) => Testo(s, n).includes('1^ girone A contro'));
      const taglio = Testo(s, r).indexOf('1^ girone B contro');
      const partite = [[0, taglio], [taglio, 80]].map(([da, a]) => [r, r + 1, r + 2]
        .map((n) => squeeze(Testo(s, n, da, a - da))));
      const finale = squeeze(s.celle.map((_, n) => Testo(s, n)).find((testo) => testo.includes('vanno in FINALE')));
      // Slots 1 and 4 meet in the first match, 2 and 3 in the second.
      partite.forEach(([, sopra, sotto], n) => {
        const vince = finale.includes(sopra.replace(/ \[.*/, '')) ? sopra : sotto;
        vincenti.add([[1, 4], [2, 3]][n][vince === sopra ? 0 : 1]);
      });
      const atteso = partite.flat();
      const { registro, grandi } = await Attendi(() => page.evaluate(() => ({
        registro: [...document.querySelectorAll('#righe > p')].map((p) => p.textContent)
          .findLast((testo) => testo.includes('SEMIFINALI'))?.split('\n') ?? [],
        grandi: [...document.querySelectorAll('#grande p')].map((p) => p.textContent),
      })), (letto) => letto.registro.length > 0, `seed ${numero}: the semifinals in the log`, 15000, JSON.stringify);
      for (const [dove, linee] of [['the log', registro], ['the large lines', grandi]]) {
        const lette = linee.map(squeeze).filter((linea) => atteso.includes(linea));
        Controlla(JSON.stringify(lette) === JSON.stringify(atteso), `seed ${numero}: ${dove} read\n` +
          `${linee.join('\n')}\nnot match by match:\n${atteso.join('\n')}`);
      }
    } finally {
      await contesto.close();
    }
  });
  Controlla(vincenti.size === 4, `the seeds have slots ${[...vincenti]} win, not each of the four`);
});

prova('turning the phone is said once, upright on a phone, not on a tablet; Tab reaches the buttons',
  async ({ apri, browser }) => {
    for (const [dispositivo, detto] of [['Pixel 7', true], ['iPad (gen 7)', false]]) {
      const contesto = await browser.newContext(devices[dispositivo]);
      try {
        const page = await apri(`?seed=${seme}`, { contesto });
        Controlla(await page.locator('#gira').isVisible() === detto, `${dispositivo}: turning said or not`);
        await page.reload();
        await Attendi(() => SchermoPagina(page), principale, `${dispositivo}: the main screen again`);
        Controlla(!(await page.locator('#gira').isVisible()), `${dispositivo}: turning said again`);
        // With a keyboard: Tab from the field to the buttons, and back.
        await page.locator('#campo').focus();
        const fuoco = () => page.evaluate(() => document.activeElement.textContent || document.activeElement.id);
        await page.keyboard.press('Tab');
        Controlla(await fuoco() === '1 QUARTI', `${dispositivo}: Tab went to ${await fuoco()}`);
        await page.keyboard.press('Tab');
        Controlla(await fuoco() === '2 SEMIFINALI', `${dispositivo}: Tab went on to ${await fuoco()}`);
        await page.keyboard.press('Shift+Tab');
        await page.keyboard.press('Shift+Tab');
        Controlla(await fuoco() === 'campo', `${dispositivo}: Shift+Tab went to ${await fuoco()}`);
      } finally {
        await contesto.close();
      }
    }
  });

prova('without WebAssembly or without JavaScript, the page says in Italian what it lacks', async ({ browser }) => {
  const senzaJit = await ApriChromium({ argomenti: ['--js-flags=--jitless'] });
  try {
    for (const [cosa, contesto, atteso, preparazione] of [
      ['V8 without its JIT', await senzaJit.newContext(), 'WebAssembly'],
      ['scripts off', await browser.newContext({ javaScriptEnabled: false }), 'JavaScript'],
    ]) {
      const page = await contesto.newPage();
      if (preparazione)
        await page.addInitScript(preparazione);
      const errori = [];
      page.on('pageerror', (errore) => errori.push(errore.message));
      await page.goto(Indirizzo(`?seed=${seme}`));
      const detto = await page.locator('.manca').innerText({ timeout: 15000 });
      Controlla(detto.includes(atteso) && detto.includes('per giocare'), `${cosa}: the page says [${detto}]`);
      Controlla(!(await page.locator('#tela').isVisible()), `${cosa}: a screen shows`);
      Controlla(errori.length === 0, `${cosa}: errors on the page: ${errori}`);
      await contesto.close();
    }
  } finally {
    await senzaJit.close();
  }
});

// What the page says once a tournament is done.
const Finito = (numero) => `Ultimo torneo, seme ${numero}: resta sullo schermo. Nuovo torneo, o Rigioca il seme ${numero}.`;

// Each update's lines, as the log holds them, and the alert's.
const Lettore = (page) => page.evaluate(() => ({
  voci: [...document.querySelectorAll('#righe > *')].map((voce) => voce.textContent.split('\n')),
  paragrafi: [...document.querySelectorAll('#righe > *')].map((voce) => voce.childNodes.length),
  allarme: document.getElementById('avvisi').textContent,
}));

// The accessibility tree, as a screen reader reads it: each node's role,
// name and live region, and the text under it.
async function Accessibile(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes: nodi } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const perId = new Map(nodi.map((n) => [n.nodeId, n]));
  const testo = (n) => (n.role?.value === 'StaticText' ? [n.name.value] :
    (n.childIds ?? []).flatMap((id) => (perId.has(id) ? testo(perId.get(id)) : [])));
  return nodi.filter((n) => !n.ignored).map((n) => ({
    ruolo: n.role?.value,
    nome: n.name?.value,
    vivo: n.properties?.find((p) => p.name === 'live')?.value.value,
    testo: testo(n),
  }));
}

prova('a screen reader hears each update once, as one message of the plain lines in their order, an update with ' +
  'the notice as an alert while it shows, and the field is "Scegli"', async ({ apri }) => {
  const page = await apri(`?seed=${seme}`);
  const tasti = ['2', '1', '1', '2', '3', '0'];
  // The program's plain lines for the same keys, in updates: each ends with
  // its prompt.
  const semplici = execFileSync(nativo, ['--seed', String(seme)], { input: `${tasti.join('\n')}\n`, encoding: 'utf8' })
    .split('\n').filter((linea) => linea !== '');
  const aggiornamenti = semplici.reduce((gruppi, linea) => {
    gruppi.at(-1).push(linea);
    if (linea.includes('Scegli:'))
      gruppi.push([]);
    return gruppi;
  }, [[]]).filter((gruppo) => gruppo.length > 0);
  const conAvviso = aggiornamenti.find((gruppo) => gruppo.some((linea) => linea.includes('PRIMA occorre')));
  const mostra = (l) => JSON.stringify(l, null, 1);
  const raggruppa = (linee) => linee.join(' ').replace(/\s+/g, ' ').trim();
  await Attendi(() => Lettore(page), (l) => l.voci.length === 1, 'the main screen said', 15000, mostra);
  let voci = 1;
  for (const tasto of tasti) {
    await page.keyboard.type(tasto);
    await page.keyboard.press('Enter');
    if (tasto === '2' && voci === 1) {
      // The notice's update, whole, in the alert; then, gone from the
      // screen, from the alert.
      const letto = await Attendi(() => Lettore(page), (l) => l.allarme !== '', 'the notice said', 15000, mostra);
      Controlla(mostra(letto.allarme.split('\n')) === mostra(conAvviso) && letto.voci.length === 1,
        `the notice's update not said once as an alert: ${mostra(letto)}`);
      const albero = await Accessibile(page);
      Controlla(albero.some((n) => n.ruolo === 'alert' && raggruppa(n.testo) === raggruppa(conAvviso)),
        `no alert for the notice: ${mostra(albero)}`);
      await Attendi(() => SchermoPagina(page), (s) => !Testo(s, 21).includes('PRIMA') && s.cursore !== null,
        'the notice gone');
      await Attendi(() => Lettore(page), (l) => l.allarme === '', 'the alert emptied', 15000, mostra);
      continue;
    }
    const letto = await Attendi(() => Lettore(page), (l) => l.voci.length === voci + 1, `what ${tasto} says`,
      15000, mostra);
    ++voci;
    if (tasto === '1' && voci === 2) {
      const albero = await Accessibile(page);
      const registro = albero.find((n) => n.ruolo === 'log');
      Controlla(registro?.vivo === 'polite' && raggruppa(registro.testo).endsWith(raggruppa(letto.voci[1])),
        `the log does not hold the group round: ${mostra(registro)}`);
      Controlla(letto.voci[1].some((linea) => linea.includes('Punti:')) &&
        letto.voci[1].some((linea) => linea.includes('ITALIA ') && linea.includes(' ai ')),
      `no results or status row in ${mostra(letto.voci[1])}`);
      const campi = albero.filter((n) => n.ruolo === 'textbox').map((n) => n.nome);
      Controlla(mostra(campi) === mostra(['Scegli']), `the fields are ${campi}`);
    }
    if (tasto !== '0')
      await Attendi(() => SchermoPagina(page), (s) => s.cursore?.r === 23 && Testo(s, 23, 72, 6) === '      ',
        'the field empty');
  }
  // Every other update, each once, in the log as one text of its lines in
  // their order; then how to go on.
  const { voci: dette, paragrafi } = await Lettore(page);
  Controlla(mostra(dette.slice(0, -1)) === mostra(aggiornamenti.filter((gruppo) => gruppo !== conAvviso)),
    `said:\n${mostra(dette)}\nthe plain lines:\n${mostra(aggiornamenti)}`);
  Controlla(paragrafi.every((quanti) => quanti === 1), `updates said in pieces: ${paragrafi}`);
  Controlla(mostra(dette.at(-1)) === mostra([Finito(seme)]), `said last: ${dette.at(-1)}`);
});

prova('served by a web host, the page asks for nothing but itself', async ({ apri }) => {
  const richieste = [];
  const corpo = readFileSync(pagina);
  const server = http.createServer((richiesta, risposta) => {
    richieste.push(richiesta.url);
    const trovata = new URL(richiesta.url, 'http://x').pathname === '/torneo.html';
    risposta.writeHead(trovata ? 200 : 404, { 'content-type': 'text/html; charset=utf-8' });
    risposta.end(trovata ? corpo : '');
  });
  await new Promise((fatto) => server.listen(0, '127.0.0.1', fatto));
  try {
    const page = await apri(`?seed=${seme}`, { indirizzo: `http://127.0.0.1:${server.address().port}/torneo.html` });
    await page.waitForLoadState('networkidle');
    Controlla(JSON.stringify(richieste) === JSON.stringify([`/torneo.html?seed=${seme}`]),
      `the page asked for ${richieste}`);
  } finally {
    server.close();
  }
});

// Runs the tests whose names hold the first argument, each in a browser
// context of its own.
const filtro = process.argv[2] ?? '';
const browser = await ApriChromium();
let passate = 0;
let fallite = 0;
for (const { nome, corpo } of prove.filter((p) => p.nome.includes(filtro))) {
  const inizio = Date.now();
  const proprio = await browser.newContext();
  const errori = [];
  // The page at `query` (in `contesto`, or the test's own; at `indirizzo`,
  // or from the disk), once its main screen shows.
  const apri = async (query, {
    preparazione = null, viewport = { width: 1024, height: 640 }, contesto = proprio, indirizzo = Indirizzo(),
  } = {}) => {
    const page = await contesto.newPage();
    if (contesto === proprio)
      await page.setViewportSize(viewport);
    page.on('pageerror', (errore) => errori.push(errore.message));
    if (preparazione)
      await page.addInitScript(preparazione);
    await page.goto(indirizzo + query);
    await Attendi(() => SchermoPagina(page), principale, 'the main screen');
    return page;
  };
  try {
    await corpo({ apri, browser });
    Controlla(errori.length === 0, `errors on the page: ${errori.join('; ')}`);
    ++passate;
    console.log(`ok (${((Date.now() - inizio) / 1000).toFixed(1)} s): ${nome}`);
  } catch (errore) {
    ++fallite;
    console.log(`FAILED: ${nome}\n${errore.message}\n`);
  } finally {
    await proprio.close();
  }
}
await browser.close();
console.log(`${passate} passed, ${fallite} failed`);
process.exitCode = fallite === 0 && passate > 0 ? 0 : 1;
