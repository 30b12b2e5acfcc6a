// Lighthouse on the built page, served gzipped from 127.0.0.1 as a static
// host serves it, in Debian's Chromium, with its desktop and its mobile
// presets. Run alone, it checks that accessibility, best practices and SEO
// score 100 on both, and says which audits fall short; the benchmark takes
// the performance scores from it (Punteggi).
// Usage: node faro.mjs
// Environment: TORNEO_PAGINA (the page), CHROMIUM.
import http from 'node:http';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktop from 'lighthouse/core/config/desktop-config.js';
import { pagina } from './schermi.mjs';

export const preset = { desktop, mobile: undefined }; // Lighthouse's own mobile preset is its default

// The page's scores, by preset and category (0 to 100), and the audits
// that count towards a category and fall short of full marks.
export async function Punteggi() {
  const corpo = gzipSync(readFileSync(pagina));
  const server = http.createServer((richiesta, risposta) => {
    const trovata = new URL(richiesta.url, 'http://x').pathname === '/torneo.html';
    risposta.writeHead(trovata ? 200 : 404, {
      'content-type': 'text/html; charset=utf-8', ...(trovata ? { 'content-encoding': 'gzip' } : {}),
    });
    risposta.end(trovata ? corpo : '');
  });
  await new Promise((fatto) => server.listen(0, '127.0.0.1', fatto));
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  const esiti = {};
  try {
    const indirizzo = `http://127.0.0.1:${server.address().port}/torneo.html?seed=2026`;
    for (const [nome, configurazione] of Object.entries(preset)) {
      const { lhr } = await lighthouse(indirizzo, { port: chrome.port, logLevel: 'error' }, configurazione);
      const mancanti = [];
      for (const categoria of Object.values(lhr.categories))
        for (const { id, weight: peso } of categoria.auditRefs) {
          const audit = lhr.audits[id];
          if (peso > 0 && audit.score !== null && audit.score < 1)
            mancanti.push(`${categoria.id}: ${id} ${audit.score} ${audit.displayValue ?? ''}`);
        }
      esiti[nome] = {
        punti: Object.fromEntries(Object.entries(lhr.categories).map(([id, c]) => [id,
          c.score === null ? null : Math.round(c.score * 100)])),
        mancanti,
        errori: lhr.runtimeError ? [lhr.runtimeError.message] : [],
      };
    }
  } finally {
    await chrome.kill();
    server.close();
  }
  return esiti;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const esiti = await Punteggi();
  let fallite = 0;
  for (const [nome, { punti, mancanti, errori }] of Object.entries(esiti)) {
    const difetti = ['accessibility', 'best-practices', 'seo'].filter((categoria) => punti[categoria] !== 100);
    const cosa = `Lighthouse ${nome}: accessibility, best practices and SEO 100`;
    if (difetti.length === 0 && errori.length === 0) {
      console.log(`ok: ${cosa} (performance ${punti.performance})`);
    } else {
      ++fallite;
      console.log(`FAILED: ${cosa}: ${JSON.stringify(punti)}\n${[...errori, ...mancanti].join('\n')}\n`);
    }
  }
  console.log(`${Object.keys(esiti).length - fallite} passed, ${fallite} failed`);
  process.exitCode = fallite === 0 ? 0 : 1;
}
