// The console on Windows. Where the console reads virtual-terminal
// sequences, each update is the presenter's bytes in one WriteConsoleW, on
// the alternate screen; elsewhere the rows that changed in one
// WriteConsoleOutputW, to a screen buffer of the program's own made active
// for the run (and the cursor, when it moves). While it runs the program
// owns the console: keys are read one by one, a change of the window's size
// comes in the one place it waits, and the console is given back on every
// way out, Ctrl-C and closing the window included. Output that is not a
// console gets plain lines of text.
#include "terminale/windows.h"

#include "terminale/console.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct StatoWindows {
    HANDLE uscita = INVALID_HANDLE_VALUE;   // standard output
    HANDLE ingresso = INVALID_HANDLE_VALUE; // standard input
    HANDLE proprio = INVALID_HANDLE_VALUE;  // our own screen buffer (celle)
    HANDLE attivo = INVALID_HANDLE_VALUE;   // the screen buffer active before ours
    Modo modo = Modo::righe;                // as taken
    bool suConsole = false;                 // standard output is a console
    bool tastiera = false;                  // standard input read key by key, in our input mode
    bool alternato = false;                 // the cells go on the alternate screen of a terminal behind the console
    DWORD modoUscita = 0;                   // the consoles' modes as found
    DWORD modoIngresso = 0;
    bool tenuta = false;           // the console is ours until given back
    CONSOLE_CURSOR_INFO cursore{}; // our own buffer's cursor, as created
    unsigned long chiamate = 0;    // calls that wrote
    std::wstring ultimoTesto;      // the text the last of them sent
};

StatoWindows w;
std::mutex sezione;                       // held while the console is written to or given back
std::optional<Sequenze> sequenzePerProva; // what the tests take the console to do with sequences

// A console with virtual-terminal processing speaks xterm's dialect; its
// window is sized by the user, never asked to grow.
Terminale Xterm()
{
    Terminale terminale;
    terminale.chiediMisure.clear();
    return terminale;
}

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
        ++w.chiamate;
        w.ultimoTesto = testo;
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
        ++w.chiamate;
        DWORD scritti = 0;
        if (!WriteFile(w.uscita, byte.data(), static_cast<DWORD>(byte.size()), &scritti, nullptr))
            return GetLastError();
        if (scritti == 0)
            return ERROR_WRITE_FAULT;
        byte.remove_prefix(std::min<std::size_t>(scritti, byte.size()));
    }
    return 0;
}

