// The page around the program: its WebAssembly, compiled as soon as the
// page starts; the 80x27 terminal it draws into (terminale.js), sized to
// the window and to the zoom; the keys typed into the field, or tapped on
// the buttons of a touch screen, until it takes them; its tones; what the
// screen says, for a screen reader and, upright on a phone, in large type;
// and a new tournament once it is done. The program reaches these as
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
  // page and the terminal get ready.
  const base64 = elemento('programma').textContent;
  const compilato = WebAssembly.compile(Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64) :
    Uint8Array.from(atob(base64), (carattere) => carattere.charCodeAt(0)));

  // The VGA palette, the Windows console's 16 colours, in a terminal's
  // order: black, red, green, yellow, blue, magenta, cyan, white, then the
  // bright ones; the terminal's own colours and its cursor.
  const vga = Object.assign(['#000000', '#aa0000', '#00aa00', '#aa5500', '#0000aa', '#aa00aa', '#00aaaa', '#aaaaaa',
    '#555555', '#ff5555', '#55ff55', '#ffff55', '#5555ff', '#ff55ff', '#55ffff', '#ffffff'],
  { primoPiano: '#aaaaaa', sfondo: '#000000', cursore: '#ffffff' });
  // Fonts of the system with the letters the screen shows; none is
  // fetched. The frame's lines the terminal draws itself.
  const caratteri = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace';
  const colonne = 80;
  const righe = 27;

  const avviso = elemento('avviso');
  const area = elemento('area');
  const gioco = elemento('gioco');
  const schermo = elemento('schermo');
  const tela = elemento('tela');
  const campo = elemento('campo');
  const pulsanti = elemento('pulsanti');
  const nuovo = elemento('nuovo');
  const grande = elemento('grande');
  const gira = elemento('gira');
  const tocco = matchMedia('(any-pointer: coarse)');
  const verticale = matchMedia('(orientation: portrait)');
  // A pointer as fine as a mouse's goes with a keyboard; a phone has none.
  const tastiera = matchMedia('(any-pointer: fine)');
  area.hidden = false;

  const terminale = CreaTerminale(tela, { colonne, righe, tavolozza: vga, caratteri });
  // The terminal, for whoever reads the screen (the browser tests).
  globalThis.torneo = { terminale };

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
    const riga = Math.max(1, Math.floor(font * metrica.altezza));
    const dimensione = Math.min(cella / metrica.larghezza, riga / metrica.altezza);
    return {
      larghezza: cella,
      altezza: riga,
      dimensione,
      avanzamento: dimensione * metrica.larghezza,
      base: Math.round((riga - dimensione * metrica.altezza) / 2 + dimensione * metrica.ascesa),
      font: dimensione / rapporto, // in CSS pixels
    };
  }

  // The browser's zoom. A desktop browser's window is as wide in screen
  // pixels (outerWidth) at any zoom, and its page narrower by the zoom
  // (innerWidth): a page opened zoomed takes their ratio for its zoom when
  // it is one of the browser's and leaves a screen of a usual pixel ratio.
  // Then a change of devicePixelRatio is one of zoom.
  const vicino = (valore, livelli) => livelli.find((livello) => Math.abs(valore / livello - 1) < 0.025);
  const rapportoSchermo = (() => {
    const zoom = vicino(outerWidth / innerWidth, [0.25, 1 / 3, 0.5, 2 / 3, 0.75, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2,
      2.5, 3, 4, 5]);
    const rapporto = zoom && vicino(devicePixelRatio / zoom, [1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.625, 2.75, 3, 3.5, 4]);
    return rapporto ?? devicePixelRatio;
  })();
  const ingrandimento = () => devicePixelRatio / rapportoSchermo;

  // The room for the screen, in CSS pixels: the window's, less its margin
  // and what else shows, the buttons beside it or below, and room for the
  // large lines.
  function SpazioLibero() {
    const ingombro = (e, lato) => (e.getClientRects().length === 0 ? 0 : e.getBoundingClientRect()[lato] + 8);
    const aLato = getComputedStyle(area).flexDirection === 'row';
    const finestra = document.documentElement;
    const altri = [...document.querySelectorAll('body > p')].reduce((somma, e) => somma + ingombro(e, 'height'), 0);
    return {
      larghezza: finestra.clientWidth - 16 - (aLato ? ingombro(pulsanti, 'width') : 0),
      altezza: finestra.clientHeight - 16 - altri - (aLato ? 0 : ingombro(pulsanti, 'height')) -
        (document.body.classList.contains('grande') ? 8 + 6 * 18 : 0),
    };
  }

  // Fits the screen to its room, times the zoom: larger than the room,
  // its box scrolls. Upright on a phone, with letters under 16 px, the
  // large lines show below it.
  let misure = null;
  function Adatta() {
    const volte = ingrandimento();
    let stanza = SpazioLibero();
    misure = Misure(stanza.larghezza * volte, stanza.altezza * volte);
    if (!InPiedi())
      gira.hidden = true;
    if (document.body.classList.toggle('grande', InPiedi() && misure.font < 16)) {
      stanza = SpazioLibero();
      misure = Misure(stanza.larghezza * volte, stanza.altezza * volte);
    }
    gioco.style.maxWidth = `${Math.max(stanza.larghezza, 0)}px`;
    gioco.style.maxHeight = `${Math.max(stanza.altezza, 0)}px`;
    const larghezza = Lato(colonne * misure.larghezza);
    const altezza = Lato(righe * misure.altezza);
    schermo.style.width = `${larghezza.css}px`;
    schermo.style.height = `${altezza.css}px`;
    terminale.dimensiona({ ...misure, tela: { larghezza: larghezza.pixel, altezza: altezza.pixel } });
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
  const InPiedi = () => tocco.matches && verticale.matches;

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
    const cursore = terminale.cursore() ?? { riga: 23, colonna: 72 };
    const rapporto = devicePixelRatio;
    const { sinistra, sopra } = terminale.cella();
    campo.style.left = `${(sinistra + cursore.colonna * misure.larghezza) / rapporto}px`;
    campo.style.top = `${(sopra + cursore.riga * misure.altezza) / rapporto}px`;
    campo.style.width = `${misure.larghezza / rapporto}px`;
    campo.style.height = `${misure.altezza / rapporto}px`;
    if (document.activeElement === campo)
      MostraCampo();
  }
  function MostraCampo() {
    const cella = campo.getBoundingClientRect();
    const riquadro = gioco.getBoundingClientRect();
    const dentro = (r, x0, y0, x1, y1) => r.left >= x0 && r.top >= y0 && r.right <= x1 && r.bottom <= y1;
    if (!dentro(cella, riquadro.left, riquadro.top, riquadro.right, riquadro.bottom) ||
        !dentro(cella, 0, 0, document.documentElement.clientWidth, document.documentElement.clientHeight))
      campo.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }
  terminale.dopoIlDisegno(PosaCampo);
  campo.addEventListener('focus', () => {
    terminale.attiva(true);
    MostraCampo();
  });
  campo.addEventListener('blur', () => terminale.attiva(false));

  // On a touch screen the button for a new tournament goes with the
  // others.
  function Disponi() {
    (tocco.matches ? pulsanti : gioco).append(nuovo);
    Adatta();
  }
  Disponi();
  Gira();
  tocco.addEventListener('change', Disponi);
  verticale.addEventListener('change', Disponi);
  window.addEventListener('resize', Adatta);
  campo.focus({ preventScroll: true });

  // Keys typed, as UTF-8 bytes, until the program takes them.
  const tasti = [];
  let sveglia = null; // ends the program's wait for keys
  let finito = false;
  const utf8 = new TextEncoder();

  // A new tournament: the page again without a seed, so with a new one;
  // its button takes no more presses meanwhile.
  function NuovoTorneo() {
    if (nuovo.disabled)
      return;
    nuovo.disabled = true;
    const indirizzo = new URL(location.href);
    indirizzo.search = '';
    indirizzo.hash = '';
    location.assign(indirizzo);
  }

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
  terminale.dopoIlDisegno(() => {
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
    if (finito)
      return;
    premuto = true;
    preparaAudio();
    if (audio.state === 'suspended')
      audio.resume();
    for (const byte of utf8.encode(dati))
      tasti.push(byte);
    if (sveglia)
      sveglia();
  }

  // Keys that type no text, as xterm sends them; Tab is the browser's, to
  // move on to the buttons and the rest of the page. Text comes as the
  // field's input, from keys, soft keyboards, compositions and pastes.
  const sequenze = {
    Enter: '\r', Backspace: '\x7f', Escape: '\x1b', Insert: '\x1b[2~', Delete: '\x1b[3~', Home: '\x1b[H', End: '\x1b[F',
    PageUp: '\x1b[5~', PageDown: '\x1b[6~', ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowRight: '\x1b[C',
    ArrowLeft: '\x1b[D', F1: '\x1bOP', F2: '\x1bOQ', F3: '\x1bOR', F4: '\x1bOS', F5: '\x1b[15~', F6: '\x1b[17~',
    F7: '\x1b[18~', F8: '\x1b[19~', F9: '\x1b[20~', F10: '\x1b[21~', F11: '\x1b[23~', F12: '\x1b[24~',
  };
  function Sequenza(evento) {
    const { key: tasto, ctrlKey: ctrl, altKey: alt, metaKey: meta } = evento;
    if (meta || evento.getModifierState('AltGraph'))
      return null;
    if (tasto in sequenze)
      return (alt ? '\x1b' : '') + sequenze[tasto];
    if (ctrl && tasto.length === 1) {
      const codice = tasto.toUpperCase().charCodeAt(0);
      if (codice >= 0x40 && codice <= 0x5f)
        return (alt ? '\x1b' : '') + String.fromCharCode(codice - 0x40);
      return tasto === ' ' ? '\0' : null;
    }
    if (alt && tasto.length === 1)
      return `\x1b${tasto}`;
    return null;
  }
  campo.addEventListener('keydown', (evento) => {
    MostraCampo();
    if (evento.isComposing || evento.keyCode === 229 || evento.key === 'Tab')
      return;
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
  pulsanti.addEventListener('pointerdown', (evento) => evento.preventDefault());
  nuovo.addEventListener('click', NuovoTorneo);

  // A click or tap anywhere gives the keys back to the game; once the
  // program is done, it starts a new tournament, as a fresh press of a key
  // that types does (not one held since, nor Ctrl, Alt or a function key).
  // Seen before the page's own handlers, so that the key or tap that ends
  // the program does not also start the next one.
  window.addEventListener('click', (evento) => {
    if (finito)
      NuovoTorneo();
    else if (!evento.target.closest?.('button') && getSelection().isCollapsed)
      campo.focus();
  }, true);
  window.addEventListener('keydown', (evento) => {
    const scrive = evento.key.length === 1 || evento.key === 'Enter';
    if (finito && scrive && !evento.repeat && !evento.ctrlKey && !evento.metaKey &&
        (!evento.altKey || evento.getModifierState('AltGraph')))
      NuovoTorneo();
  }, true);
  campo.addEventListener('beforeinput', (evento) => {
    if (finito && evento.inputType.startsWith('insert'))
      NuovoTorneo(); // a soft keyboard's key
  }, true);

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
      const paragrafo = document.createElement('p');
      paragrafo.textContent = linea.trim();
      if (notizie.includes(linea))
        paragrafo.className = 'notizia';
      return paragrafo;
    }));
    grande.scrollTop = 0;
  }
  // A notice leaves the alert and the large lines once off the screen.
  let notizie = [];
  function NotizieMostrate() {
    if (notizie.length === 0)
      return;
    const testi = Array.from({ length: righe }, (_, r) => terminale.testo(r));
    if (notizie.some((notizia) => testi.some((testo) => testo.includes(notizia.trim()))))
      return;
    notizie = [];
    avvisi.replaceChildren();
    for (const paragrafo of grande.querySelectorAll('.notizia'))
      paragrafo.remove();
  }

  // Control characters shown as their pictures (a NUL from the address).
  const visibile = (testo) => testo.replace(/[\0-\x1f\x7f]/g,
    (c) => String.fromCharCode(c === '\x7f' ? 0x2421 : 0x2400 + c.charCodeAt(0)));

  // ?seed=, as the program takes it: its UTF-8 bytes, or null.
  const seme = new URLSearchParams(location.search).get('seed');

  const modulo = {
    pagina: {
      semeDato: seme === null ? null : utf8.encode(seme),

      // The seed played goes into the address, for a reload or to share.
      giocato(numero) {
        const indirizzo = new URL(location.href);
        if (indirizzo.searchParams.get('seed') === String(numero))
          return;
        indirizzo.searchParams.set('seed', numero);
        history.replaceState(history.state, '', indirizzo);
      },

      scrivi(byte) {
        terminale.scrivi(byte);
        NotizieMostrate();
      },

      // Resolves to 1 once keys are there, or to 0 after `millisecondi`
      // (-1: no limit).
      attendi(millisecondi) {
        if (tasti.length > 0)
          return Promise.resolve(1);
        return new Promise((risolvi) => {
          const limite = millisecondi >= 0 ? setTimeout(() => {
            sveglia = null;
            risolvi(0);
          }, millisecondi) : null;
          sveglia = () => {
            sveglia = null;
            clearTimeout(limite);
            risolvi(1);
          };
        });
      },

      prendi(quanti) {
        return Uint8Array.from(tasti.splice(0, quanti));
      },

      scarta() {
        tasti.length = 0;
      },

      // One oscillator per tone; none before a key has been pressed.
      tono(hertz, millisecondi) {
        if (!premuto)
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
        const linee = testo.split('\n').filter((linea) => linea !== '');
        notizie = dette.split('\n').filter((linea) => linea !== '');
        Grande(linee, notizie);
        if (notizie.length === 0) {
          Aggiungi(linee);
          avvisi.replaceChildren();
        } else {
          avvisi.replaceChildren(paragrafo(linee));
        }
      },

      avviso(testo) {
        avviso.textContent = visibile(testo);
        avviso.hidden = false;
        Adatta();
      },

      // The program is done: the exit screen stays, and a key, a tap or the
      // button starts a new tournament.
      fine() {
        finito = true;
        document.body.classList.add('finito');
        nuovo.textContent = tastiera.matches ? 'Nuovo torneo (premi un tasto)' : 'Nuovo torneo';
        nuovo.hidden = false;
        Aggiungi([nuovo.textContent]);
        Adatta();
      },
    },

    // The program compiled above, instantiated with its imports.
    instantiateWasm(importazioni, riuscito) {
      compilato.then((programma) => WebAssembly.instantiate(programma, importazioni))
        .then((istanza) => riuscito(istanza), Fallito);
      return {};
    },
  };
  function Fallito(errore) {
    area.hidden = true;
    Manca(`torneo non è partito in questo browser: ${errore?.message ?? errore}`);
  }
  Torneo(modulo).catch(Fallito);
})();
