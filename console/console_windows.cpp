// The console on Windows. The views draw into the screen model; at each
// flush the console is brought to show it in one call. Where the console
// reads virtual-terminal sequences, that is the presenter's bytes in one
// WriteConsoleW, on the alternate screen; elsewhere the rows that changed
// in one WriteConsoleOutputW, to a screen buffer of the program's own made
// active for the run (and the cursor, when it moves). While it runs the
// program owns the console: keys are read one by one into its own field, a
// change of the window's size is taken in the one place it waits, and the
// console is given back on every way out, Ctrl-C and closing the window
// included. Output that is not a console, or --plain, gets plain lines of
// text.
#include "console/console_windows.h"
#include "console/griglia.h"
#include "console/presenta.h"
#include "console/riquadro.h"
#include "console/schermo.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Modo {
    righe,    // plain lines of text
    sequenze, // virtual-terminal sequences, on the alternate screen
    celle,    // cells, in a screen buffer of our own
};

HANDLE uscita = INVALID_HANDLE_VALUE;   // standard output
HANDLE ingresso = INVALID_HANDLE_VALUE; // standard input
HANDLE proprio = INVALID_HANDLE_VALUE;  // our own screen buffer (celle)
HANDLE attivo = INVALID_HANDLE_VALUE;   // the screen buffer active before ours
Modo modo = Modo::righe;
bool suConsole = false;                   // standard output is a console
bool tastiera = false;                    // standard input is the console's keyboard, read key by key
std::optional<Sequenze> sequenzePerProva; // what the tests take the console to do with sequences
bool alternato = false;                   // the cells go on the alternate screen of a terminal behind the console
DWORD modoUscita = 0;                     // the consoles' modes as found
DWORD modoIngresso = 0;
bool tenuta = false;          // the console is ours until given back
std::recursive_mutex sezione; // held while the console is written to or given back
unsigned long chiamate = 0;   // calls that wrote
std::wstring ultimoTesto;     // the text the last of them sent

const Terminale capacita;                  // a console with virtual-terminal processing speaks xterm's dialect
Aspetto aspetto;                           // what the screen's attributes and rows mean
Mostrato mostrato;                         // what the console shows
std::string daScrivere;                    // the update being assembled (sequenze)
Riquadro riquadro;                         // the update being handed (celle)
CONSOLE_CURSOR_INFO cursore{};             // our own buffer's cursor, as created
WORD coloriConsole = 0x07;                 // our own buffer's colours, as created
unsigned long righeStampate[righeSchermo]; // plain output: the rows' write counts when printed
bool utf8 = false;                         // plain lines in UTF-8 (to a console), or ASCII
bool piccolo = false;                      // the window is too small: the model waits, unshown
bool cursoreVoluto = false;
int colonneFinestra = colonneSchermo; // the window's size when last measured
int righeFinestra = righeSchermo;

// Taking a terminal's alternate screen and giving it back: in, then out
// with the terminal's own colours and a visible cursor.
const char presa[] = "\x1b[?1049h";
const char resa[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

std::wstring Utf16(std::string_view testo)
{
    if (testo.empty())
        return {};
    std::wstring largo(testo.size(), L'\0'); // never more UTF-16 units than UTF-8 bytes
    const int unita = MultiByteToWideChar(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()), largo.data(),
                                          static_cast<int>(largo.size()));
    largo.resize(static_cast<std::size_t>(std::max(unita, 0)));
    return largo;
}

std::string Utf8(std::wstring_view testo)
{
    if (testo.empty())
        return {};
    const int lunghezza = static_cast<int>(testo.size());
    std::string stretto(static_cast<std::size_t>(lunghezza) * 3, '\0');
    const int byte = WideCharToMultiByte(CP_UTF8, 0, testo.data(), lunghezza, stretto.data(),
                                         static_cast<int>(stretto.size()), nullptr, nullptr);
    stretto.resize(static_cast<std::size_t>(std::max(byte, 0)));
    return stretto;
}

