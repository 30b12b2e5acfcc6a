// A terminal's screen captured by tmux with its colours (capture-pane -e,
// on standard input) as an SVG picture, on standard output: a cell per
// character in the program's palette, the terminal's own colours a light
// grey on near black. tools/screenshot draws the README's picture with it.
// Usage: tmux capture-pane -p -e -N | node schermata_svg.mjs > screenshot.svg
import { readFileSync } from 'node:fs';
import { LeggiCattura } from './cattura.mjs';
import { TavolozzaVga } from './tavolozza.mjs';

const tavolozza = TavolozzaVga();
const [propriDavanti, propriDietro] = ['#d0d0d0', '#101010'];
const [larghezza, altezza] = [9.6, 19];
const [colonne, righe] = [80, 27];

const testo = (valore) => valore.replace(/[&<>]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;' })[c]);

// Each row's cells, the blanks tmux left out at its end in the colours in
// force there.
const schermo = LeggiCattura(readFileSync(0, 'utf8'), righe).map(({ celle, colori }) => [...celle,
  ...Array.from({ length: Math.max(colonne - celle.length, 0) }, () => ({ glifo: ' ', primoPiano: -1,
    sfondo: colori.sfondo }))].slice(0, colonne));

const svg = [
  `<svg xmlns="http://www.w3.org/2000/svg" width="${(colonne * larghezza).toFixed(0)}" ` +
    `height="${righe * altezza}" font-family="DejaVu Sans Mono, Consolas, monospace" font-size="16">`,
  `<rect width="100%" height="100%" fill="${propriDietro}"/>`,
];
schermo.forEach((fila, y) => {
  // Runs of one background, each a rectangle; the terminal's own is the page's.
  for (let x = 0; x < fila.length;) {
    let fine = x;
    while (fine < fila.length && fila[fine].sfondo === fila[x].sfondo)
      ++fine;
    if (fila[x].sfondo >= 0)
      svg.push(`<rect x="${(x * larghezza).toFixed(1)}" y="${y * altezza}" width="${((fine - x) * larghezza).toFixed(1)}" ` +
        `height="${altezza}" fill="${tavolozza[fila[x].sfondo]}"/>`);
    x = fine;
  }
  fila.forEach(({ glifo, primoPiano }, x) => {
    if (glifo !== ' ')
      svg.push(`<text x="${(x * larghezza + larghezza / 2).toFixed(1)}" y="${y * altezza + 14}" ` +
        `text-anchor="middle" fill="${primoPiano >= 0 ? tavolozza[primoPiano] : propriDavanti}">${testo(glifo)}</text>`);
  });
});
svg.push('</svg>');
process.stdout.write(svg.join('\n') + '\n');
