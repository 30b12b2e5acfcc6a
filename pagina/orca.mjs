// Orca, Debian's screen reader, reads a whole game on the page (the notice
// of a stage refused, then 1, 2, 3 and 0) in Chromium with its renderer's
// accessibility on, on an X server of its own (Xvfb), on the private D-Bus
// session this runs in and the accessibility bus that starts on it. Orca's
// speech goes into a log (voce_orca.py). Each update must be one message,
// its lines the program's plain lines in their order, nothing said over it;
// the notice said once; at the end, that the last view stays, and how to
// play on.
// Usage: dbus-run-session -- node orca.mjs
// Environment: TORNEO_PAGINA (the page), TORNEO_BINARY (the native program),
// CHROMIUM; ORCA_DEBUG=1 keeps Orca's debug log beside its speech.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ApriChromium, Attendi, Indirizzo, SchermoPagina, Testo, nativo } from './schermi.mjs';

const inizio = Date.now();
const seme = 2026;
const attesa = 60000; // Orca on a loaded machine is slow, not wrong
const qui = path.dirname(fileURLToPath(import.meta.url));
if (!process.env.DBUS_SESSION_BUS_ADDRESS)
  throw new Error('no D-Bus session: run as dbus-run-session -- node orca.mjs');

const cartella = mkdtempSync(path.join(tmpdir(), 'torneo-orca-'));
const voce = path.join(cartella, 'voce.log');
const processi = [];

// Orca's speech, one utterance a line: { interrompe, testo }, the text's
// lines each trimmed and its blanks squeezed, as Chromium gives them.
const pulita = (testo) => testo.split('\n').map((linea) => linea.replace(/\s+/g, ' ').trim()).join('\n');
const Detto = () => (existsSync(voce) ? readFileSync(voce, 'utf8') : '').split('\n').filter((linea) => linea !== '')
  .map((linea) => linea.split('\t'))
  .filter(([, cosa]) => cosa === 'parla')
  .map(([, , interrompe, testo]) => ({
    interrompe: interrompe === '1',
    testo: pulita(testo.replace(/\\(.)/g, (_, c) => (c === 'n' ? '\n' : c))),
  }));

// A program of this test's, ended with it.
function Avvia(comando, argomenti, opzioni) {
  const figlio = spawn(comando, argomenti, opzioni);
  processi.push(figlio);
  return figlio;
}