DWORD MostraCursore(bool visibile)
{
    ++w.chiamate;
    CONSOLE_CURSOR_INFO info = w.cursore;
    info.bVisible = visibile ? TRUE : FALSE;
    return SetConsoleCursorInfo(w.proprio, &info) ? 0 : GetLastError();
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
        ++w.chiamate;
        if (!WriteConsoleOutputW(w.proprio, celle.data(), misure, COORD{0, 0}, &zona))
            return GetLastError();
    }
    if (daDare.spostaCursore) {
        ++w.chiamate;
        if (!SetConsoleCursorPosition(w.proprio,
                                      COORD{static_cast<SHORT>(daDare.colonnaCursore), static_cast<SHORT>(daDare.rigaCursore)}))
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
// Plain lines: to a console as they are, to a file or pipe with CRLF.
DWORD InviaRighe(std::string_view testo)
{
    if (w.suConsole)
        return InviaTesto(w.uscita, Utf16(testo));
    std::string righe;
    for (char byte : testo) {
        if (byte == '\n')
            righe += '\r';
        righe += byte;
    }
    return InviaByte(righe);
}

DWORD Invia(std::string_view testo)
{
    if (testo.empty())
        return 0;
    return w.modo == Modo::sequenze ? InviaTesto(w.uscita, Utf16(testo)) : InviaRighe(testo);
}

// Sends `ultimo` and gives the console back as it was found, once: on the
// virtual-terminal path with the sequences that leave the alternate screen,
// in one write; then the modes and the active buffer. The caller holds the
// lock. Returns the error of the write, or 0.
DWORD Resa(std::string_view ultimo)
{
    if (!w.tenuta)
        return Invia(ultimo);
    w.tenuta = false;
    const std::string resa = Restituzione(Xterm());
    DWORD errore = 0;
    if (w.modo == Modo::sequenze) {
        errore = InviaTesto(w.uscita, Utf16(std::string(ultimo) + resa));
        SetConsoleMode(w.uscita, w.modoUscita);
    } else if (w.modo == Modo::celle) {
        SetConsoleActiveScreenBuffer(w.attivo);
        CloseHandle(w.proprio);
        if (w.alternato)
            errore = InviaTesto(w.attivo, Utf16(resa));
        CloseHandle(w.attivo);
        w.proprio = w.attivo = INVALID_HANDLE_VALUE;
    }
    if (w.tastiera)
        SetConsoleMode(w.ingresso, w.modoIngresso);
    return errore;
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

// Standard input that is no keyboard read key by key: a file, a pipe, or
// the console's own line input.
Attesa LeggiFile(char *dove, int quanti)
{
    Attesa attesa;
    DWORD letti = 0;
    if (!ReadFile(w.ingresso, dove, static_cast<DWORD>(quanti), &letti, nullptr)) {
        // A pipe whose writer is gone is the end of input, as is the end of a file.
        const DWORD errore = GetLastError();
        if (errore != ERROR_BROKEN_PIPE && errore != ERROR_HANDLE_EOF)
            attesa.errore = errore;
    }
    attesa.letti = static_cast<int>(letti);
    attesa.fine = attesa.errore == 0 && letti == 0;
    return attesa;
}

// Ctrl-C, Ctrl-Break, closing the window: the system calls this on a thread
// of its own, while the main thread may be presenting. The lock lets an
// update being written finish, and is never let go: nothing is drawn after
// the console is given back.
BOOL WINAPI AllaFine(DWORD)
{
    sezione.lock();
    Resa("");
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
bool PrendiBuffer(Sequenze sequenze, Console &console)
{
    w.attivo = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    w.proprio = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CONSOLE_TEXTMODE_BUFFER, nullptr);
    // A console that writes sequences as text, with no window of its own,
    // hands its text on to a terminal (Wine's console does): there the cells
    // go on the terminal's alternate screen, so that its earlier lines come
    // back. The sequence goes while the buffer it lands in is shown.
    const HWND finestra = GetConsoleWindow();
    w.alternato = sequenze == Sequenze::testo && !(finestra && IsWindowVisible(finestra));
    const Terminale terminale = Xterm();
    if (w.attivo != INVALID_HANDLE_VALUE && w.proprio != INVALID_HANDLE_VALUE) {
        if (w.alternato)
            if (const DWORD errore = InviaTesto(w.attivo, Utf16(terminale.schermoAlternativo))) {
                console.erroreUscita = errore;
                return false;
            }
        if (SetConsoleActiveScreenBuffer(w.proprio)) {
            GetConsoleCursorInfo(w.proprio, &w.cursore);
            console.cursoreVisibile = w.cursore.bVisible ? 1 : 0;
            CONSOLE_SCREEN_BUFFER_INFO info;
            console.coloriPropri = GetConsoleScreenBufferInfo(w.proprio, &info) ? info.wAttributes : 0x07;
            return true;
        }
        if (w.alternato)
            InviaTesto(w.attivo, Utf16(Restituzione(terminale)));
    }
    CloseHandle(w.attivo);
    CloseHandle(w.proprio);
    w.attivo = w.proprio = INVALID_HANDLE_VALUE;
    w.alternato = false;
    return false;
}

} // namespace

void ConsoleSequenze(std::optional<Sequenze> come) { sequenzePerProva = come; }

unsigned long ChiamateConsole() { return w.chiamate; }

std::wstring UltimoTesto() { return w.ultimoTesto; }

void FineDallaConsole(unsigned long evento) { AllaFine(evento); }

Console TrovaConsole()
{
    std::lock_guard blocco(sezione);
    const unsigned long chiamate = w.chiamate;
    w = StatoWindows{};
    w.chiamate = chiamate;
    Console console;
    console.terminale = Xterm();
    w.uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    w.ingresso = GetStdHandle(STD_INPUT_HANDLE);
    if (w.uscita == nullptr || w.uscita == INVALID_HANDLE_VALUE) {
        console.erroreUscita = ERROR_INVALID_HANDLE;
        return console;
    }
    // Ctrl-C and Ctrl-Break end the program as the system's own handler
    // would, with the console given back first when it is ours.
    SetConsoleCtrlHandler(AllaFine, TRUE);
    w.suConsole = GetConsoleMode(w.uscita, &w.modoUscita) != 0;
    console.schermo = w.suConsole;
    console.terminale.utf8 = w.suConsole; // a console shows every glyph through WriteConsoleW
    console.tastiera = GetConsoleMode(w.ingresso, &w.modoIngresso) != 0;
    return console;
}

bool MisuraConsole(int &colonne, int &righe)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(w.modo == Modo::celle ? w.proprio : w.uscita, &info))
        return false;
    colonne = info.srWindow.Right - info.srWindow.Left + 1;
    righe = info.srWindow.Bottom - info.srWindow.Top + 1;
    return true;
}