// The only calls that write, each counted: text to a console, bytes to a
// file or pipe, cells and the cursor to our own buffer. Each returns 0, or
// the error of the call that failed.
DWORD InviaTesto(HANDLE dove, std::wstring_view testo)
{
    while (!testo.empty()) {
        ++chiamate;
        ultimoTesto = testo;
        DWORD scritti = 0;
        if (!WriteConsoleW(dove, testo.data(), static_cast<DWORD>(testo.size()), &scritti, nullptr))
            return GetLastError();
        if (scritti == 0)
            return ERROR_WRITE_FAULT;
        testo.remove_prefix(std::min<std::size_t>(scritti, testo.size()));
    }
    return 0;
}

DWORD InviaByte(std::string_view byte)
{
    while (!byte.empty()) {
        ++chiamate;
        DWORD scritti = 0;
        if (!WriteFile(uscita, byte.data(), static_cast<DWORD>(byte.size()), &scritti, nullptr))
            return GetLastError();
        if (scritti == 0)
            return ERROR_WRITE_FAULT;
        byte.remove_prefix(std::min<std::size_t>(scritti, byte.size()));
    }
    return 0;
}

DWORD MostraCursore(bool visibile)
{
    ++chiamate;
    CONSOLE_CURSOR_INFO info = cursore;
    info.bVisible = visibile ? TRUE : FALSE;
    return SetConsoleCursorInfo(proprio, &info) ? 0 : GetLastError();
}

DWORD InviaCelle(const Riquadro &daDare)
{
    // Hidden before the cells change, shown after the cursor moved.
    if (daDare.cursoreVisibile == 0)
        if (const DWORD errore = MostraCursore(false))
            return errore;
    if (!daDare.Vuoto()) {
        std::vector<CHAR_INFO> celle(daDare.celle.size());
        for (std::size_t n = 0; n < celle.size(); ++n) {
            celle[n].Char.UnicodeChar = static_cast<WCHAR>(daDare.celle[n].carattere);
            celle[n].Attributes = daDare.celle[n].attributo;
        }
        const COORD misure{static_cast<SHORT>(daDare.destra - daDare.sinistra + 1),
                           static_cast<SHORT>(daDare.basso - daDare.alto + 1)};
        SMALL_RECT zona{static_cast<SHORT>(daDare.sinistra), static_cast<SHORT>(daDare.alto),
                        static_cast<SHORT>(daDare.destra), static_cast<SHORT>(daDare.basso)};
        ++chiamate;
        if (!WriteConsoleOutputW(proprio, celle.data(), misure, COORD{0, 0}, &zona))
            return GetLastError();
    }
    if (daDare.spostaCursore) {
        ++chiamate;
        if (!SetConsoleCursorPosition(proprio,
                                      COORD{static_cast<SHORT>(daDare.colonna), static_cast<SHORT>(daDare.riga)}))
            return GetLastError();
    }
    if (daDare.cursoreVisibile == 1)
        return MostraCursore(true);
    return 0;
}

// Why a call failed, in the system's words (and language).
std::wstring Motivo(DWORD errore)
{
    wchar_t *testo = nullptr;
    const DWORD lunghezza =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                       nullptr, errore, 0, reinterpret_cast<wchar_t *>(&testo), 0, nullptr);
    std::wstring motivo = lunghezza > 0 && testo ? std::wstring(testo, lunghezza) : L"";
    LocalFree(testo);
    motivo.erase(motivo.find_last_not_of(L" \r\n") + 1);
    return motivo.empty() ? L"errore " + std::to_wstring(errore) : motivo;
}

// A line on standard error: UTF-16 to a console, elsewhere UTF-8 with CRLF.
void Avvisa(const std::wstring &riga)
{
    const HANDLE errori = GetStdHandle(STD_ERROR_HANDLE);
    DWORD modoErrori = 0;
    DWORD scritti = 0;
    if (GetConsoleMode(errori, &modoErrori)) {
        const std::wstring testo = riga + L"\n";
        WriteConsoleW(errori, testo.data(), static_cast<DWORD>(testo.size()), &scritti, nullptr);
    } else {
        const std::string testo = Utf8(riga) + "\r\n";
        WriteFile(errori, testo.data(), static_cast<DWORD>(testo.size()), &scritti, nullptr);
    }
}

