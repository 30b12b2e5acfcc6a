// Bringing a terminal from what it shows to what the screen model holds:
// the escape sequences and text of one screen update, as bytes.
#pragma once

#include "griglia.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the terminal shows, as far as the program knows.
struct Mostrato {
    Cella celle[righeSchermo][colonneSchermo];
    bool noto = false;    // false: unknown, the next update clears the screen first
    int pulizie = 0;      // the model's clears already sent
    int attributo = -1;   // colours in force on the terminal; -1 unknown
    int rigaCursore = -1; // the terminal's cursor; -1 unknown
    int colonnaCursore = -1;
    int cursoreVisibile = -1;                   // -1 unknown
    unsigned long vistaRiga[righeSchermo] = {}; // the model's write count of each row when last sent
};

// The forms of the xterm dialect's moves, erases and colours, for every
// value the screen needs (see Dialetto).
std::string MossaXterm(int r, int c);
std::vector<std::string> AvantiXterm();
std::vector<std::string> CancellaXterm();
std::array<std::string, 16> ColoriXterm(int base);

// What the terminal can do and the sequences it is sent; as constructed,
// the xterm dialect that every terminal of the xterm family and the Windows
// console read. A POSIX terminal's come from its terminfo entry.
struct Dialetto {
    bool utf8 = true;              // shows UTF-8; otherwise glyphs go out as ASCII stand-ins
    bool cancellaAColori = true;   // clears and erases in the colours in force (terminfo "bce")
    bool cancellaCaratteri = true; // erases a run of cells at once (ECH, terminfo "ech")
    // 16 or more: the console's sixteen colours. 8: bright foregrounds in
    // bold, bright backgrounds as their normal colour. 0: no colours, the
    // attributes the caller names in reverse video, all others in the
    // terminal's own colours.
    int colori = 16;
    bool rgb = false;                // its sixteen colours are the VGA palette's RGB values (a direct-colour entry)
    bool cursoreNascondibile = true; // can hide and show the cursor (terminfo "civis", "cnorm")
    // Writing the last column wraps at once ("am" without "xenl"): on the
    // last row that scrolls the screen, so its last cell is never written.
    bool aCapoSubito = false;
    // Takes xterm's window operations, the request to resize among them
    // (terminfo "XT", as tmux reads it).
    bool finestraXterm = true;
    int colonne = 0; // the size its entry declares ("cols", "lines"); 0 when none
    int righe = 0;

    // The sequences, by what they do.
    std::string predefiniti = "\x1b[0m";            // its own colours, no attributes ("sgr0")
    std::string grassetto = "\x1b[1m";              // "bold"
    std::string inverso = "\x1b[0;7m";              // reverse video alone ("sgr0" and "rev")
    std::string nascondiCursore = "\x1b[?25l";      // "civis"
    std::string mostraCursore = "\x1b[?25h";        // "cnorm"
    std::string pulisci = "\x1b[H\x1b[2J";          // every cell blank, the cursor home ("clear")
    std::string campanello = "\a";                  // "bel"
    std::string schermoAlternativo = "\x1b[?1049h"; // "smcup"; empty: none
    std::string schermoNormale = "\x1b[?1049l";     // "rmcup"
    std::string metaSpento;                         // Alt+key as Escape, key ("rmm", xterm's 1036); empty: none
    std::string metaAcceso;                         // ... the eighth bit back ("smm", 1036 as it was)
    std::string aCapo = "\r";                       // to the first column ("cr")
    std::string cancellaSotto = "\x1b[J";           // blank from the cursor to the end of the screen ("ed")
    // Formats the move to row r, column c ("cup"); an empty string: the
    // terminal has none. Formatted as the presenter first needs each (Mossa):
    // a game uses a few hundred of the screen's cells.
    std::function<std::string(int, int)> formattaVai = MossaXterm;
    // Formatted once for every value the screen needs; an empty string: the
    // terminal has no such sequence.
    std::vector<std::string> avanti = AvantiXterm();     // n cells right: [n] ("cuf", "cuf1")
    std::vector<std::string> cancella = CancellaXterm(); // n cells blank from the cursor: [n] ("ech")
    // The sixteen colours by their ANSI number, red 1, green 2, blue 4,
    // bright 8 ("setaf", "setab").
    std::array<std::string, 16> primoPiano = ColoriXterm(30);
    std::array<std::string, 16> sfondo = ColoriXterm(40);

    // The moves formatted so far, one after another, and where each cell's
    // is among them (by r * colonneSchermo + c: its start << 32 | its length
    // + 1; 0 not yet formatted).
    mutable std::string mosse;
    mutable std::vector<std::uint64_t> doveMossa;
};

// The move to row r, column c, formatted the first time it is asked for.
std::string_view Mossa(const Dialetto &dialetto, int r, int c);

// The xterm-256color entry's sequences, as its terminfo formats them, for
// a console that has no terminfo to read but takes what that one takes:
// the web page, handed cells, its keys the xterm family's.
Dialetto DialettoXterm256();

