// Writes the page, one file: pagina.html with the program's WebAssembly in
// base64, its JavaScript, the screen's and the page's scripts, the
// program's palette and the project's icon written into it.
// Usage: node assembla.mjs PAGE.html TEMPLATE.html TORNEO.js TORNEO.wasm SCHERMO.js PAGINA.js ICON.svg PALETTE.h
import { readFileSync, writeFileSync } from 'node:fs';
import { PerConsole, TavolozzaVga } from './tavolozza.mjs';

const [destinazione, modello, programmaJs, programmaWasm, schermoJs, paginaJs, icona, tavolozza] =
  process.argv.slice(2);
const testo = (file) => readFileSync(file, 'utf8');

// The icon as a data: URL: its XML declaration and comments left out,
// blanks squeezed, the characters an address cannot hold escaped.
const svg = testo(icona).replace(/<\?xml[^>]*>/g, '').replace(/<!--[\s\S]*?-->/g, '').replace(/\s+/g, ' ').trim()
  .replace(/[%#<>]/g, encodeURIComponent).replaceAll('"', "'");

const parti = {
  ICONA: svg,
  PROGRAMMA: readFileSync(programmaWasm).toString('base64'),
  SCHERMO_JS: testo(schermoJs),
  TORNEO_JS: testo(programmaJs),
  PAGINA_JS: testo(paginaJs),
  TAVOLOZZA: JSON.stringify(PerConsole(TavolozzaVga(tavolozza))),
};
for (const [nome, parte] of Object.entries(parti))
  if (/<\/script/i.test(parte))
    throw new Error(`${nome} would end the page's <script> early`);

const pagina = testo(modello).replace(/@([A-Z_]+)@/g, (segnaposto, nome) => {
  if (!(nome in parti))
    throw new Error(`the page has no part ${segnaposto}`);
  return parti[nome];
});
writeFileSync(destinazione, pagina);
