// The page's size and speed, each measured side by side in one run: its
// size gzipped and of what; its first screen, median of loads in headless
// Chromium, each in a fresh browser context, as a ratio to a blank page's
// first paint loaded in turn with it, and where that time goes, step by
// step; from a key to the field drawn showing it; the same on an emulated
// phone with the CPU throttled 4x; last Lighthouse's performance on its
// desktop and mobile presets.
// Usage: node banco.mjs
// Environment: TORNEO_PAGINA (the page).
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { devices } from 'playwright-core';
import { Punteggi } from './faro.mjs';
import { ApriChromium, Attendi, Indirizzo, SchermoPagina, Testo, pagina } from './schermi.mjs';

const seme = 2026;
const caricamenti = 11;
const battute = 20;

const kB = (byte) => `${(byte / 1000).toFixed(1)} kB`;
const ms = (valore) => `${valore.toFixed(1)} ms`;
const mediana = (valori) => {
  const ordinati = [...valori].sort((a, b) => a - b);
  return ordinati[Math.floor(ordinati.length / 2)];
};

// Size: the whole page gzipped, and its parts each gzipped alone.
function Dimensioni() {
  const testo = readFileSync(pagina, 'utf8');
  const script = [...testo.matchAll(/<script[^>]*>([\s\S]*?)<\/script>/g)].map((trovato) => trovato[1]);
  const programma = script.find((parte) => /^[A-Za-z0-9+/=]{1000,}$/.test(parte)) ?? '';
  const glue = script.find((parte) => parte.includes('var Torneo')) ?? '';
  const schermo = script.find((parte) => parte.includes('function CreaSchermo')) ?? '';
  const resto = [programma, glue, schermo].reduce((finora, parte) => finora.replace(parte, ''), testo);
  const gz = (parte) => gzipSync(parte, { level: 9 }).length;
  console.log(`page: ${kB(Buffer.byteLength(testo))}, gzipped ${kB(gz(testo))}`);
  for (const [cosa, parte] of [
    ['the program, WebAssembly in base64', programma],
    ['the program\'s JavaScript', glue],
    ['the screen (schermo.js)', schermo],
    ['the rest (the page, its script and styles, the icon)', resto],
  ])
    console.log(`  ${cosa}: ${kB(Buffer.byteLength(parte))}, gzipped ${kB(gz(parte))}`);
}

// Records, in the page, when each step of the start is reached, and when
// a key was pressed and the field drawn showing it.
function Sonda() {
  const sonda = (globalThis.sonda = { tempi: {}, battute: [] });
  const segna = (nome) => {
    sonda.tempi[nome] ??= performance.now();
  };
  segna('documento');
  // `visto` sees what the page's scripts assign to the global `nome`.
  const intercetta = (nome, visto) => {
    let valore;
    Object.defineProperty(globalThis, nome, {
      configurable: true,
      get: () => valore,
      set(nuovo) {
        valore = visto(nuovo) ?? nuovo;
      },
    });
  };
  const compila = WebAssembly.compile;
  WebAssembly.compile = function (...argomenti) {
    segna('lettura');
    return compila.apply(this, argomenti);
  };
  const istanzia = WebAssembly.instantiate;
  WebAssembly.instantiate = function (...argomenti) {
    return istanzia.apply(this, argomenti).then((esito) => {
      segna('istanza');
      return esito;
    });
  };
  intercetta('Torneo', (avvia) => function (modulo) {
    segna('schermo');
    const celle = modulo.pagina.celle;
    modulo.pagina.celle = function (...dati) {
      segna('celle');
      return celle.apply(this, dati);
    };
    return avvia.call(this, modulo);
  });
  intercetta('torneo', ({ schermo }) => {
    schermo.dopoIlDisegno(() => {
      if (sonda.tempi.celle !== undefined)
        segna('disegnato');
      const battuta = sonda.battute.at(-1);
      if (battuta && battuta.campo === undefined && schermo.testo(23).slice(72, 78) === sonda.campoAtteso)
        battuta.campo = performance.now();
    });
  });
  // The first screen painted: the first largest paint of its text.
  new PerformanceObserver((lista) => {
    for (const voce of lista.getEntries())
      if (voce.element?.closest('#area'))
        sonda.tempi.dipinto ??= voce.startTime;
  }).observe({ type: 'largest-contentful-paint', buffered: true });
  addEventListener('keydown', (evento) => sonda.battute.push({ tasto: evento.timeStamp }), true);
}

// The steps of the start, in order, and what happens in each.
const passi = [
  ['documento', 'navigation, until the page\'s document exists'],
  ['lettura', 'reading the page: the program\'s WebAssembly in base64, the scripts'],
  ['schermo', 'the page\'s script: the WebAssembly set compiling, the screen made and fitted'],
  ['istanza', 'the WebAssembly compiled (begun before) and instantiated'],
  ['celle', 'the program started, until its first cells'],
  ['disegnato', 'the screen taking the cells and drawing them at the next frame'],
  ['dipinto', 'the frame painted'],
];

// A fresh page with the probe on `browser`, as `dispositivo` emulates it,
// the CPU `lentezza` times slower, at `indirizzo`.
async function Apri(browser, dispositivo, lentezza, indirizzo = Indirizzo(`?seed=${seme}`), sonda = Sonda) {
  const contesto = await browser.newContext(dispositivo);
  const page = await contesto.newPage();
  if (lentezza > 1) {
    const cdp = await contesto.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: lentezza });
  }
  await page.addInitScript(sonda);
  await page.goto(indirizzo);
  return { contesto, page };
}

