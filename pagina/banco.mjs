// The page's size and speed: its size gzipped and of what; the time from
// the page starting to load to the first screen, median of loads in headless
// Chromium, each in a fresh browser context, and where that time goes; from a key to the field showing it;
// the bytes of each screen update against the native program's on an
// xterm-256color pseudo-terminal (util-linux script), for the same seed.
// Usage: node banco.mjs [native program]
// Environment: TORNEO_PAGINA (the page), TORNEO_BINARY (the native program).
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { gzipSync } from 'node:zlib';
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
  const programma = /data:application\/octet-stream;base64,[A-Za-z0-9+/=]+/.exec(testo)?.[0] ?? '';
  const inizioXterm = testo.indexOf('var Terminal = (() => {');
  const fineXterm = testo.indexOf('</script>', inizioXterm);
  const xterm = inizioXterm < 0 ? '' : testo.slice(inizioXterm, fineXterm);
  const resto = testo.replace(programma, '').replace(xterm, '');
  const gz = (parte) => gzipSync(parte, { level: 9 }).length;
  console.log(`page: ${kB(Buffer.byteLength(testo))}, gzipped ${kB(gz(testo))} (goal: at most 250 kB)`);
  console.log(`  the program, WebAssembly in base64: ${kB(programma.length)}, gzipped ${kB(gz(programma))}`);
  console.log(`  xterm.js: ${kB(xterm.length)}, gzipped ${kB(gz(xterm))}`);
  console.log(`  the rest (the program's JavaScript, styles, the page): ${kB(Buffer.byteLength(resto))}, gzipped ${kB(gz(resto))}`);
}

// Records, in the page, when each step of the start is reached, the bytes
// of every write to the terminal, and when a key was pressed and shown.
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
        visto(nuovo);
        valore = nuovo;
      },
    });
  };
  intercetta('Terminal', (classe) => {
    segna('xterm');
    const scrivi = classe.prototype.write;
    classe.prototype.write = function (dati, fatto) {
      segna('scrittura');
      sonda.scritture.push(Array.from(dati));
      this.onWriteParsed(() => segna('analisi'));
      return scrivi.call(this, dati, fatto);
    };
  });
  intercetta('Module', () => segna('pagina'));
  const istanzia = WebAssembly.instantiate;
  WebAssembly.instantiate = function (...argomenti) {
    segna('compilazione');
    return istanzia.apply(this, argomenti).then((esito) => {
      segna('istanza');
      return esito;
    });
  };
  addEventListener('keydown', (evento) => sonda.battute.push({ tasto: evento.timeStamp }), true);
  new MutationObserver(() => {
    const righe = document.querySelector('.xterm-rows');
    if (!righe)
      return;
    if (righe.textContent.includes('Scegli:'))
      segna('schermo');
    const battuta = sonda.battute.at(-1);
    if (battuta && battuta.campo === undefined && righe.children[23].textContent.slice(72, 78) === sonda.campoAtteso)
      battuta.campo = performance.now();
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// The steps of the start, in order, and what happens in each.
const passi = [
  ['documento', 'navigation, until the page\'s document exists'],
  ['xterm', 'reading the page up to xterm.js, and running it'],
  ['pagina', 'the page\'s script: the terminal made, opened, fitted'],
  ['compilazione', 'the program\'s JavaScript run, its WebAssembly fetched from its data: URL, the first frame'],
  ['istanza', 'WebAssembly compiled and instantiated'],
  ['scrittura', 'the program started, until its first update'],
  ['analisi', 'xterm.js parsing the update'],
  ['schermo', 'xterm.js drawing it (its first render measures each glyph)'],
];

async function PrimoSchermo() {
  const durate = Object.fromEntries(passi.map(([nome]) => [nome, []]));
  const totali = [];
  const browser = await ApriChromium();
  for (let n = 0; n < caricamenti; ++n) {
    const contesto = await browser.newContext();
    const page = await contesto.newPage();
    await page.addInitScript(Sonda);
    await page.goto(Indirizzo(`?seed=${seme}`));
    const tempi = await Attendi(() => page.evaluate(() => globalThis.sonda.tempi), (t) => t.schermo !== undefined,
      'the first screen');
    let prima = 0;
    for (const [nome] of passi) {
      durate[nome].push(tempi[nome] - prima);
      prima = tempi[nome];
    }
    totali.push(tempi.schermo);
    await contesto.close();
  }
  await browser.close();
  console.log(`first screen: ${ms(mediana(totali))} median of ${caricamenti} loads in headless Chromium, each in a fresh context ` +
    `(${ms(Math.min(...totali))} to ${ms(Math.max(...totali))}; goal: within 300 ms), ` +
    `load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`);
  const mediane = passi.map(([nome, cosa]) => [mediana(durate[nome]), cosa]);
  for (const [durata, cosa] of mediane)
    console.log(`  ${ms(durata).padStart(9)}  ${cosa}`);
  const [piuLunga, cosa] = mediane.reduce((a, b) => (b[0] > a[0] ? b : a));
  console.log(`  the longest step: ${cosa} (${ms(piuLunga)})`);
}

// A key typed at the prompt until the field shows it, in the page: from
// the key's event to the field's row changed in the page.
async function Battute(page) {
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
  console.log(`a key to the field showing it: ${ms(mediana(latenze))} median of ${battute}, at most ` +
    `${ms(Math.max(...latenze))} (goal: within a frame, 16 ms)`);
}

// The native program on an xterm-256color pseudo-terminal: the bytes it
// sends after starting and after each key, each once nothing more has come
// for 300 ms.
async function BytesNativi() {
  const figlio = spawn('script', ['-qfec', `${nativo} --seed ${seme}`, '/dev/null'], {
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

async function Aggiornamenti(page) {
  const nativi = await BytesNativi();
  const web = await BytesPagina(page);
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

// A fresh page with the probe, once its main screen shows, for `corpo`.
async function SullaPagina(browser, corpo) {
  const page = await browser.newPage();
  await page.addInitScript(Sonda);
  await page.goto(Indirizzo(`?seed=${seme}`));
  await Attendi(() => SchermoPagina(page), (s) => Testo(s, 23).includes('Scegli:'), 'the main screen');
  await corpo(page);
  await page.close();
}

Dimensioni();
await PrimoSchermo();
const browser = await ApriChromium();
await SullaPagina(browser, Battute);
await SullaPagina(browser, Aggiornamenti);
await browser.close();