// Gives the console back as it was found, once: on the virtual-terminal
// path what is still to be sent and the sequences that leave the alternate
// screen, in one write; then the modes and the active buffer. Returns the
// error of that write, or 0.
DWORD Resa()
{
    std::lock_guard blocco(sezione);
    if (!tenuta)
        return 0;
    tenuta = false;
    DWORD errore = 0;
    if (modo == Modo::sequenze) {
        daScrivere += resa;
        errore = InviaTesto(uscita, Utf16(daScrivere));
        daScrivere.clear();
        SetConsoleMode(uscita, modoUscita);
    } else if (modo == Modo::celle) {
        SetConsoleActiveScreenBuffer(attivo);
        CloseHandle(proprio);
        if (alternato)
            errore = InviaTesto(attivo, Utf16(resa));
        CloseHandle(attivo);
        proprio = attivo = INVALID_HANDLE_VALUE;
    }
    if (tastiera)
        SetConsoleMode(ingresso, modoIngresso);
    return errore;
}

// A write or a read that failed: the console given back, the reason told,
// status 1.
[[noreturn]] void Fallisci(DWORD errore, const wchar_t *cosa = L"scrittura")
{
    Resa();
    Avvisa(L"torneo: errore di " + std::wstring(cosa) + L": " + Motivo(errore));
    ExitProcess(1);
}

[[noreturn]] void FallisciLettura(DWORD errore) { Fallisci(errore, L"lettura"); }

void Verifica(DWORD errore)
{
    if (errore != 0)
        Fallisci(errore);
}

// Plain lines: to a console as they are, to a file or pipe with CRLF.
void InviaRighe()
{
    if (suConsole) {
        Verifica(InviaTesto(uscita, Utf16(daScrivere)));
    } else {
        std::string righe;
        for (char byte : daScrivere) {
            if (byte == '\n')
                righe += '\r';
            righe += byte;
        }
        Verifica(InviaByte(righe));
    }
    daScrivere.clear();
}

// One screen update.
void Consegna(bool conCursore)
{
    std::lock_guard blocco(sezione);
    cursoreVoluto = conCursore;
    switch (modo) {
    case Modo::righe:
        PresentaRighe(griglia, righeStampate, utf8, aspetto, daScrivere);
        if (conCursore) // before a read of the menu
            daScrivere += RigaPrompt(griglia, utf8, aspetto);
        if (!daScrivere.empty())
            InviaRighe();
        break;
    case Modo::sequenze:
        if (!piccolo)
            Presenta(griglia, conCursore, capacita, aspetto, mostrato, daScrivere);
        if (!daScrivere.empty())
            Verifica(InviaTesto(uscita, Utf16(daScrivere)));
        daScrivere.clear();
        break;
    case Modo::celle:
        if (!piccolo) {
            PresentaRiquadro(griglia, conCursore, colonneFinestra, righeFinestra, mostrato, riquadro);
            Verifica(InviaCelle(riquadro));
        }
        break;
    }
}

// The visible part of the active buffer; true when the screen fits in it
// (or there is no size to go by).
bool AbbastanzaGrande(int &colonne, int &righe)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(modo == Modo::celle ? proprio : uscita, &info))
        return true;
    colonne = info.srWindow.Right - info.srWindow.Left + 1;
    righe = info.srWindow.Bottom - info.srWindow.Top + 1;
    return colonne >= colonneSchermo && righe >= righeSchermo;
}