// Xvfb on the first free display, which it says on the pipe it is given.
async function ServerX() {
  const server = Avvia('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errori = '';
  server.stderr.on('data', (dati) => {
    errori += dati;
  });
  return new Promise((fatto, fallito) => {
    let numero = '';
    server.stdio[3].on('data', (dati) => {
      numero += dati;
      if (numero.includes('\n'))
        fatto(`:${numero.trim()}`);
    });
    server.on('exit', (stato) => fallito(new Error(`Xvfb ended (${stato}): ${errori}`)));
  });
}

// The program's plain lines for the same keys, in updates: each ends with
// its prompt; the exit screen has none.
function Aggiornamenti(tasti) {
  const linee = execFileSync(nativo, ['--seed', String(seme)], { input: `${tasti.join('\n')}\n`, encoding: 'utf8' })
    .split('\n').filter((linea) => linea !== '');
  const aggiornamenti = [[]];
  for (const linea of linee) {
    aggiornamenti.at(-1).push(linea);
    if (linea.includes('Scegli:'))
      aggiornamenti.push([]);
  }
  return aggiornamenti.filter((linee) => linee.length > 0).map((linee) => pulita(linee.join('\n')));
}

let browser = null;
try {
  const display = await ServerX();
  // Orca with its settings in a home of its own: speech to the log, no
  // braille.
  const casa = path.join(cartella, 'casa');
  mkdirSync(path.join(casa, '.local', 'share', 'orca'), { recursive: true });
  writeFileSync(path.join(casa, '.local', 'share', 'orca', 'user-settings.conf'), JSON.stringify({
    general: { speechServerFactory: 'voce_orca', speechServerInfo: null, enableSpeech: true, enableBraille: false },
    pronunciations: {},
    keybindings: {},
    profiles: { default: { profile: ['Default', 'default'], pronunciations: {}, keybindings: {} } },
  }));
  const runtime = path.join(cartella, 'run');
  mkdirSync(runtime, { mode: 0o700 });
  const proprie = {
    HOME: casa, DISPLAY: display, XDG_RUNTIME_DIR: runtime,
    XDG_CONFIG_HOME: path.join(casa, '.config'), XDG_DATA_HOME: path.join(casa, '.local', 'share'),
    XDG_CACHE_HOME: path.join(casa, '.cache'),
  };
  const ambiente = { ...process.env, ...proprie, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8' };
  // The accessibility bus that the session bus starts for Orca gets these
  // too: it makes its socket in the runtime directory, which would
  // otherwise be the user's own (or ~/.cache), where another test run or
  // the user's desktop has its bus.
  execFileSync('dbus-update-activation-environment',
    Object.entries(proprie).map(([nome, valore]) => `${nome}=${valore}`));
  const debug = process.env.ORCA_DEBUG ? ['--debug-file', path.join(cartella, 'orca.debug')] : [];
  // Orca will not start beside another Orca of the same user anywhere on
  // the machine (it looks for one by name among all processes): in a
  // process namespace of its own it sees only itself, whatever else runs.
  const [comando, ...argomenti] = [...(process.getuid?.() === 0 ? ['unshare', '--pid', '--fork', '--kill-child', '--mount-proc'] : []),
    'orca', ...debug];
  const orca = Avvia(comando, argomenti, {
    env: { ...ambiente, PYTHONPATH: qui, TORNEO_VOCE: voce },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let erroriOrca = '';
  for (const flusso of [orca.stdout, orca.stderr])
    flusso.on('data', (dati) => {
      erroriOrca += dati;
    });
  const acceso = await Attendi(Detto, (d) => d.length > 0 || orca.exitCode !== null, 'Orca to start', attesa,
    (d) => JSON.stringify(d));
  if (acceso.length === 0)
    throw new Error(`Orca ended: ${erroriOrca}`);

  browser = await ApriChromium({
    visibile: true,
    ambiente,
    // Chromium speaks Italian as the page does, so that it offers no
    // translation.
    argomenti: ['--force-renderer-accessibility', '--lang=it'],
  });
  const page = await browser.newPage();
  const tasti = ['2', '1', '2', '3', '0'];
  const attesi = Aggiornamenti(tasti);
  const avviso = attesi.find((testo) => testo.includes('PRIMA occorre'));
  // What Orca said of the game, from the main screen on.
  const delGioco = (d) => {
    const primo = d.findIndex((u) => u.testo === attesi[0]);
    return primo < 0 ? [] : d.slice(primo);
  };
  const mostra = (d) => d.map((u) => `${u.interrompe ? '!' : ' '} ${u.testo.replaceAll('\n', ' | ')}`).join('\n');
  await page.goto(Indirizzo(`?seed=${seme}`));
  await Attendi(Detto, (d) => delGioco(d).length === 1, 'Orca saying the main screen', attesa, mostra);
  for (const [n, tasto] of tasti.entries()) {
    await page.keyboard.press(tasto);
    await page.keyboard.press('Enter');
    await Attendi(Detto, (d) => delGioco(d).length === n + 2, `Orca saying what ${tasto} shows`, attesa, mostra);
    if (attesi[n + 1] === avviso)
      await Attendi(() => SchermoPagina(page), (s) => !Testo(s, 21).includes('PRIMA') && s.cursore !== null,
        'the notice gone', attesa);
  }
  // The line said of the tournament kept on the screen, which comes after
  // the exit screen's, however late; then a moment for anything said late
  // over what went before: a second with nothing new.
  const atteso = [...attesi, `Ultimo torneo, seme ${seme}: resta sullo schermo. Nuovo torneo, o Rigioca il seme ${seme}.`];
  await Attendi(Detto, (d) => delGioco(d).length >= atteso.length, 'Orca saying the tournament kept', attesa, mostra);
  let quanti = -1;
  await Attendi(async () => {
    const d = Detto();
    const fermo = d.length === quanti;
    quanti = d.length;
    await new Promise((fatto) => setTimeout(fatto, 1000));
    return fermo;
  }, (fermo) => fermo, 'Orca to fall silent', attesa, () => mostra(Detto()));

  const detto = delGioco(Detto());
  const difetti = [];
  if (JSON.stringify(detto.map((u) => u.testo)) !== JSON.stringify(atteso))
    difetti.push(`said, from the main screen on:\n${mostra(detto)}\n\nthe updates' plain lines:\n` +
      `${atteso.map((testo) => testo.replaceAll('\n', ' | ')).join('\n')}`);
  if (Detto().filter((u) => u.testo.includes('PRIMA occorre')).length !== 1)
    difetti.push(`the notice not said once:\n${mostra(Detto())}`);
  if (difetti.length > 0)
    throw new Error(difetti.join('\n\n'));
  console.log(`ok (${((Date.now() - inizio) / 1000).toFixed(1)} s): Orca reads a whole game, each update once, ` +
    'as one message in the screen\'s order')
} catch (errore) {
  console.log(`FAILED: Orca reads a whole game\n${errore.message}`);
  if (process.env.ORCA_DEBUG)
    console.log(`Orca's debug log: ${path.join(cartella, 'orca.debug')}`);
  process.exitCode = 1;
} finally {
  await browser?.close();
  for (const figlio of processi.reverse())
    if (figlio.exitCode === null && figlio.signalCode === null)
      figlio.kill();
  if (!process.env.ORCA_DEBUG)
    rmSync(cartella, { recursive: true, force: true });
}
