// The page around the program: the 80x27 xterm.js terminal it draws into,
// sized to the window and to the zoom; the keys typed, or tapped on the
// buttons of a touch screen, until it takes them; its tones; what the screen
// says, for a screen reader; and a new tournament once it is done. The
// program reaches these as Module.pagina.
'use strict';
(() => {
  // The VGA palette, the Windows console's 16 colours, in a terminal's
  // order: black, red, green, yellow, blue, magenta, cyan, white, then the
  // bright ones.
  const vga = {
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
    background: '#000000', foreground: '#aaaaaa', cursor: '#ffffff', cursorAccent: '#000000',
  };

  // Fonts of the system with the box-drawing characters; none is fetched.
  const caratteri = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace';
  const elemento = (id) => document.getElementById(id);
  const avviso = elemento('avviso');
  const area = elemento('area');
  const gioco = elemento('gioco');
  const pulsanti = elemento('pulsanti');
  const nuovo = elemento('nuovo');
  const gira = elemento('gira');
  const tocco = matchMedia('(any-pointer: coarse)');
  const verticale = matchMedia('(orientation: portrait)');

  // The zoom the page was opened at is its 100%: zoomed in since, it shows
  // the screen larger by as much, and scrolls it.
  const rapportoIniziale = devicePixelRatio;
  const ingrandimento = () => devicePixelRatio / rapportoIniziale;

  // The room for the screen, in CSS pixels: the window's, less its margin
  // and what else shows, the buttons beside it or below.
  function spazioLibero() {
    const ingombro = (e, lato) => (e.getClientRects().length === 0 ? 0 : e.getBoundingClientRect()[lato] + 8);
    const aLato = getComputedStyle(area).flexDirection === 'row';
    const finestra = document.documentElement;
    return {
      larghezza: finestra.clientWidth - 16 - (aLato ? ingombro(pulsanti, 'width') : 0),
      altezza: finestra.clientHeight - 16 - ingombro(avviso, 'height') - ingombro(gira, 'height') -
        (aLato ? 0 : ingombro(pulsanti, 'height')),
    };
  }

  // The largest font size, in quarter pixels, at which 80x27 cells fit in
  // `larghezza` x `altezza`, from the font's metrics as xterm.js takes them:
  // the terminal is made at its size rather than made and then fitted.
  function dimensioneAdatta(larghezza, altezza) {
    const contesto = document.createElement('canvas').getContext('2d');
    contesto.font = `100px ${caratteri}`;
    const metrica = contesto.measureText('W');
    const fattore = Math.min(larghezza / (80 * metrica.width),
      altezza / (27 * (metrica.fontBoundingBoxAscent + metrica.fontBoundingBoxDescent)));
    return Math.max(4, Math.floor(fattore * 400) / 4);
  }

  // The field's name for a screen reader, in the page's language.
  Terminal.strings.promptLabel = 'Scegli';
  const terminale = new Terminal({
    cols: 80,
    rows: 27,
    scrollback: 0,
    theme: vga,
    fontFamily: caratteri,
    fontSize: (() => {
      const { larghezza, altezza } = spazioLibero();
      return dimensioneAdatta(larghezza, altezza);
    })(),
  });
  terminale.open(elemento('schermo'));
  // A soft keyboard raised for it shows digits.
  terminale.textarea.setAttribute('inputmode', 'numeric');
  terminale.focus();

  // Fits the screen to its room, times the zoom, a step smaller while
  // rounding left it too large; its box keeps to the room and scrolls.
  function adatta() {
    const { larghezza, altezza } = spazioLibero();
    gioco.style.maxWidth = `${Math.max(larghezza, 0)}px`;
    gioco.style.maxHeight = `${Math.max(altezza, 0)}px`;
    const volte = ingrandimento();
    const dimensione = dimensioneAdatta(larghezza * volte, altezza * volte);
    if (terminale.options.fontSize !== dimensione)
      terminale.options.fontSize = dimensione;
    const schermo = terminale.element.querySelector('.xterm-screen');
    const troppo = () => schermo.offsetWidth > larghezza * volte || schermo.offsetHeight > altezza * volte;
    while (troppo() && terminale.options.fontSize > 4)
      terminale.options.fontSize -= 0.25;
  }

  // On a touch screen the button for a new tournament goes with the
  // others; upright, the page says once in the browser's session that
  // turning the phone shows the screen larger.
  gira.hidden = !tocco.matches || !verticale.matches;
  try {
    if (sessionStorage.getItem('torneo.gira') !== null)
      gira.hidden = true;
    else if (!gira.hidden)
      sessionStorage.setItem('torneo.gira', '1');
  } catch {
    // no storage: said on every page opened upright
  }
  function disponi() {
    (tocco.matches ? pulsanti : gioco).append(nuovo);
    if (!verticale.matches)
      gira.hidden = true;
    adatta();
  }
  disponi();
  tocco.addEventListener('change', disponi);
  verticale.addEventListener('change', disponi);
  window.addEventListener('resize', adatta);

  // Keys typed, as UTF-8 bytes, until the program takes them.
  const tasti = [];
  let sveglia = null; // ends the program's wait for keys
  let finito = false;
  const utf8 = new TextEncoder();

  // A new tournament: the page again without a seed, so with a new one.
  let partito = false;
  function nuovoTorneo() {
    if (partito)
      return;
    partito = true;
    const indirizzo = new URL(location.href);
    indirizzo.search = '';
    indirizzo.hash = '';
    location.assign(indirizzo);
  }

  // The tones' audio. A page may play sound once a key has been pressed
  // on it, and some browsers only let it start there, in the key's event.
  // Making the audio takes a while (a quarter of a second in headless
  // Chromium): it is made once the first screen is up and the page idle,
  // so that neither the first screen nor the first key waits for it, and
  // started by the keys.
  let audio = null;
  let premuto = false;
  const preparaAudio = () => {
    audio ??= new AudioContext();
  };
  let primoSchermo = true;
  const dopoIlPrimoSchermo = () => {
    primoSchermo = false;
    const disegnato = terminale.onRender(() => {
      disegnato.dispose();
      if (globalThis.requestIdleCallback)
        requestIdleCallback(preparaAudio, { timeout: 1000 });
      else
        setTimeout(preparaAudio, 100);
    });
  };

  function premi(dati) {
    if (finito) {
      nuovoTorneo();
      return;
    }
    premuto = true;
    preparaAudio();
    if (audio.state === 'suspended')
      audio.resume();
    for (const byte of utf8.encode(dati))
      tasti.push(byte);
    if (sveglia)
      sveglia();
  }
  terminale.onData(premi);

  // A button plays its choice as the digit typed on an empty field and
  // Enter do. Pressing it leaves the focus where it was, so that it raises
  // no soft keyboard.
  for (const pulsante of pulsanti.querySelectorAll('[data-tasto]'))
    pulsante.addEventListener('click', () => premi(`\x15${pulsante.dataset.tasto}\r`));
  pulsanti.addEventListener('pointerdown', (evento) => evento.preventDefault());
  nuovo.addEventListener('click', nuovoTorneo);

  // A click or tap anywhere gives the keys back to the game; once the
  // program is done, it starts a new tournament, as any key does. Seen
  // before the page's own handlers, so that the key or tap that ends the
  // program does not also start the next one.
  window.addEventListener('click', (evento) => {
    if (finito)
      nuovoTorneo();
    else if (!evento.target.closest?.('button, .xterm') && getSelection().isCollapsed)
      terminale.focus();
  }, true);
  const modificatori = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'Fn'];
  window.addEventListener('keydown', (evento) => {
    if (finito && !evento.repeat && !modificatori.includes(evento.key) &&
        !evento.ctrlKey && !evento.altKey && !evento.metaKey)
      nuovoTorneo();
  }, true);

  // What the screen says, for a screen reader: each update's lines added
  // to a log, the polite live region, one element each, so that each is
  // said once even when it says what one before it did; the notices among
  // them said by the alert instead. The log keeps the last updates, to be
  // read again.
  const righe = elemento('righe');
  const avvisi = elemento('avvisi');
  function aggiungi(linee) {
    const voce = document.createElement('div');
    for (const linea of linee) {
      const paragrafo = document.createElement('p');
      paragrafo.textContent = linea;
      voce.append(paragrafo);
    }
    righe.append(voce);
    while (righe.childElementCount > 40)
      righe.firstElementChild.remove();
  }

  // Control characters shown as their pictures (a NUL from the address).
  const visibile = (testo) => testo.replace(/[\0-\x1f\x7f]/g,
    (c) => String.fromCharCode(c === '\x7f' ? 0x2421 : 0x2400 + c.charCodeAt(0)));

  // ?seed=, as the program takes it: its UTF-8 bytes, or null.
  const seme = new URLSearchParams(location.search).get('seed');

  globalThis.Module = {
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
        terminale.write(byte);
        if (primoSchermo)
          dopoIlPrimoSchermo();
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

      annuncia(testo, notizie) {
        const dette = notizie.split('\n').filter((linea) => linea !== '');
        const daTogliere = [...dette];
        aggiungi(testo.split('\n').filter((linea) => {
          const detta = daTogliere.indexOf(linea);
          if (detta >= 0)
            daTogliere.splice(detta, 1);
          return linea !== '' && detta < 0;
        }));
        if (dette.length === 0) {
          avvisi.replaceChildren();
        } else {
          const paragrafo = document.createElement('p');
          paragrafo.textContent = dette.join('\n');
          avvisi.replaceChildren(paragrafo);
        }
      },

      avviso(testo) {
        avviso.textContent = visibile(testo);
        avviso.hidden = false;
        adatta();
      },

      // The program is done: the exit screen stays, and a key, a tap or the
      // button starts a new tournament.
      fine() {
        finito = true;
        document.body.classList.add('finito');
        nuovo.hidden = false;
        aggiungi([nuovo.textContent]);
        adatta();
      },
    },
  };
})();