// Forgets what the console shows and shows the screen again, or, in a
// window too small for it, one line that says so.
void Ridisegna()
{
    std::lock_guard blocco(sezione);
    if (modo == Modo::righe)
        return;
    Dimentica(mostrato);
    piccolo = !AbbastanzaGrande(colonneFinestra, righeFinestra);
    if (!piccolo) {
        Consegna(cursoreVoluto);
        return;
    }
    const std::string avviso = AvvisoTroppoPiccolo(colonneFinestra, righeFinestra, true);
    if (modo == Modo::sequenze) {
        daScrivere += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + avviso;
        Verifica(InviaTesto(uscita, Utf16(daScrivere)));
        daScrivere.clear();
    } else {
        RiquadroAvviso(avviso, colonneFinestra, righeFinestra, coloriConsole, riquadro);
        Verifica(InviaCelle(riquadro));
    }
}

// A key's character as UTF-8 into `dove`; the bytes written.
int TastoInUtf8(wchar_t carattere, char *dove)
{
    const unsigned valore = carattere >= 0xD800 && carattere < 0xE000 ? '?' : carattere;
    if (valore < 0x80) {
        dove[0] = static_cast<char>(valore);
        return 1;
    }
    if (valore < 0x800) {
        dove[0] = static_cast<char>(0xC0 | (valore >> 6));
        dove[1] = static_cast<char>(0x80 | (valore & 0x3F));
        return 2;
    }
    dove[0] = static_cast<char>(0xE0 | (valore >> 12));
    dove[1] = static_cast<char>(0x80 | ((valore >> 6) & 0x3F));
    dove[2] = static_cast<char>(0x80 | (valore & 0x3F));
    return 3;
}

// The characters of the keys pressed among `eventi`, as UTF-8 into `dove`
// (room for `quanti` bytes); keys without one (arrows, function keys) give
// nothing. Sets `ridimensionata` when the window's size changed.
int Tasti(const INPUT_RECORD *eventi, DWORD numero, char *dove, int quanti, bool &ridimensionata)
{
    int scritti = 0;
    for (DWORD n = 0; n < numero; ++n) {
        if (eventi[n].EventType == WINDOW_BUFFER_SIZE_EVENT)
            ridimensionata = true;
        const KEY_EVENT_RECORD &tasto = eventi[n].Event.KeyEvent;
        if (eventi[n].EventType != KEY_EVENT || !tasto.bKeyDown || tasto.uChar.UnicodeChar == 0)
            continue;
        for (WORD volte = 0; volte < tasto.wRepeatCount && scritti + 3 <= quanti; ++volte)
            scritti += TastoInUtf8(tasto.uChar.UnicodeChar, dove + scritti);
    }
    return scritti;
}

// The one wait for keys: up to `millisecondi` (-1: no limit), repainting
// when the window's size changes. The bytes read, 0 at the end of input, -1
// when the time ran out.
int Attendi(char *dove, int quanti, int millisecondi)
{
    const ULONGLONG scadenza = GetTickCount64() + static_cast<ULONGLONG>(std::max(millisecondi, 0));
    for (;;) {
        DWORD limite = INFINITE;
        if (millisecondi >= 0) {
            const ULONGLONG adesso = GetTickCount64();
            limite = adesso >= scadenza ? 0 : static_cast<DWORD>(scadenza - adesso);
        }
        const DWORD esito = WaitForSingleObject(ingresso, limite);
        if (esito == WAIT_TIMEOUT)
            return -1;
        if (esito != WAIT_OBJECT_0)
            FallisciLettura(GetLastError());
        // No more events than their keys have room for.
        INPUT_RECORD eventi[32];
        const DWORD massimo = static_cast<DWORD>(std::clamp(quanti / 3, 1, 32));
        DWORD letti = 0;
        if (!ReadConsoleInputW(ingresso, eventi, massimo, &letti))
            FallisciLettura(GetLastError());
        bool ridimensionata = false;
        const int scritti = Tasti(eventi, letti, dove, quanti, ridimensionata);
        if (ridimensionata)
            Ridisegna();
        // While the screen cannot be shown, only Ctrl-D counts.
        if (piccolo) {
            if (std::memchr(dove, 0x04, static_cast<std::size_t>(scritti)))
                return 0;
            continue;
        }
        if (scritti > 0)
            return scritti;
    }
}

