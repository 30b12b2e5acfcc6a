// The page's size and speed: its size gzipped and of what; the time from
// the page starting to load to its first screen drawn, median of loads in
// headless Chromium, each in a fresh browser context, and where that time
// goes, step by step; from a key to the field showing it drawn; the same on
// an emulated phone with the CPU throttled 4x; the bytes of each screen
// update against the native program's on an xterm-256color
// pseudo-terminal (util-linux script), for the same seed.
// Usage: node banco.mjs [native program]
// Environment: TORNEO_PAGINA (the page), TORNEO_BINARY (the native program).
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { gzipSync } from 'node:zlib';
import { devices } from 'playwright-core';
import { ApriChromium, Attendi, Indirizzo, SchermoPagina, Testo, nativo as nativoPredefinito, pagina } from './schermi.mjs';

const nativo = process.argv[2] ?? nativoPredefinito;
const seme = 2026;
const caricamenti = 11;
const battute = 20;
const tasti = ['1', 'Enter', '2', 'Enter', '3', 'Enter', '0', 'Enter'];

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
  const terminale = script.find((parte) => parte.includes('function CreaTerminale')) ?? '';
  const resto = [programma, glue, terminale].reduce((finora, parte) => finora.replace(parte, ''), testo);
  const gz = (parte) => gzipSync(parte, { level: 9 }).length;
  console.log(`page: ${kB(Buffer.byteLength(testo))}, gzipped ${kB(gz(testo))} (goal: at most 250 kB)`);
  for (const [cosa, parte] of [
    ['the program, WebAssembly in base64', programma],
    ['the program\'s JavaScript', glue],
    ['the terminal (terminale.js)', terminale],
    ['the rest (the page, its script and styles, the icon)', resto],
  ])
    console.log(`  ${cosa}: ${kB(Buffer.byteLength(parte))}, gzipped ${kB(gz(parte))}`);
}

// Records, in the page, when each step of the start is reached, the bytes
// of every write to the terminal, and when a key was pressed and the field
// drawn showing it.
function Sonda() {
  const sonda = (globalThis.sonda = { tempi: {}, scritture: [], battute: [] });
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
  intercetta('Torneo', (avvia) => function (...argomenti) {
    segna('terminale');
    return avvia.apply(this, argomenti);
  });
  intercetta('torneo', ({ terminale }) => {
    const scrivi = terminale.scrivi;
    terminale.scrivi = function (dati) {
      segna('scrittura');
      sonda.scritture.push(Array.from(dati));
      return scrivi.call(this, dati);
    };
    terminale.dopoIlDisegno(() => {
      if (sonda.tempi.scrittura !== undefined)
        segna('schermo');
      const battuta = sonda.battute.at(-1);
      if (battuta && battuta.campo === undefined && terminale.testo(23).slice(72, 78) === sonda.campoAtteso)
        battuta.campo = performance.now();
    });
  });
  addEventListener('keydown', (evento) => sonda.battute.push({ tasto: evento.timeStamp }), true);
}

// The steps of the start, in order, and what happens in each.
const passi = [
  ['documento', 'navigation, until the page\'s document exists'],
  ['lettura', 'reading the page: the program\'s WebAssembly in base64, its JavaScript, the terminal\'s'],
  ['terminale', 'the page\'s script: the WebAssembly set compiling, the terminal made and fitted'],
  ['istanza', 'the WebAssembly compiled (begun before) and instantiated'],
  ['scrittura', 'the program started, until its first update'],
  ['schermo', 'the terminal taking the update and drawing it at the next frame'],
];

// A fresh page with the probe on `browser`, as `dispositivo` emulates it,
// the CPU `lentezza` times slower.
async function Apri(browser, dispositivo, lentezza) {
  const contesto = await browser.newContext(dispositivo);
  const page = await contesto.newPage();
  if (lentezza > 1) {
    const cdp = await contesto.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: lentezza });
  }
  await page.addInitScript(Sonda);
  await page.goto(Indirizzo(`?seed=${seme}`));
  return { contesto, page };
}

async function PrimoSchermo(browser, dispositivo, lentezza) {
  const durate = Object.fromEntries(passi.map(([nome]) => [nome, []]));
  const totali = [];
  for (let n = 0; n < caricamenti; ++n) {
    const { contesto, page } = await Apri(browser, dispositivo, lentezza);
    const tempi = await Attendi(() => page.evaluate(() => globalThis.sonda.tempi), (t) => t.schermo !== undefined,
      'the first screen');
    let prima = 0;
    for (const [nome] of passi) {
      durate[nome].push(tempi[nome] - prima);
      prima = Math.max(prima, tempi[nome]);
    }
    totali.push(tempi.schermo);
    await contesto.close();
  }
  console.log(`  first screen drawn: ${ms(mediana(totali))} median of ${caricamenti} loads, each in a fresh context ` +
    `(${ms(Math.min(...totali))} to ${ms(Math.max(...totali))}; goal: within 150 ms)`);
  const mediane = passi.map(([nome, cosa]) => [mediana(durate[nome]), cosa]);
  for (const [durata, cosa] of mediane)
    console.log(`    ${ms(durata).padStart(9)}  ${cosa}`);
  const [piuLunga, cosa] = mediane.reduce((a, b) => (b[0] > a[0] ? b : a));
  console.log(`    the longest step: ${cosa} (${ms(piuLunga)})`);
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
    await page.evaluate((campo) => {
      globalThis.sonda.campoAtteso = campo;
    }, campo);
    await page.keyboard.press(tasto);
    const battuta = await Attendi(() => page.evaluate(() => globalThis.sonda.battute.at(-1)),
      (b) => b?.campo !== undefined, `the field showing [${campo}]`);
    latenze.push(battuta.campo - battuta.tasto);
  }
  await contesto.close();
  console.log(`  a key to the field drawn showing it: ${ms(mediana(latenze))} median of ${battute}, at most ` +
    `${ms(Math.max(...latenze))} (goal: at most 16 ms, 8 ms at the median)`);
}

