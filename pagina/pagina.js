// The page around the program: its WebAssembly, compiled once as soon as
// the page starts and instantiated afresh for each tournament; the 80x27
// screen it hands its cells to (schermo.js), sized to the window and to the
// zoom; the keys the game takes, typed into the field or tapped on the
// buttons of a touch screen, all others left to the browser; its tones;
// what the screen says, for a screen reader and, upright on a phone, in
// large type; and once a tournament is done, its last view kept, with a new
// tournament or the same one again. The program reaches these as
// Module.pagina.
'use strict';
(() => {
  const elemento = (id) => document.getElementById(id);
  // What the page lacks to play, said where the screen would be.
  function Manca(testo) {
    const paragrafo = document.createElement('p');
    paragrafo.className = 'manca';
    paragrafo.setAttribute('role', 'alert');
    paragrafo.textContent = testo;
    elemento('area').before(paragrafo);
  }
  if (typeof WebAssembly !== 'object') {
    Manca('torneo è un programma WebAssembly, e questo browser non ne esegue (o li ha spenti): ' +
      'per giocare serve un browser che li esegua.');
    return;
  }

  // The program, base64 in the page: compiled off the main thread while the
  // page and the screen get ready, once for every tournament.
  const base64 = elemento('programma').textContent;
  const compilato = WebAssembly.compile(Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64) :
    Uint8Array.from(atob(base64), (carattere) => carattere.charCodeAt(0)));

  // The VGA palette, by console colour (blue 1, green 2, red 4, then the
  // bright ones), as the Windows console shows the program: the program's
  // own table, written into the page as it is built (tavolozzaVga); the
  // screen's black and the cursor's bright white.
  const vga = Object.assign([...tavolozzaVga], { sfondo: tavolozzaVga[0], cursore: tavolozzaVga[15] });
  // Fonts of the system with the letters the screen shows; none is
  // fetched. The frame's lines the screen draws itself.
  const caratteri = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace';
  const colonne = 80;
  const righe = 27;

  const avviso = elemento('avviso');
  const area = elemento('area');
  const campo = elemento('campo');
  const pulsanti = elemento('pulsanti');
  const nuovo = elemento('nuovo');
  const ancora = elemento('ancora');
  const etichetta = elemento('etichetta');
  const ultimo = elemento('ultimo');
  const grande = elemento('grande');
  const gira = elemento('gira');
  const tastieraSu = elemento('tastiera');
  const tocco = matchMedia('(any-pointer: coarse)');
  const verticale = matchMedia('(orientation: portrait)');
  area.hidden = false;

  const opzioniSchermo = { colonne, righe, tavolozza: vga, caratteri };
  const schermo = CreaSchermo(elemento('schermo'), opzioniSchermo);
  schermo.tela.id = 'tela';
  let copia = null; // the last tournament's view, made at the first end
  // The screens, for whoever reads them (the browser tests).
  globalThis.torneo = { schermo, copia: null };

  // The font's advance, height and ascent for each pixel of its size.
  const metrica = (() => {
    const contesto = document.createElement('canvas').getContext('2d');
    contesto.font = `100px ${caratteri}`;
    const m = contesto.measureText('W');
    return {
      larghezza: m.width / 100,
      altezza: (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / 100,
      ascesa: m.fontBoundingBoxAscent / 100,
    };
  })();

  // The cells for a room of `larghezza` x `altezza` CSS pixels: whole
  // device pixels each, the font as large as fits them, its baseline.
  function Misure(larghezza, altezza) {
    const rapporto = devicePixelRatio;
    const font = Math.max(4 * rapporto, Math.min(larghezza * rapporto / (colonne * metrica.larghezza),
      altezza * rapporto / (righe * metrica.altezza)));
    const cella = Math.max(1, Math.floor(font * metrica.larghezza));
    const altezzaRiga = Math.max(1, Math.floor(font * metrica.altezza));
    const dimensione = Math.min(cella / metrica.larghezza, altezzaRiga / metrica.altezza);
    return {
      larghezza: cella,
      altezza: altezzaRiga,
      dimensione,
      avanzamento: dimensione * metrica.larghezza,
      base: Math.round((altezzaRiga - dimensione * metrica.altezza) / 2 + dimensione * metrica.ascesa),
      font: dimensione / rapporto, // in CSS pixels
    };
  }

  // The browser's zoom. A desktop browser's window is as wide in screen
  // pixels (outerWidth) at any zoom, and its page narrower by the zoom
  // (innerWidth): a page opened zoomed takes their ratio for its zoom when
  // it is one of the browser's and leaves a screen of a usual pixel ratio.
  // Then a change of devicePixelRatio is one of zoom.
  // The browser may tell the page its window's outer size only after the
  // page's script has run (outerWidth 0 until then): the zoom is taken as
  // none until it does, and the screen fitted again then.
  const vicino = (valore, livelli) => livelli.find((livello) => Math.abs(valore / livello - 1) < 0.025);
  let rapportoDispositivo = null;
  function RapportoDispositivo() {
    if (outerWidth === 0) {
      requestAnimationFrame(RapportoDispositivo);
      return;
    }
    const zoom = vicino(outerWidth / innerWidth, [0.25, 1 / 3, 0.5, 2 / 3, 0.75, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2,
      2.5, 3, 4, 5]);
    const rapporto = zoom && vicino(devicePixelRatio / zoom, [1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.625, 2.75, 3, 3.5, 4]);
    rapportoDispositivo = rapporto ?? devicePixelRatio;
    if (misure)
      Adatta();
  }
  const ingrandimento = () => devicePixelRatio / (rapportoDispositivo ?? devicePixelRatio);

  // Upright on a touch screen, where the screen's letters would be under
  // 14 CSS pixels, the view's lines show large below it.
  const InPiedi = () => tocco.matches && verticale.matches;
  const grandi = 14;
  // Lying on a touch screen the letters stay this large, in CSS pixels, a
  // window too low for them (a soft keyboard up) scrolling.
  const leggibile = 8;

  // The room for the screen, in CSS pixels: the window's, less its margin
  // and what else shows above and below it, and the buttons beside it or
  // below. With the large lines the screen takes the window's width, the
  // lines and buttons below it, the page scrolling.
  function SpazioLibero() {
    const ingombro = (e, lato) => (e.getClientRects().length === 0 ? 0 : e.getBoundingClientRect()[lato] + 8);
    const aLato = getComputedStyle(area).flexDirection === 'row';
    const finestra = document.documentElement;
    const altri = [...document.querySelectorAll('body > p')].reduce((somma, e) => somma + ingombro(e, 'height'), 0);
    return {
      larghezza: finestra.clientWidth - 16 - (aLato ? ingombro(pulsanti, 'width') : 0),
      altezza: document.body.classList.contains('grande') ? Infinity :
        finestra.clientHeight - 16 - altri - (aLato ? 0 : ingombro(pulsanti, 'height')),
    };
  }

  // Fits the screen to its room, times the zoom: larger than the window,
  // the page scrolls. Upright on a phone, the view's lines large below it;
  // lying, a window too low for readable letters is told to close its
  // keyboard.
  let misure = null;
  function Adatta() {
    const volte = ingrandimento();
    if (!InPiedi())
      gira.hidden = true;
    document.body.classList.remove('grande');
    tastieraSu.hidden = true;
    let stanza = SpazioLibero();
    misure = Misure(stanza.larghezza * volte, stanza.altezza * volte);
    if (InPiedi() && misure.font < grandi) {
      document.body.classList.add('grande');
      stanza = SpazioLibero();
      misure = Misure(stanza.larghezza * volte, stanza.altezza);
    } else if (tocco.matches && !InPiedi() && misure.font < leggibile) {
      tastieraSu.hidden = false;
      stanza = SpazioLibero();
      misure = Misure(stanza.larghezza * volte, righe * metrica.altezza * leggibile * volte);
    }
    const larghezza = Lato(colonne * misure.larghezza);
    const altezza = Lato(righe * misure.altezza);
    const lato = { tela: { larghezza: larghezza.pixel, altezza: altezza.pixel } };
    for (const e of [elemento('schermo'), ultimo]) {
      e.style.width = `${larghezza.css}px`;
      e.style.height = `${altezza.css}px`;
    }
    schermo.dimensiona({ ...misure, ...lato });
    copia?.dimensiona({ ...misure, ...lato });
    PosaCampo();
  }

  // The canvas's side for `pixel` device pixels of cells: in CSS pixels,
  // and the device pixels its bitmap has, as many as the box, so that the
  // browser shows it pixel for pixel. A CSS pixel more around the cells,
  // filled by the edge cells' backgrounds, so that where the browser puts
  // the box off whole pixels, or rounds it to whole CSS pixels, no cell is
  // cut or blended with the page. The box a number of CSS pixels that is
  // whole device pixels too, when the pixel ratio has one (8 at 2.625);
  // otherwise as a browser's layout counts, in 64ths of a pixel.
  function Lato(pixel) {
    const rapporto = devicePixelRatio;
    const minimo = pixel + 2 * Math.ceil(rapporto);
    const passo = Array.from({ length: 64 }, (_, n) => n + 1)
      .find((n) => Math.abs(n * rapporto - Math.round(n * rapporto)) < 1e-6);
    if (passo) {
      const css = Math.ceil(minimo / rapporto / passo) * passo;
      return { css, pixel: Math.round(css * rapporto) };
    }
    return { css: Math.ceil((minimo / rapporto) * 64) / 64, pixel: minimo };
  }

  // Opened upright on a phone, where lying, the buttons beside the screen,
  // the letters are a quarter larger or more, the page says once in the
  // browser's session to turn it.
  function Gira() {
    const sdraiato = Misure(innerHeight - 16 - (52 + 8), innerWidth - 16);
    if (!InPiedi() || misure.font >= 12 || sdraiato.font < 1.25 * misure.font)
      return;
    try {
      if (sessionStorage.getItem('torneo.gira') !== null)
        return;
      sessionStorage.setItem('torneo.gira', '1');
    } catch {
      // no storage: said on every page opened upright
    }
    gira.hidden = false;
    Adatta();
  }

  // The field on the cursor's cell; while it has the keys, kept in view.
  function PosaCampo() {
    const cursore = schermo.cursore() ?? { r: 23, c: 72 };
    const rapporto = devicePixelRatio;
    const { sinistra, sopra } = schermo.cella();
    campo.style.left = `${(sinistra + cursore.c * misure.larghezza) / rapporto}px`;
    campo.style.top = `${(sopra + cursore.r * misure.altezza) / rapporto}px`;
    campo.style.width = `${misure.larghezza / rapporto}px`;
    campo.style.height = `${misure.altezza / rapporto}px`;
    if (document.activeElement === campo)
      MostraCampo();
  }
  function MostraCampo() {
    const cella = campo.getBoundingClientRect();
    const finestra = document.documentElement;
    if (cella.left < 0 || cella.top < 0 || cella.right > finestra.clientWidth || cella.bottom > finestra.clientHeight)
      campo.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }
  schermo.dopoIlDisegno(PosaCampo);
  campo.addEventListener('focus', () => {
    schermo.attiva(true);
    MostraCampo();
  });
  campo.addEventListener('blur', () => schermo.attiva(false));

  RapportoDispositivo();
  Adatta();
  Gira();
  tocco.addEventListener('change', Adatta);
  verticale.addEventListener('change', Adatta);
  window.addEventListener('resize', Adatta);
  campo.focus({ preventScroll: true });

  // The run in play: its keys typed, as UTF-8 bytes, until the program
  // takes them, and what ends its wait for them.
  let partita = null;
  const utf8 = new TextEncoder();

  // The tones' audio. A page may play sound once a key has been pressed
  // on it, and some browsers only let it start there, in the key's event.
  // Making the audio takes a while: it is made once the first screen is up
  // and the page idle, so that neither the first screen nor the first key
  // waits for it, and started by the keys.
  let audio = null;
  let premuto = false;
  const preparaAudio = () => {
    audio ??= new AudioContext();
  };
  let primoSchermo = true;
  schermo.dopoIlDisegno(() => {
    if (!primoSchermo)
      return;
    primoSchermo = false;
    if (globalThis.requestIdleCallback)
      requestIdleCallback(preparaAudio, { timeout: 1000 });
    else
      setTimeout(preparaAudio, 100);
  });

  // Keys for the program; once it is done, none.
  function Premi(dati) {
    if (!partita || partita.finita)
      return;
    premuto = true;
    preparaAudio();
    if (audio.state === 'suspended')
      audio.resume();
    for (const byte of utf8.encode(dati))
      partita.tasti.push(byte);
    partita.sveglia?.();
  }

  // The keys the game takes that type no text, as a terminal sends them:
  // Enter, Backspace, Delete, Escape, and Ctrl+U, which empties the line.
  // Every other key is the browser's (reload, find, zoom, copy, Tab to
  // the buttons...), and so is any key with Alt or Meta. Ctrl with Alt and
  // a character is AltGr as some browsers report it, which not every
  // browser types: the character, typed here. Text comes as the field's
  // input, from keys, soft keyboards, compositions and pastes.
  const sequenze = { Enter: '\r', Backspace: '\x7f', Delete: '\x1b[3~', Escape: '\x1b' };
  function Sequenza(evento) {
    if (evento.ctrlKey && evento.altKey && !evento.metaKey && [...evento.key].length === 1)
      return evento.key;
    if (evento.altKey || evento.metaKey)
      return null;
    if (evento.ctrlKey)
      return evento.key.toLowerCase() === 'u' && !evento.shiftKey ? '\x15' : null;
    return sequenze[evento.key] ?? null;
  }
  campo.addEventListener('keydown', (evento) => {
    MostraCampo();
    if (evento.isComposing || evento.keyCode === 229)
      return;
    // Select all: the page's, not the empty field's.
    if ((evento.ctrlKey || evento.metaKey) && !evento.altKey && evento.key.toLowerCase() === 'a')
      campo.blur();
    const dati = Sequenza(evento);
    if (dati !== null) {
      evento.preventDefault();
      Premi(dati);
    }
  });
  function Testo() {
    const testo = campo.value;
    campo.value = '';
    if (testo !== '')
      Premi(testo.replace(/\r?\n/g, '\r'));
  }
  campo.addEventListener('input', (evento) => {
    if (!evento.isComposing)
      Testo();
  });
  campo.addEventListener('compositionend', Testo);
  campo.addEventListener('beforeinput', (evento) => {
    // A soft keyboard's Backspace, on an empty field, as a key.
    if (evento.inputType === 'deleteContentBackward' && campo.value === '') {
      evento.preventDefault();
      Premi('\x7f');
    }
  });

  // A button plays its choice as the digit typed on an empty field and
  // Enter do. Pressing it leaves the focus where it was, so that it raises
  // no soft keyboard.
  for (const pulsante of pulsanti.querySelectorAll('[data-tasto]'))
    pulsante.addEventListener('click', () => Premi(`\x15${pulsante.dataset.tasto}\r`));
  pulsanti.addEventListener('pointerdown', (evento) => {
    if (evento.target.closest('[data-tasto]'))
      evento.preventDefault();
  });

  // While a tournament plays, a click or tap that selects nothing gives
  // the keys back to the game, and so does a character typed elsewhere
  // than on a button or the field.
  window.addEventListener('click', (evento) => {
    if (partita && !partita.finita && !evento.target.closest?.('button') && getSelection().isCollapsed)
      campo.focus();
  });
  window.addEventListener('keydown', (evento) => {
    const altrove = evento.target === document.body || evento.target === document.documentElement;
    if (partita && !partita.finita && altrove && evento.key.length === 1 && !evento.ctrlKey && !evento.altKey &&
        !evento.metaKey)
      campo.focus();
  });

  // What the screen says, for a screen reader: each update's lines added
  // to a log, the polite live region, as one paragraph, so that they are
  // said as one message in the screen's order, and each once even when it
  // says what one before it did. An update with a notice in it goes whole
  // to the alert instead, said at once and in its order, while the notice
  // shows. The log keeps the last updates, to be read again. Updates before
  // the page has loaded wait until the browser has told a screen reader it
  // has, so that "loaded" is not said over them. Upright on a phone the
  // same lines show in large type.
  const registro = elemento('righe');
  const avvisi = elemento('avvisi');
  const paragrafo = (linee) => {
    const p = document.createElement('p');
    p.textContent = linee.join('\n');
    return p;
  };
  let caricata = false;
  const inAttesa = [];
  // Loaded, and past the two frames and half a second in which a browser
  // tells a screen reader so.
  const dopo = (funzione) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(funzione, 500)));
  const Caricata = () => dopo(() => {
    caricata = true;
    for (const linee of inAttesa.splice(0))
      Aggiungi(linee);
  });
  if (document.readyState === 'complete')
    Caricata();
  else
    window.addEventListener('load', Caricata);
  function Aggiungi(linee) {
    if (!caricata) {
      inAttesa.push(linee);
      return;
    }
    registro.append(paragrafo(linee));
    while (registro.childElementCount > 40)
      registro.firstElementChild.remove();
  }
  function Grande(linee, notizie) {
    grande.replaceChildren(...linee.map((linea) => {
      const p = document.createElement('p');
      p.textContent = linea.trim();
      if (notizie.includes(linea))
        p.className = 'notizia';
      return p;
    }));
  }
  // A notice leaves the alert and the large lines once off the screen.
  let notizie = [];
  function NotizieMostrate() {
    if (notizie.length === 0)
      return;
    const testi = Array.from({ length: righe }, (_, r) => schermo.testo(r));
    if (notizie.some((notizia) => testi.some((testo) => testo.includes(notizia.trim()))))
      return;
    notizie = [];
    avvisi.replaceChildren();
    for (const p of grande.querySelectorAll('.notizia'))
      p.remove();
  }

  // The tournament's last view, over the cleared screen, its lines for a
  // screen reader, labelled with its seed, and the buttons for a new
  // tournament and for the same one again.
  function Finita(run) {
    run.finita = true;
    copia ??= CreaSchermo(ultimo, opzioniSchermo);
    globalThis.torneo.copia = copia;
    copia.mostra(run.vista);
    elemento('ultime-righe').textContent = run.linee.join('\n');
    etichetta.textContent = `Ultimo torneo, seme ${run.seme}`;
    ancora.textContent = `Rigioca il seme ${run.seme}`;
    ultimo.hidden = false;
    document.body.classList.add('finito');
    Adatta();
    Aggiungi([`${etichetta.textContent}: resta sullo schermo. ${nuovo.textContent}, o ${ancora.textContent}.`]);
    campo.blur();
  }

  // ?seed=, as the program takes it: its UTF-8 bytes, or null.
  const semeDellaPagina = new URLSearchParams(location.search).get('seed');

  // A tournament: a fresh instance of the program compiled above, given
  // `seme` as its ?seed= (null: none, so a new one).
  function Avvia(seme) {
    const run = { tasti: [], sveglia: null, finita: false, seme: null, vista: null, linee: [] };
    partita = run;
    const attuale = () => partita === run;
    const modulo = {
      pagina: {
        semeDato: seme === null ? null : utf8.encode(seme),

        // The seed played goes into the address, for a reload or to share.
        giocato(numero) {
          run.seme = numero;
          const indirizzo = new URL(location.href);
          if (indirizzo.searchParams.get('seed') === String(numero))
            return;
          indirizzo.searchParams.set('seed', numero);
          history.replaceState(history.state, '', indirizzo);
        },

        // The screen's view, kept as it stood before each update: the
        // last one before the end is the tournament's last view.
        celle(...dati) {
          if (!attuale())
            return;
          run.vista = schermo.copia();
          schermo.celle(...dati);
          NotizieMostrate();
        },

        // Resolves to 1 once keys are there, or to 0 after `millisecondi`
        // (-1: no limit).
        attendi(millisecondi) {
          if (run.tasti.length > 0)
            return Promise.resolve(1);
          return new Promise((risolvi) => {
            const limite = millisecondi >= 0 ? setTimeout(() => {
              run.sveglia = null;
              risolvi(0);
            }, millisecondi) : null;
            run.sveglia = () => {
              run.sveglia = null;
              clearTimeout(limite);
              risolvi(1);
            };
          });
        },

        prendi(quanti) {
          return Uint8Array.from(run.tasti.splice(0, quanti));
        },

        scarta() {
          run.tasti.length = 0;
        },

        // One oscillator per tone; none before a key has been pressed.
        tono(hertz, millisecondi) {
          if (!premuto || !attuale())
            return;
          const oscillatore = audio.createOscillator();
          oscillatore.type = 'square';
          oscillatore.frequency.value = hertz;
          const volume = audio.createGain();
          volume.gain.value = 0.1;
          oscillatore.connect(volume).connect(audio.destination);
          oscillatore.start();
          oscillatore.stop(audio.currentTime + millisecondi / 1000);
        },

        annuncia(testo, dette) {
          if (!attuale())
            return;
          const linee = testo.split('\n').filter((linea) => linea !== '');
          run.linee = linee;
          notizie = dette.split('\n').filter((linea) => linea !== '');
          Grande(linee, notizie);
          if (notizie.length === 0) {
            Aggiungi(linee);
            avvisi.replaceChildren();
          } else {
            avvisi.replaceChildren(paragrafo(linee));
          }
        },

        // The program's message, as it words it.
        avviso(testo) {
          avviso.textContent = testo;
          avviso.hidden = false;
          Adatta();
        },

        // The program is done: the exit screen stays, and the last view over it.
        fine() {
          if (attuale())
            Finita(run);
        },
      },

      // The program compiled above, instantiated with its imports.
      instantiateWasm(importazioni, riuscito) {
        compilato.then((programma) => WebAssembly.instantiate(programma, importazioni))
          .then((istanza) => riuscito(istanza), Fallito);
        return {};
      },
    };
    Torneo(modulo).catch(Fallito);
  }

  // Another tournament in place, by a new instance of the program: no page
  // is loaded, so a page loaded once plays on offline.
  function Ancora(seme) {
    if (partita && !partita.finita)
      return;
    document.body.classList.remove('finito');
    ultimo.hidden = true;
    avviso.hidden = true;
    Adatta();
    campo.focus({ preventScroll: true });
    Avvia(seme);
  }
  nuovo.addEventListener('click', () => Ancora(null));
  ancora.addEventListener('click', () => Ancora(String(partita.seme)));

  function Fallito(errore) {
    area.hidden = true;
    Manca(`torneo non è partito in questo browser: ${errore?.message ?? errore}`);
  }
  Avvia(semeDellaPagina);
})();