// A page with nothing on it but its background, the page's black: its
// first paint, from navigation.
const bianca = path.join(mkdtempSync(path.join(tmpdir(), 'torneo-banco-')), 'bianca.html');
writeFileSync(bianca, '<!doctype html><html lang="it"><title>torneo</title><body style="background:#000"></body></html>');
function SondaBianca() {
  new PerformanceObserver((lista) => {
    globalThis.dipinta ??= lista.getEntries().find((voce) => voce.name === 'first-paint')?.startTime;
  }).observe({ type: 'paint', buffered: true });
}

async function PrimoSchermo(browser, dispositivo, lentezza) {
  const durate = Object.fromEntries(passi.map(([nome]) => [nome, []]));
  const totali = [];
  const disegnati = [];
  const bianche = [];
  for (let n = 0; n < caricamenti; ++n) {
    const vuota = await Apri(browser, dispositivo, lentezza, pathToFileURL(bianca).href, SondaBianca);
    bianche.push(await Attendi(() => vuota.page.evaluate(() => globalThis.dipinta), (t) => t !== undefined,
      'the blank page\'s first paint'));
    await vuota.contesto.close();
    const { contesto, page } = await Apri(browser, dispositivo, lentezza);
    const tempi = await Attendi(() => page.evaluate(() => globalThis.sonda.tempi), (t) => t.dipinto !== undefined &&
      t.disegnato !== undefined, 'the first screen');
    let prima = 0;
    for (const [nome] of passi) {
      durate[nome].push(tempi[nome] - prima);
      prima = Math.max(prima, tempi[nome]);
    }
    totali.push(tempi.dipinto);
    disegnati.push(tempi.disegnato);
    await contesto.close();
  }
  const rapporti = totali.map((totale, n) => totale / bianche[n]);
  const rapportiDisegno = disegnati.map((totale, n) => totale / bianche[n]);
  console.log(`  first screen painted: ${ms(mediana(totali))} median of ${caricamenti} loads, each in a fresh context ` +
    `(${ms(Math.min(...totali))} to ${ms(Math.max(...totali))}); a blank page's first paint, loaded in turn: ` +
    `${ms(mediana(bianche))}; the ratio: ${mediana(rapporti).toFixed(2)}x median (${Math.min(...rapporti).toFixed(2)} ` +
    `to ${Math.max(...rapporti).toFixed(2)}); the frame that draws it, its script done: ${ms(mediana(disegnati))}, ` +
    `${mediana(rapportiDisegno).toFixed(2)}x`);
  const mediane = passi.map(([nome, cosa]) => [mediana(durate[nome]), cosa]);
  for (const [durata, cosa] of mediane)
    console.log(`    ${ms(durata).padStart(9)}  ${cosa}`);
}

// A key typed at the prompt until the field shows it: from the key's event
// to the end of the frame that draws the field. The keys come once the page
// is idle after its first screen, as a person's do: the page makes the
// tones' audio then.
async function Battute(browser, dispositivo, lentezza) {
  const { contesto, page } = await Apri(browser, dispositivo, lentezza);
  await Attendi(() => SchermoPagina(page), (s) => Testo(s, 23).includes('Scegli:'), 'the main screen');
  await page.evaluate(() => new Promise((fatto) => requestIdleCallback(() => requestIdleCallback(fatto))));
  const latenze = [];
  for (let n = 0; n < battute; ++n) {
    const [tasto, campo] = n % 2 === 0 ? ['7', '7     '] : ['Backspace', '      '];
    await page.evaluate((atteso) => {
      globalThis.sonda.campoAtteso = atteso;
    }, campo);
    await page.keyboard.press(tasto);
    const battuta = await Attendi(() => page.evaluate(() => globalThis.sonda.battute.at(-1)),
      (b) => b?.campo !== undefined, `the field showing [${campo}]`);
    latenze.push(battuta.campo - battuta.tasto);
  }
  await contesto.close();
  console.log(`  a key to the field drawn showing it: ${ms(mediana(latenze))} median of ${battute}, at most ` +
    `${ms(Math.max(...latenze))}`);
}

console.log(`${new Date().toISOString().slice(0, 10)}, ${cpus().length} cores (${cpus()[0]?.model.trim()})`);
Dimensioni();
const browser = await ApriChromium();
try {
  for (const [cosa, dispositivo, lentezza] of [
    ['headless Chromium, 1024x640', { viewport: { width: 1024, height: 640 } }, 1],
    ['an emulated Pixel 7 upright, the CPU throttled 4x', devices['Pixel 7'], 4],
  ]) {
    console.log(`${cosa}, load average ${loadavg()[0].toFixed(1)}:`);
    await PrimoSchermo(browser, dispositivo, lentezza);
    await Battute(browser, dispositivo, lentezza);
  }
} finally {
  await browser.close();
  rmSync(path.dirname(bianca), { recursive: true, force: true });
}
console.log(`Lighthouse 12.2.3's performance, load average ${loadavg()[0].toFixed(1)}:`);
for (const [nome, { punti }] of Object.entries(await Punteggi()))
  console.log(`  ${nome}: ${punti.performance} (accessibility ${punti.accessibility}, best practices ` +
    `${punti['best-practices']}, SEO ${punti.seo})`);