// The native program on an 80x27 xterm-256color pseudo-terminal (a window
// of unknown size would be taken for the entry's 80x24, too small): the
// bytes it sends after starting and after each key, each once nothing more
// has come for 300 ms.
async function BytesNativi() {
  const figlio = spawn('script', ['-qfec', `stty rows 27 cols 80 && exec ${nativo} --seed ${seme}`, '/dev/null'], {
    env: { ...process.env, TERM: 'xterm-256color', LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8', TMUX: '' },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const chiuso = new Promise((fatto) => figlio.on('close', fatto));
  let ricevuti = Buffer.alloc(0);
  let ultimo = Date.now();
  figlio.stdout.on('data', (blocco) => {
    ricevuti = Buffer.concat([ricevuti, blocco]);
    ultimo = Date.now();
  });
  const quiete = async () => {
    while (ricevuti.length === 0 || Date.now() - ultimo < 300)
      await new Promise((fatto) => setTimeout(fatto, 20));
    const blocco = ricevuti;
    ricevuti = Buffer.alloc(0);
    return blocco;
  };
  const aggiornamenti = [await quiete()];
  for (const tasto of tasti) {
    figlio.stdin.write(tasto === 'Enter' ? '\r' : tasto);
    aggiornamenti.push(await quiete());
  }
  figlio.stdin.end();
  await chiuso;
  return aggiornamenti;
}

// The same keys on the page: the bytes of its writes after starting and
// after each key, each once no write has come for 300 ms.
async function BytesPagina(page) {
  const scritture = () => page.evaluate(() => globalThis.sonda.scritture);
  let viste = 0;
  const quiete = async () => {
    let quante = -1;
    let dal = Date.now();
    for (;;) {
      const tutte = await scritture();
      if (tutte.length !== quante) {
        quante = tutte.length;
        dal = Date.now();
      } else if (quante > viste && Date.now() - dal >= 300) {
        const blocco = Buffer.from(tutte.slice(viste).flat());
        viste = quante;
        return blocco;
      }
      await new Promise((fatto) => setTimeout(fatto, 20));
    }
  };
  const aggiornamenti = [await quiete()];
  for (const tasto of tasti) {
    await page.keyboard.press(tasto);
    aggiornamenti.push(await quiete());
  }
  return aggiornamenti;
}

async function Aggiornamenti(browser) {
  const { contesto, page } = await Apri(browser, {}, 1);
  await Attendi(() => SchermoPagina(page), (s) => Testo(s, 23).includes('Scegli:'), 'the main screen');
  const nativi = await BytesNativi();
  const web = await BytesPagina(page);
  await contesto.close();
  // xterm-256color's smcup, and its sgr0, cnorm and rmcup.
  const presa = Buffer.from('\x1b[?1049h\x1b[22;0;0t');
  const resa = Buffer.from('\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[?1049l\x1b[23;0;0t');
  const nomi = ['start', ...tasti];
  console.log('bytes per update, the page against the native program on xterm-256color (seed 2026):');
  let uguali = true;
  nativi.forEach((nativo, n) => {
    // The native program takes the alternate screen with its first update
    // and gives it back with its last; the page's terminal is its own.
    let atteso = nativo;
    if (n === 0 && atteso.subarray(0, presa.length).equals(presa))
      atteso = atteso.subarray(presa.length);
    if (n === nativi.length - 1 && atteso.subarray(atteso.length - resa.length).equals(resa))
      atteso = atteso.subarray(0, atteso.length - resa.length);
    const stessi = web[n]?.equals(atteso) ?? false;
    uguali &&= stessi;
    console.log(`  ${nomi[n].padEnd(6)} page ${String(web[n]?.length).padStart(5)}, native ${String(nativo.length).padStart(5)}` +
      (stessi ? ' (the same bytes' + (atteso.length === nativo.length ? ')' : ', less taking or giving back the alternate screen)') : ' DIFFERENT'));
  });
  console.log(uguali ? '  every update the same bytes' : '  the updates DIFFER');
}

Dimensioni();
const browser = await ApriChromium();
for (const [cosa, dispositivo, lentezza] of [
  ['headless Chromium, 1024x640', { viewport: { width: 1024, height: 640 } }, 1],
  ['an emulated Pixel 7 upright, the CPU throttled 4x', devices['Pixel 7'], 4],
]) {
  console.log(`${cosa}, load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores:`);
  await PrimoSchermo(browser, dispositivo, lentezza);
  await Battute(browser, dispositivo, lentezza);
}
await Aggiornamenti(browser);
await browser.close();
