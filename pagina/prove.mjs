// The built page (build/web/torneo.html, opened from the disk) in Chromium,
// typed at like a person and read back cell by cell, against the native
// program in tmux for the same seed.
// Usage: node prove.mjs [part of a test's name]
// Environment: TORNEO_PAGINA (the page), TORNEO_BINARY (the native program).
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import {
  ApriChromium, Attendi, Differenze, Disegno, Indirizzo, SchermoPagina, Testo, Tmux, nativo, pagina,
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
const principale = (s) => Testo(s, 23).includes('Scegli:') && s.cursore?.riga === 23 && s.cursore?.colonna === 72;
// A stage's view under `titolo`, the field blank again.
const vista = (titolo) => (s) => Testo(s, 7).includes(titolo) && s.cursore?.riga === 23 &&
  s.cursore?.colonna === 72 && Testo(s, 23, 72, 6) === '      ';
// The exit screen: every cell a blank on black, no cursor.
const uscita = (s) => s.celle.length === 27 && s.cursore === null &&
  s.celle.every((riga) => riga.length === 80 && riga.every((c) => c.glifo === ' ' && c.sfondo === 0));

// The VGA palette, by colour index, as the page shows it.
const vga = ['0,0,0', '170,0,0', '0,170,0', '170,85,0', '0,0,170', '170,0,170', '0,170,170', '170,170,170',
  '85,85,85', '255,85,85', '85,255,85', '255,255,85', '85,85,255', '255,85,255', '85,255,255', '255,255,255']
  .map((rgb) => `rgb(${rgb.replaceAll(',', ', ')})`);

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
    const leggi = () => SchermoPagina(page, true);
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
      const trovato = await Attendi(leggi, quando, `${cosa} on the page`);
      StessoSchermo(trovato, atteso, cosa);
      // Every cell's background in VGA's colour, but the cursor's.
      trovato.celle.forEach((riga, r) => riga.forEach((cella, c) => {
        const cursore = r === trovato.cursore?.riga && c === trovato.cursore?.colonna;
        Controlla(cella.rgbSfondo === vga[cella.sfondo] || cursore,
          `${cosa}: background ${cella.sfondo} at ${r}, ${c} shows as ${cella.rgbSfondo}, not VGA's ${vga[cella.sfondo]}`);
      }));
    }
    // The terminal is given back at the end; the page keeps the exit screen.
    await page.keyboard.type('0');
    await page.keyboard.press('Enter');
    const fine = await Attendi(leggi, uscita, 'the exit screen');
    Controlla(fine.celle[0][0].rgbSfondo === vga[0], `the exit screen is ${fine.celle[0][0].rgbSfondo}`);
  } finally {
    terminale.chiudi();
  }
});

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
    { tasti: ['ArrowUp', 'F2', 'Control+L', '0'], campo: '0     ', colonna: 73 },
  ];
  for (const { tasti, campo, colonna, vista: titolo } of passi) {
    for (const tasto of tasti)
      await page.keyboard.press(tasto);
    const cosa = `${tasti.join(' ')}: ${titolo ?? `[${campo}]`}`;
    if (titolo)
      await Attendi(leggi, vista(titolo), cosa);
    else
      await Attendi(leggi, (s) => Testo(s, 23, 72, 6) === campo && s.cursore?.colonna === colonna, cosa);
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
  'tells it, as text, in the window; without one a new one each time', async ({ apri }) => {
  // The longest value a command line passes, and one more.
  const lungo = '0'.repeat(128 * 1024 - '--seed='.length - 2) + '7';
  const troppo = `0${lungo}`;
  Controlla(ComeLoDice(lungo) === null, 'the command line refuses the longest seed');
  Controlla(spawnSync(nativo, [`--seed=${troppo}`]).error?.code === 'E2BIG', 'the command line takes a longer seed');
  const markup = '<img src=x onerror="document.title=\'preso\'">';
  const casi = [
    { query: '?seed=0', seme: 0 },
    { query: '?seed=4294967295', seme: 4294967295 },
    { query: `?seed=${lungo}`, seme: 7 },
    { query: '' },
    { query: '?seed=abc', sbagliato: 'abc' },
    { query: '?seed=4294967296', sbagliato: '4294967296' },
    { query: '?seed=-1', sbagliato: '-1' },
    { query: '?seed=', sbagliato: '' },
    // A NUL, which a command line cannot hold, shown as its picture.
    { query: '?seed=7%00abc', sbagliato: '7\u2400abc' },
    { query: `?seed=${encodeURIComponent(markup)}`, sbagliato: markup },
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
    const atteso = caso.sbagliato === undefined ? null : caso.atteso ?? ComeLoDice(caso.sbagliato);
    Controlla(caso.sbagliato === undefined || atteso?.startsWith('torneo: '),
      `the command line did not refuse ${caso.sbagliato}`);
    Controlla(avviso === atteso, `${cosa}: the page tells [${avviso?.slice(0, 200)}], ` +
      `the command line [${atteso?.slice(0, 200)}]`);
    Controlla(await page.title() === 'torneo', `${cosa}: the title is ${await page.title()}`);
    // However long, the message leaves the screen in the window.
    const { width, height } = page.viewportSize();
    for (const r of await Riquadri(page, '#avviso, .xterm-screen'))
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

prova('after 0, the exit screen, then a key, a click or the button plays a new tournament', async ({ apri }) => {
  const page = await apri('');
  const leggi = () => SchermoPagina(page);
  for (const { come, nuovo } of [
    // The key typed with the focus taken off the field.
    {
      come: 'a key', nuovo: async () => {
        await page.evaluate(() => document.activeElement.blur());
        await page.keyboard.press('x');
      },
    },
    { come: 'a click beside the screen', nuovo: () => page.mouse.click(4, 4) },
    { come: 'the button', nuovo: () => page.locator('#nuovo').click() },
  ]) {
    const vecchio = semeIndirizzo(page);
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    await Attendi(leggi, vista('QUARTI di FINALE'), 'the group round');
    await page.keyboard.type('0');
    await page.keyboard.press('Enter');
    await Attendi(leggi, uscita, 'the exit screen');
    Controlla(await page.locator('#nuovo').isVisible(), 'no way to a new tournament');
    await nuovo();
    await page.waitForURL((indirizzo) => indirizzo.searchParams.get('seed') !== vecchio, { timeout: 15000 });
    const s = await Attendi(leggi, principale, `the main screen of a new tournament, by ${come}`);
    Controlla(semeMostrato(s) !== Number(vecchio) && semeIndirizzo(page) === String(semeMostrato(s)),
      `by ${come}: seed ${vecchio}, then the caption row [${Testo(s, 25)}] at ${page.url()}`);
    Controlla(!(await page.locator('#nuovo').isVisible()), 'the button stays in the new tournament');
  }
});

prova('a click beside the screen gives the keys back to the game', async ({ apri }) => {
  const page = await apri(`?seed=${seme}`);
  await page.mouse.click(4, 4);
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await Attendi(() => SchermoPagina(page), vista('QUARTI di FINALE'), 'the group round');
});

prova('the screen fits the window, 80x27 whatever its size', async ({ apri }) => {
  await Affiancati([[1280, 720], [640, 360], [600, 800], [1920, 1080]], 2, async ([larghezza, altezza]) => {
    const page = await apri(`?seed=${seme}`, { viewport: { width: larghezza, height: altezza } });
    const s = await SchermoPagina(page);
    Controlla(s.celle.length === 27 && s.celle.every((riga) => riga.length === 80),
      `${larghezza}x${altezza}: ${s.celle.length} rows of ${s.celle.map((riga) => riga.length)}`);
    const area = await page.locator('.xterm-screen').boundingBox();
    Controlla(area.x >= 0 && area.y >= 0 && area.x + area.width <= larghezza && area.y + area.height <= altezza,
      `${larghezza}x${altezza}: the screen is at ${JSON.stringify(area)}`);
    Controlla(area.width >= 0.85 * (larghezza - 16) || area.height >= 0.85 * (altezza - 16),
      `${larghezza}x${altezza}: the screen is only ${area.width}x${area.height}`);
    await page.close();
  });
});

prova('zoomed to 200%, the glyphs are twice as large and the screen scrolls; back at 100%, it fits again',
  async ({ apri }) => {
    const page = await apri(`?seed=${seme}`);
    // A cell's width in device pixels; the screen's box, and its room.
    const leggi = () => page.evaluate(() => {
      const schermo = document.querySelector('.xterm-screen').getBoundingClientRect();
      const gioco = document.getElementById('gioco');
      return {
        cella: (schermo.width / 80) * devicePixelRatio,
        schermo: schermo.toJSON(),
        gioco: gioco.getBoundingClientRect().toJSON(),
        scorre: gioco.scrollWidth > gioco.clientWidth && gioco.scrollHeight > gioco.clientHeight,
      };
    });
    const mostra = (m) => JSON.stringify(m);
    const prima = await leggi();
    // Chromium's zoom as the page sees it: the window half as many CSS
    // pixels, each two device pixels.
    const cdp = await page.context().newCDPSession(page);
    const zoom = (volte) => cdp.send('Emulation.setDeviceMetricsOverride',
      { width: 1024 / volte, height: 640 / volte, deviceScaleFactor: volte, mobile: false });
    await zoom(2);
    await Attendi(leggi, (m) => m.cella >= 1.5 * prima.cella && m.scorre && dentro(m.gioco, 512, 320),
      `glyphs 1.5 times ${prima.cella} px, the screen scrolling in the window`, 15000, mostra);
    await zoom(1);
    await Attendi(leggi, (m) => Math.abs(m.cella - prima.cella) < 0.01 * prima.cella && dentro(m.schermo, 1024, 640),
      `the screen as it was, ${mostra(prima)}`, 15000, mostra);
  });

prova('on a phone, upright and lying, buttons of at least 44 px beside the screen play a whole tournament as ' +
  'the keys do', async ({ apri, browser }) => {
  await Affiancati([[360, 640], [640, 360]], 2, async ([larghezza, altezza]) => {
    const cosa = `${larghezza}x${altezza}`;
    const verticale = altezza > larghezza;
    const contesto = await browser.newContext({
      viewport: { width: larghezza, height: altezza }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    });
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
        Controlla(dentro(schermo, larghezza, altezza), `${cosa}: the screen at ${JSON.stringify(schermo)}`);
        return { schermo, trovati };
      };
      const { schermo, trovati } = await pulsanti(['1 QUARTI', '2 SEMIFINALI', '3 FINALE', '0 fine']);
      if (verticale)
        Controlla(schermo.width >= 0.9 * (larghezza - 16), `${cosa}: the screen is ${schermo.width} px wide`);
      else
        Controlla(trovati.every((p) => p.x >= schermo.right) && (schermo.height >= 0.9 * (altezza - 16) ||
          schermo.right >= 0.9 * (trovati[0].x - 8)), `${cosa}: the screen is only ${JSON.stringify(schermo)}`);
      // Said once, upright.
      Controlla(await page.locator('#gira').isVisible() === verticale, `${cosa}: turning the phone said or not`);
      const campo = await page.evaluate(() => {
        const area = document.activeElement;
        return `${area.getAttribute('aria-label')} ${area.getAttribute('inputmode')}`;
      });
      Controlla(campo === 'Scegli numeric', `${cosa}: the field is ${campo}`);
      const vista1 = await page.locator('meta[name=viewport]').getAttribute('content');
      Controlla(!/user-scalable|maximum-scale/.test(vista1), `${cosa}: the viewport ${vista1} forbids zoom`);
      for (const [tasto, titolo] of [['1', 'QUARTI di FINALE'], ['2', 'SEMIFINALI'], ['3', 'FINALE']]) {
        await page.locator(`#pulsanti [data-tasto="${tasto}"]`).tap();
        terminale.scrivi(tasto);
        terminale.tasto('Enter');
        const atteso = await Attendi(() => terminale.leggi(), vista(titolo), `${titolo} in the terminal`);
        StessoSchermo(await Attendi(leggi, vista(titolo), `${titolo} on the page`), atteso, `${cosa}: ${titolo}`);
      }
      await page.locator('#pulsanti [data-tasto="0"]').tap();
      await Attendi(leggi, uscita, 'the exit screen');
      await pulsanti(['Nuovo torneo (premi un tasto)']);
      await page.locator('#nuovo').tap();
      await page.waitForURL((indirizzo) => semeIndirizzo(page) !== String(seme), { timeout: 15000 });
      await Attendi(leggi, principale, 'the main screen of a new tournament');
      await pulsanti(['1 QUARTI', '2 SEMIFINALI', '3 FINALE', '0 fine']);
      Controlla(!(await page.locator('#gira').isVisible()), `${cosa}: turning the phone said again`);
    } finally {
      terminale.chiudi();
      await contesto.close();
    }
  });
});

// Each update's lines, as the log holds them, and the alert's.
const Lettore = (page) => page.evaluate(() => ({
  voci: [...document.querySelectorAll('#righe > *')].map((voce) => [...voce.children].map((p) => p.textContent)),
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

prova('a screen reader hears each update once, as the plain lines tell it, the notice as an alert, and the field ' +
  'is "Scegli"', async ({ apri }) => {
  const page = await apri(`?seed=${seme}`);
  const tasti = ['2', '1', '1', '2', '3', '0'];
  // The program's plain lines for the same keys; the notice's.
  const semplici = execFileSync(nativo, ['--seed', String(seme)], { input: `${tasti.join('\n')}\n`, encoding: 'utf8' })
    .split('\n').filter((linea) => linea !== '');
  const avviso = semplici.find((linea) => linea.includes('PRIMA occorre'));
  const mostra = (l) => JSON.stringify(l, null, 1);
  const raggruppa = (linee) => linee.join(' ').replace(/\s+/g, ' ').trim();
  await Attendi(() => Lettore(page), (l) => l.voci.length === 1, 'the main screen said', 15000, mostra);
  let voci = 1;
  for (const tasto of tasti) {
    await page.keyboard.type(tasto);
    await page.keyboard.press('Enter');
    const letto = await Attendi(() => Lettore(page), (l) => l.voci.length === voci + 1, `what ${tasto} says`,
      15000, mostra);
    ++voci;
    if (tasto === '2' && voci === 2) {
      Controlla(letto.allarme === avviso && !letto.voci[1].includes(avviso), `the notice said twice or not ` +
        `as an alert: ${mostra(letto)}`);
      const albero = await Accessibile(page);
      Controlla(albero.some((n) => n.ruolo === 'alert' && raggruppa(n.testo) === raggruppa([avviso])),
        `no alert for the notice: ${mostra(albero)}`);
      // Keys typed while the notice shows are dropped.
      await Attendi(() => SchermoPagina(page), (s) => !Testo(s, 21).includes('PRIMA') && s.cursore !== null,
        'the notice gone');
    }
    if (tasto === '1' && voci === 3) {
      const albero = await Accessibile(page);
      const registro = albero.find((n) => n.ruolo === 'log');
      Controlla(registro?.vivo === 'polite' && raggruppa(registro.testo).endsWith(raggruppa(letto.voci[2])),
        `the log does not hold the group round: ${mostra(registro)}`);
      Controlla(letto.voci[2].some((linea) => linea.includes('Punti:')) &&
        letto.voci[2].some((linea) => linea.includes('ITALIA ') && linea.includes(' ai ')),
      `no results or status row in ${mostra(letto.voci[2])}`);
      const campi = albero.filter((n) => n.ruolo === 'textbox').map((n) => n.nome);
      Controlla(mostra(campi) === mostra(['Scegli']), `the fields are ${campi}`);
    }
    if (tasto !== '0')
      await Attendi(() => SchermoPagina(page), (s) => s.cursore?.riga === 23 && Testo(s, 23, 72, 6) === '      ',
        'the field empty');
  }
  // Every line the program writes for a pipe, once, the notice by the
  // alert; then how to go on.
  const { voci: dette } = await Lettore(page);
  Controlla(mostra(dette.slice(0, -1).flat()) === mostra(semplici.filter((linea) => linea !== avviso)),
    `said:\n${mostra(dette)}\nthe plain lines:\n${mostra(semplici)}`);
  Controlla(mostra(dette.at(-1)) === mostra(['Nuovo torneo (premi un tasto)']), `said last: ${dette.at(-1)}`);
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