// Ctrl-C, Ctrl-Break, closing the window: the system calls this on a thread
// of its own, while the main thread may be presenting. The lock lets an
// update being written finish, and is never let go: nothing is drawn after
// the console is given back.
BOOL WINAPI AllaFine(DWORD)
{
    sezione.lock();
    daScrivere.clear(); // an update half assembled
    Resa();
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

// What the console does with virtual-terminal sequences, tried on a screen
// buffer of our own that is never shown.
Sequenze ProvaSequenze()
{
    const HANDLE prova = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                   nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (prova == INVALID_HANDLE_VALUE)
        return Sequenze::rifiutate;
    Sequenze esito = Sequenze::rifiutate;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (SetConsoleMode(prova, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
        InviaTesto(prova, L"\x1b[0m") == 0 && GetConsoleScreenBufferInfo(prova, &info))
        esito = info.dwCursorPosition.X == 0 ? Sequenze::lette : Sequenze::testo;
    CloseHandle(prova);
    return esito;
}

// The cells path: our own screen buffer made active, with a handle of its
// own on the one active before (standard output may stand for whichever
// buffer is active: it does under Wine). False when there is none to be had.
bool PrendiBuffer(Sequenze sequenze)
{
    attivo = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    proprio = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        CONSOLE_TEXTMODE_BUFFER, nullptr);
    // A console that writes sequences as text, with no window of its own,
    // hands its text on to a terminal (Wine's console does): there the cells
    // go on the terminal's alternate screen, so that its earlier lines come
    // back. The sequence goes while the buffer it lands in is shown.
    const HWND finestra = GetConsoleWindow();
    alternato = sequenze == Sequenze::testo && !(finestra && IsWindowVisible(finestra));
    if (attivo != INVALID_HANDLE_VALUE && proprio != INVALID_HANDLE_VALUE) {
        if (alternato)
            Verifica(InviaTesto(attivo, Utf16(presa)));
        if (SetConsoleActiveScreenBuffer(proprio)) {
            GetConsoleCursorInfo(proprio, &cursore);
            mostrato.cursoreVisibile = cursore.bVisible ? 1 : 0;
            CONSOLE_SCREEN_BUFFER_INFO info;
            coloriConsole = GetConsoleScreenBufferInfo(proprio, &info) ? info.wAttributes : 0x07;
            return true;
        }
        if (alternato)
            InviaTesto(attivo, Utf16(resa));
    }
    CloseHandle(attivo);
    CloseHandle(proprio);
    attivo = proprio = INVALID_HANDLE_VALUE;
    alternato = false;
    return false;
}

} // namespace

void ConsoleSequenze(std::optional<Sequenze> come) { sequenzePerProva = come; }

unsigned long ChiamateConsole() { return chiamate; }

std::wstring UltimoTesto() { return ultimoTesto; }

void FineDallaConsole(unsigned long evento) { AllaFine(evento); }

bool ApriConsole(bool soloTesto, const Aspetto &suo)
{
    std::lock_guard blocco(sezione);
    aspetto = suo;
    modo = Modo::righe;
    tenuta = alternato = piccolo = cursoreVoluto = false;
    mostrato = Mostrato{};
    daScrivere.clear();
    std::fill_n(righeStampate, righeSchermo, 0);
    uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    ingresso = GetStdHandle(STD_INPUT_HANDLE);
    if (uscita == nullptr || uscita == INVALID_HANDLE_VALUE)
        Fallisci(ERROR_INVALID_HANDLE);
    // Ctrl-C and Ctrl-Break end the program as the system's own handler
    // would, with the console given back first when it is ours.
    SetConsoleCtrlHandler(AllaFine, TRUE);
    suConsole = GetConsoleMode(uscita, &modoUscita) != 0;
    tastiera = false;
    const char *term = std::getenv("TERM");
    utf8 = suConsole; // a console shows every glyph through WriteConsoleW
    if (soloTesto || !suConsole || (term && std::strcmp(term, "dumb") == 0))
        return true; // lines of text: the console, if any, keeps its line input and echo
    tastiera = GetConsoleMode(ingresso, &modoIngresso) != 0;
    int colonne = 0;
    int righe = 0;
    if (!tastiera && !AbbastanzaGrande(colonne, righe)) {
        // Nobody at a keyboard to wait for a larger window.
        Avvisa(Utf16(AvvisoTroppoPiccolo(colonne, righe, false)));
        return false;
    }
    const Sequenze sequenze = sequenzePerProva ? *sequenzePerProva : ProvaSequenze();
    // No wrapping at the last column: the presenter never counts on it.
    const DWORD modoSequenze =
        ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
    if (sequenze == Sequenze::lette && SetConsoleMode(uscita, modoSequenze)) {
        modo = Modo::sequenze;
        daScrivere += presa; // with the first update
    } else if (PrendiBuffer(sequenze)) {
        modo = Modo::celle;
    } else {
        return true; // no screen to draw on: lines of text
    }
    tenuta = true;
    // No line input and no echo; Ctrl-C still ends the program; changes of
    // the window's size come as events.
    if (tastiera)
        SetConsoleMode(ingresso, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT);
    if (!AbbastanzaGrande(colonneFinestra, righeFinestra))
        Ridisegna();
    return true;
}

