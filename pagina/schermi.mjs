// What the page and a terminal show, cell by cell (glyph, colour indices),
// for the tests and the benchmark: the built page in Chromium, the native
// program in tmux at 80x27.
import { chromium } from 'playwright-core';
import { LeggiCattura } from './cattura.mjs';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const radice = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const pagina = process.env.TORNEO_PAGINA ?? path.join(radice, 'build/web/torneo.html');
export const nativo = process.env.TORNEO_BINARY ?? path.join(radice, 'build/default/torneo');

// The page opened from the disk, with `query` (say "?seed=7").
export function Indirizzo(query = '') {
  return pathToFileURL(pagina).href + query;
}

// Debian's Chromium, headless, with nothing of its own going to the network;
// with `argomenti` more; as a persistent context on the profile in the
// folder `profilo`; `visibile`, headed, with the environment `ambiente`.
export function ApriChromium({ argomenti = [], profilo = null, visibile = false, ambiente = process.env } = {}) {
  const opzioni = {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: !visibile,
    env: ambiente,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', ...argomenti],
  };
  return profilo ? chromium.launchPersistentContext(profilo, { ...opzioni, viewport: null }) : chromium.launch(opzioni);
}

// Waits until `condizione` holds of what `leggi` returns, reading again every
// 20 ms; after `limite` ms fails with what it read last, a screen unless
// `disegna` shows it otherwise.
export async function Attendi(leggi, condizione, cosa, limite = 15000, disegna = (s) => `the screen:\n${Disegno(s)}`) {
  const scadenza = Date.now() + limite;
  for (;;) {
    const schermo = await leggi();
    if (condizione(schermo))
      return schermo;
    if (Date.now() > scadenza)
      throw new Error(`waited in vain for ${cosa}; ${disegna(schermo)}`);
    await new Promise((fatto) => setTimeout(fatto, 20));
  }
}

// A screen: `celle` rows of { glifo, primoPiano, sfondo } (colour indices,
// -1 the terminal's own, null unknown) and `cursore` { r, c }, or
// null when hidden.
export function Testo(schermo, r, da = 0, quanti = 80) {
  return (schermo.celle[r] ?? []).slice(da, da + quanti).map((cella) => cella.glifo).join('');
}

export function Disegno(schermo) {
  const cursore = schermo.cursore ? `${schermo.cursore.r}, ${schermo.cursore.c}` : 'hidden';
  return `cursor at ${cursore}\n` + schermo.celle.map((_, r) => `[${Testo(schermo, r)}]`).join('\n');
}

// What the page's terminal shows, read in the page in one call: each cell's
// glyph and colour indices, and the cursor.
export function SchermoPagina(page) {
  return page.evaluate(() => globalThis.torneo?.schermo.leggi() ?? { celle: [], cursore: null });
}

// The native program (or any command) in tmux at 80x27.
export class Tmux {
  constructor(comando) {
    this.cartella = mkdtempSync(path.join(tmpdir(), 'torneo-web-'));
    this.socket = path.join(this.cartella, 'tmux');
    this.tmux('-f', '/dev/null', 'new-session', '-d', '-s', 'prova', '-x', '80', '-y', '27',
      `LANG=C.UTF-8 LC_ALL=C.UTF-8 ${comando}; exec sleep 600`);
  }

  tmux(...argomenti) {
    return execFileSync('tmux', ['-u', '-S', this.socket, ...argomenti], { encoding: 'utf8' });
  }

  scrivi(testo) {
    this.tmux('send-keys', '-t', 'prova', '-l', testo);
  }

  tasto(nome) {
    this.tmux('send-keys', '-t', 'prova', nome);
  }

