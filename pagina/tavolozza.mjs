// The VGA palette as the program has it, read from its C++ table
// (terminale/tavolozza.h) whenever something drawn in it is built: the
// web page's screen, the README's picture.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const tabella = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../terminale/tavolozza.h');

// The sixteen colours by ANSI number (red 1, green 2, blue 4, bright 8),
// as '#rrggbb'. A table that is not sixteen 0xRRGGBB values stops the build.
export function TavolozzaVga(file = tabella) {
  const testo = readFileSync(file, 'utf8');
  const corpo = /\btavolozzaVga\[16\]\s*=\s*\{([^}]*)\};/.exec(testo)?.[1];
  const valori = corpo?.split(',').map((v) => v.trim());
  if (!valori || valori.length !== 16 || !valori.every((v) => /^0x[0-9A-Fa-f]{6}$/.test(v)))
    throw new Error(`${file}: no table tavolozzaVga[16] of sixteen 0xRRGGBB values`);
  return valori.map((v) => `#${v.slice(2).toLowerCase()}`);
}

// The same by console colour, as the screen's cells carry them: blue 1,
// green 2, red 4, bright 8.
export function PerConsole(perAnsi) {
  return perAnsi.map((_, c) => perAnsi[((c & 1) << 2) | (c & 2) | ((c & 4) >> 2) | (c & 8)]);
}