void ChiudiConsole()
{
    std::lock_guard blocco(sezione);
    if (modo == Modo::righe) {
        PresentaRighe(griglia, righeStampate, utf8, aspetto, daScrivere);
        if (!daScrivere.empty())
            InviaRighe();
    } else if (modo == Modo::sequenze && !piccolo) {
        // The last update goes with the console given back, in one write.
        Presenta(griglia, false, capacita, aspetto, mostrato, daScrivere);
    }
    Verifica(Resa());
    SetConsoleCtrlHandler(AllaFine, FALSE);
}

void Tono(int hertz, int millisecondi)
{
    Consegna(false);
    if (modo == Modo::righe && !suConsole)
        return; // the notice's tones take no time in a file
    const ULONGLONG inizio = GetTickCount64();
    if (modo != Modo::righe)
        Beep(static_cast<DWORD>(hertz), static_cast<DWORD>(millisecondi));
    // Without a sound device (and under Wine) Beep returns at once: the
    // tone still takes its time, so the notice lasts as long everywhere.
    const ULONGLONG trascorsi = GetTickCount64() - inizio;
    if (trascorsi < static_cast<ULONGLONG>(millisecondi))
        Sleep(static_cast<DWORD>(static_cast<ULONGLONG>(millisecondi) - trascorsi));
}

void Pausa(int millisecondi)
{
    Consegna(false);
    if (modo != Modo::righe || suConsole)
        Sleep(static_cast<DWORD>(millisecondi));
}

void Svuota() { Consegna(true); }

void RidisegnaTutto() { Ridisegna(); }

bool TastieraTerminale() { return tastiera; }

int LeggiIngresso(char *dove, int quanti, int millisecondi)
{
    if (tastiera)
        return Attendi(dove, quanti, millisecondi);
    DWORD letti = 0;
    if (!ReadFile(ingresso, dove, static_cast<DWORD>(quanti), &letti, nullptr)) {
        // A pipe whose writer is gone is the end of input, as is the end of a file.
        const DWORD errore = GetLastError();
        if (errore != ERROR_BROKEN_PIPE && errore != ERROR_HANDLE_EOF)
            FallisciLettura(errore);
    }
    return static_cast<int>(letti);
}

void ScartaIngresso()
{
    if (!tastiera)
        return;
    // The keys typed go; a change of the window's size among them is still
    // seen to.
    bool ridimensionata = false;
    DWORD attesi = 0;
    while (GetNumberOfConsoleInputEvents(ingresso, &attesi) && attesi > 0) {
        INPUT_RECORD eventi[32];
        DWORD letti = 0;
        if (!ReadConsoleInputW(ingresso, eventi, 32, &letti) || letti == 0)
            break;
        for (DWORD n = 0; n < letti; ++n)
            ridimensionata = ridimensionata || eventi[n].EventType == WINDOW_BUFFER_SIZE_EVENT;
    }
    if (ridimensionata)
        Ridisegna();
}