bool PrendiConsole(Console &console)
{
    std::lock_guard blocco(sezione);
    const Sequenze sequenze = sequenzePerProva ? *sequenzePerProva : ProvaSequenze();
    // No wrapping at the last column: the presenter never counts on it.
    const DWORD modoSequenze =
        ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
    if (sequenze == Sequenze::lette && SetConsoleMode(w.uscita, modoSequenze))
        console.modo = Modo::sequenze;
    else if (PrendiBuffer(sequenze, console))
        console.modo = Modo::celle;
    else
        return false;
    w.modo = console.modo;
    w.tenuta = true;
    // No line input and no echo; Ctrl-C still ends the program; changes of
    // the window's size come as events.
    if (console.tastiera)
        w.tastiera = SetConsoleMode(w.ingresso, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT) != 0;
    return true;
}

unsigned long RendiConsole(std::string_view ultimo)
{
    std::lock_guard blocco(sezione);
    const DWORD errore = Resa(ultimo);
    SetConsoleCtrlHandler(AllaFine, FALSE);
    return errore;
}

unsigned long ScriviConsole(std::string_view bytes)
{
    std::lock_guard blocco(sezione);
    return Invia(bytes);
}

unsigned long ScriviRiquadro(const Riquadro &riquadro)
{
    std::lock_guard blocco(sezione);
    return InviaCelle(riquadro);
}

Attesa AttendiConsole(char *dove, int quanti, int millisecondi, bool ingresso)
{
    Attesa attesa;
    if (!ingresso) {
        Sleep(static_cast<DWORD>(std::max(millisecondi, 0)));
        attesa.scaduta = true;
        return attesa;
    }
    if (!w.tastiera)
        return LeggiFile(dove, quanti);
    const ULONGLONG scadenza = GetTickCount64() + static_cast<ULONGLONG>(std::max(millisecondi, 0));
    for (;;) {
        DWORD limite = INFINITE;
        if (millisecondi >= 0) {
            const ULONGLONG adesso = GetTickCount64();
            limite = adesso >= scadenza ? 0 : static_cast<DWORD>(scadenza - adesso);
        }
        const DWORD esito = WaitForSingleObject(w.ingresso, limite);
        if (esito == WAIT_TIMEOUT) {
            attesa.scaduta = true;
            return attesa;
        }
        // No more events than their keys have room for.
        INPUT_RECORD eventi[32];
        const DWORD massimo = static_cast<DWORD>(std::clamp(quanti / 3, 1, 32));
        DWORD letti = 0;
        if (esito != WAIT_OBJECT_0 || !ReadConsoleInputW(w.ingresso, eventi, massimo, &letti)) {
            attesa.errore = GetLastError();
            return attesa;
        }
        attesa.letti = Tasti(eventi, letti, dove, quanti, attesa.ridimensionata);
        if (attesa.letti > 0 || attesa.ridimensionata)
            return attesa;
    }
}

void AnnunciaConsole(std::string_view, std::string_view) {} // a console's screen reader reads the console

void SuonaConsole(int hertz, int millisecondi) { Beep(static_cast<DWORD>(hertz), static_cast<DWORD>(millisecondi)); }

bool ScartaConsole()
{
    if (!w.tastiera)
        return false;
    // The keys typed go; a change of the window's size among them is still
    // seen to.
    bool ridimensionata = false;
    DWORD attesi = 0;
    while (GetNumberOfConsoleInputEvents(w.ingresso, &attesi) && attesi > 0) {
        INPUT_RECORD eventi[32];
        DWORD letti = 0;
        if (!ReadConsoleInputW(w.ingresso, eventi, 32, &letti) || letti == 0)
            break;
        for (DWORD n = 0; n < letti; ++n)
            ridimensionata = ridimensionata || eventi[n].EventType == WINDOW_BUFFER_SIZE_EVENT;
    }
    return ridimensionata;
}

void AvvisaConsole(std::string_view riga) { Avvisa(Utf16(riga)); }

std::string MotivoConsole(unsigned long errore) { return Utf8(Motivo(static_cast<DWORD>(errore))); }

void EsciConsole(int stato) { ExitProcess(static_cast<UINT>(stato)); }