// Appends the sequences `parti` in order, where two set attributes (SGR)
// one after the other as one: "\x1b[91m" and "\x1b[104m" as "\x1b[91;104m".
void AggiungiSgr(std::string &daInviare, std::initializer_list<std::string_view> parti);

// xterm's request that the window be `colonne` x `righe`.
std::string MisureXterm(int colonne, int righe);

// What the caller's screen means where the library needs to know it, and
// the caller's words for what the session tells.
struct Aspetto {
    std::bitset<256> inversi; // attributes shown in reverse video where there are no colours
    // Plain lines: the columns that hold text, the prompt's row, which is
    // printed before each read rather than with the other rows, and the
    // glyph bytes that show as blanks (a frame's).
    int primaColonna = 0;
    int colonne = colonneSchermo;
    int rigaPrompt = -1;
    std::string cornice;
    // The input field: where it is, how wide, in which colours.
    int rigaCampo = -1;
    int colonnaCampo = 0;
    int larghezzaCampo = 0;
    int attributoCampo = 0;
    int attributoAllerta = -1; // a row with text in these colours is an alert, to a screen reader
    // Messages: the program's name, first on each; what a read and a write
    // that failed are called, before the system's reason; the line a
    // console too small for the screen shows, in a long, a short and a
    // shortest form where "{ora}" stands for the size it has, and how to
    // quit meanwhile.
    std::string nome;
    std::string erroreLettura;
    std::string erroreScrittura;
    std::string troppoPiccolo;
    std::string troppoPiccoloBreve;
    std::string troppoPiccoloMinimo;
    std::string comeUscire;
    // What taking the console could not have: the terminal's entry, which
    // cannot be used; a pipe for the signals, where "{motivo}" stands for
    // the system's reason.
    std::string voceInutilizzabile;
    std::string senzaSegnali;
    // The caller's letters above ASCII in its own text (its messages, what
    // it writes as a stream), each with how it is written where text is not
    // read as UTF-8.
    std::vector<std::pair<std::string, std::string>> senzaUtf8;
};

// Plain output: appends the rows written to since `viste` (the model's
// write count of each row when last printed) that hold text, in row order,
// each as its text without trailing blanks on a line of its own; then
// records them as printed. The caller's frame glyphs show as blanks, other
// glyphs as UTF-8 or ASCII. The prompt's row is left out. A block (see
// Blocco) any of whose rows was written to comes whole at its first row,
// after that row's text outside blocks: a line for each of its rows, its
// cells at their columns and what lies beside it left out; blocks that
// start on the same row in the order declared.
void RigheSemplici(const Griglia &voluta, unsigned long (&viste)[righeSchermo], bool utf8, const Aspetto &aspetto,
                   std::string &daInviare);
// The same lines in the same order, for a screen reader: `righe` gets the
// rows written to since `viste` (the prompt's row too, last, when any other
// changed), and `allerte` those among them that are notices.
void AnnunciaRighe(const Griglia &voluta, unsigned long (&viste)[righeSchermo], const Aspetto &aspetto,
                   std::string &righe, std::string &allerte);
// The prompt's row, as a line.
std::string RigaPrompt(const Griglia &voluta, bool utf8, const Aspetto &aspetto);

// What takes the terminal, with the first update and again after a stop:
// the alternate screen, and Alt with a key sent as Escape and the key.
std::string Presa(const Dialetto &dialetto);
// What gives the terminal back after the program: its own colours, its
// meta key as found, the cursor shown, the alternate screen left, or
// without one the screen cleared in its own colours, the cursor home.
std::string Restituzione(const Dialetto &dialetto);

// Forgets what the terminal shows: the next update starts from a clear.
void Dimentica(Mostrato &mostrato);

// Appends to `daInviare` what turns `mostrato` into `voluta`, with the cursor at
// the model's cursor and shown or hidden (where it can be), and records that
// the terminal now shows it: only the cells that differ, by the shortest
// moves, blank runs erased at once where the terminal erases in the colours
// in force.
void Presenta(const Griglia &voluta, bool cursoreVisibile, const Dialetto &dialetto, const Aspetto &aspetto,
              Mostrato &mostrato, std::string &daInviare);

// Appends `quante` cells as a line of text in the terminal's colours (or
// as the caller's attributes show without them), back to its own colours
// at the end, and a newline.
void LineaDiCelle(const Cella *celle, int quante, const Dialetto &dialetto, const Aspetto &aspetto,
                  std::string &daInviare);

// A message: the program's name, then `testo`.
std::string RigaMessaggio(const Aspetto &aspetto, std::string_view testo);

// The caller's own text as the console reads it: as it is where text is
// read as UTF-8 (`utf8`), elsewhere with its letters above ASCII as the
// Aspetto writes them without (senzaUtf8).
std::string TestoLeggibile(const Aspetto &aspetto, std::string_view testo, bool utf8);

// What a console of `colonne` x `righe`, too small for the screen, shows:
// the longest of the forms that fits its width, saying how to quit if it
// can; nothing if none does (cut, a size would read wrong).
std::string RigaTroppoPiccolo(const Aspetto &aspetto, int colonne, int righe);
