// A Chromium screenshot of the page for the README: the group round of seed
// 2026, as docs/screenshot.svg shows it in a terminal.
// Usage: node schermata.mjs FILE.png
import { ApriChromium, Attendi, Indirizzo, SchermoPagina, Testo } from './schermi.mjs';

const browser = await ApriChromium();
const page = await browser.newPage({ viewport: { width: 1000, height: 600 } });
await page.goto(Indirizzo('?seed=2026'));
const leggi = () => SchermoPagina(page);
await Attendi(leggi, (s) => Testo(s, 23).includes('Scegli:'), 'the main screen');
await page.keyboard.type('1');
await page.keyboard.press('Enter');
await Attendi(leggi, (s) => Testo(s, 19).includes('vanno in SEMIFINALE') && s.cursore?.c === 72, 'the group round');
await page.locator('#schermo').screenshot({ path: process.argv[2] });
await browser.close();