  leggi() {
    const [rg, col, visibile] = this.tmux('display', '-p', '-t', 'prova',
      '#{cursor_y} #{cursor_x} #{cursor_flag}').trim().split(' ').map(Number);
    const testo = this.tmux('capture-pane', '-p', '-e', '-N', '-t', 'prova');
    // The blank cells tmux left out at the end of a row: of unknown colours.
    const celle = LeggiCattura(testo).map(({ celle: fila }) => [...fila,
      ...Array.from({ length: Math.max(80 - fila.length, 0) }, () => ({ glifo: ' ', primoPiano: null, sfondo: null }))]);
    return { celle, cursore: visibile ? { r: rg, c: col } : null };
  }

  chiudi() {
    try {
      this.tmux('kill-server');
    } catch {
      // already gone
    }
    rmSync(this.cartella, { recursive: true, force: true });
  }
}

// Where `trovato` differs from `atteso`, at most `quante` cells: glyphs,
// backgrounds, and foregrounds of what is not blank (a blank shows only its
// background); the cursor.
export function Differenze(trovato, atteso, quante = 10) {
  const differenze = [];
  for (let r = 0; r < 27; ++r)
    for (let c = 0; c < 80; ++c) {
      const t = trovato.celle[r]?.[c];
      const a = atteso.celle[r][c];
      const uguali = t && t.glifo === a.glifo && (a.sfondo === null || t.sfondo === a.sfondo) &&
        (a.glifo === ' ' || a.primoPiano === null || t.primoPiano === a.primoPiano);
      if (!uguali)
        differenze.push(`row ${r}, column ${c}: ${JSON.stringify(t)}, expected ${JSON.stringify(a)}`);
    }
  const cursore = (s) => (s.cursore ? `${s.cursore.r}, ${s.cursore.c}` : 'hidden');
  if (cursore(trovato) !== cursore(atteso))
    differenze.push(`cursor at ${cursore(trovato)}, expected ${cursore(atteso)}`);
  return differenze.slice(0, quante);
}

// A PNG (a screenshot) as { larghezza, altezza, pixel(x, y) } with pixel
// giving 'r,g,b'. Only what Chromium writes: 8 bits a channel, RGB or RGBA,
// not interlaced.
export function LeggiPng(dati) {
  const larghezza = dati.readUInt32BE(16);
  const altezza = dati.readUInt32BE(20);
  const canali = { 2: 3, 6: 4 }[dati[25]];
  if (dati[24] !== 8 || !canali || dati[28] !== 0)
    throw new Error(`a PNG of bit depth ${dati[24]}, colour type ${dati[25]}, interlace ${dati[28]}`);
  const idat = [];
  for (let i = 8; i < dati.length;) {
    const lunghezza = dati.readUInt32BE(i);
    if (dati.toString('latin1', i + 4, i + 8) === 'IDAT')
      idat.push(dati.subarray(i + 8, i + 8 + lunghezza));
    i += 12 + lunghezza;
  }
  const grezzi = inflateSync(Buffer.concat(idat));
  const passo = larghezza * canali;
  const pixel = Buffer.alloc(altezza * passo);
  // Each row's filter undone against the row before it.
  for (let y = 0; y < altezza; ++y) {
    const filtro = grezzi[y * (passo + 1)];
    for (let x = 0; x < passo; ++x) {
      const valore = grezzi[y * (passo + 1) + 1 + x];
      const a = x >= canali ? pixel[y * passo + x - canali] : 0;
      const b = y > 0 ? pixel[(y - 1) * passo + x] : 0;
      const c = x >= canali && y > 0 ? pixel[(y - 1) * passo + x - canali] : 0;
      const paeth = () => {
        const p = a + b - c;
        const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      };
      const predetto = [0, a, b, (a + b) >> 1, filtro === 4 ? paeth() : 0][filtro];
      pixel[y * passo + x] = (valore + predetto) & 0xff;
    }
  }
  return {
    larghezza,
    altezza,
    pixel: (x, y) => {
      const i = y * passo + x * canali;
      return `${pixel[i]},${pixel[i + 1]},${pixel[i + 2]}`;
    },
  };
}
