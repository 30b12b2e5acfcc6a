// The console on Windows. While it runs a screen the program draws in a
// screen buffer of its own, made active for the run: where the console reads
// virtual-terminal sequences each update is the presenter's bytes in one
// WriteConsoleW, elsewhere the rows that changed in one WriteConsoleOutputW
// (and the cursor, when it moves). Keys are read one by one, a change of the
// window's size is seen in the one place it waits, and the console is given
// back on every way out, Ctrl-C and closing the window included, by making
// the buffer active before ours active again: a call that no selection in
// the window holds. Output that is not a console gets plain lines of text,
// in UTF-8. The calls its tests must fail, hold or watch go through a seam
// (windows_sistema.h).
#include "piattaforma.h"
#include "windows_sistema.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// What a console does with virtual-terminal sequences: refuses the mode,
// or takes it and reads them, or takes it and writes them as text (Wine's
// console, which hands its text on to the terminal it runs in).
enum class TrattamentoSequenze { rifiutate, lette, testo };

struct StatoWindows {
    HANDLE uscita = INVALID_HANDLE_VALUE;   // standard output
    HANDLE ingresso = INVALID_HANDLE_VALUE; // standard input
    HANDLE proprio = INVALID_HANDLE_VALUE;  // our own screen buffer, active while the console is ours
    HANDLE attivo = INVALID_HANDLE_VALUE;   // the screen buffer active before ours
    Modo modo = Modo::righe;                // as taken
    bool suConsole = false;                 // standard output is a console
    bool tastiera = false;                  // standard input read key by key, in our input mode
    bool alternato = false;                 // the cells go on the alternate screen of a terminal behind the console
    DWORD modoIngresso = 0;                 // the input mode as found
    CONSOLE_CURSOR_INFO cursore{};          // our own buffer's cursor, as created
    std::string resa;                       // what gives the console back (PreparaResa), and where it goes
    Canale canaleResa = Canale::uscita;
    HANDLE interruzione = nullptr; // a stream: set by Ctrl-C, Ctrl-Break or the closing of the window
};

// How the program ends: its own way (0, the end of input, an error), or as
// Ctrl-C, Ctrl-Break and the closing of the window end it. The first to
// claim it ends the program; the other waits for that end, or is ignored.
enum Fine { nessuna, normale, interrotta };

// What the main thread shares with the console handler's.
struct Condivisa {
    std::timed_mutex sezione;        // held while the console is taken, written to or given back
    std::atomic<bool> tenuta{false}; // the console is ours: its handles and modes stay as they are until given back
    std::atomic<int> fine{nessuna};  // which end was claimed
    std::atomic<bool> flusso{false}; // a stream: Ctrl-C and its kin only ask it to stop
    bool gestore = false;            // the handler is in place
};

StatoWindows w;
Condivisa condivisa;

// The console handler's limits, well within the five seconds the system
// gives it when the window closes: for an update being written to finish,
// and for the text that gives the console back.
const auto attesaAggiornamento = std::chrono::milliseconds(1000);
const DWORD attesaResa = 2000;

// A console with virtual-terminal processing speaks xterm's dialect; its
// window is sized by the user, never asked to grow.
Dialetto Xterm()
{
    Dialetto dialetto;
    dialetto.finestraXterm = false;
    return dialetto;
}

// Claims the end for `quale`: whether this call did (none was claimed).
bool Rivendica(Fine quale)
{
    int nessunaAncora = nessuna;
    return condivisa.fine.compare_exchange_strong(nessunaAncora, quale);
}

// The end claimed by someone else: this thread waits for the process to end.
[[noreturn]] void AttendiLaFine()
{
    for (;;)
        Sleep(INFINITE);
}

// The lock, for the main thread to take, write to or give back the console.
// Once the end by Ctrl-C began nothing more is written: the thread waits
// for the process to end.
std::unique_lock<std::timed_mutex> Blocca()
{
    std::unique_lock lucchetto(condivisa.sezione);
    if (condivisa.fine == interrotta) {
        lucchetto.unlock();
        AttendiLaFine();
    }
    return lucchetto;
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

// Lines as a Windows text file has them: CR LF.
std::string ConCrLf(std::string_view testo)
{
    std::string righe;
    for (char byte : testo) {
        if (byte == '\n')
            righe += '\r';
        righe += byte;
    }
    return righe;
}

// Text to a console; 0, or the error of the call that failed.
DWORD ScriviUtf16(HANDLE dove, std::wstring_view testo)
{
    while (!testo.empty()) {
        DWORD scritti = 0;
        if (!sistema::WriteConsoleW(dove, testo.data(), static_cast<DWORD>(testo.size()), &scritti))
            return GetLastError();
        if (scritti == 0)
            return ERROR_WRITE_FAULT;
        testo.remove_prefix(std::min<std::size_t>(scritti, testo.size()));
    }
    return 0;
}

// Bytes to a file or a pipe; 0, or the error of the call that failed.
DWORD ScriviByte(HANDLE dove, std::string_view byte)
{
    while (!byte.empty()) {
        DWORD scritti = 0;
        if (!sistema::WriteFile(dove, byte.data(), static_cast<DWORD>(byte.size()), &scritti))
            return GetLastError();
        if (scritti == 0)
            return ERROR_WRITE_FAULT;
        byte.remove_prefix(std::min<std::size_t>(scritti, byte.size()));
    }
    return 0;
}

DWORD MostraCursore(bool visibile)
{
    CONSOLE_CURSOR_INFO info = w.cursore;
    info.bVisible = visibile ? TRUE : FALSE;
    return sistema::SetConsoleCursorInfo(w.proprio, &info) ? 0 : GetLastError();
}

// The cells and the cursor to our own buffer: 0, or the error of the call
// that failed.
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
        if (!sistema::WriteConsoleOutputW(w.proprio, celle.data(), misure, COORD{0, 0}, &zona))
            return GetLastError();
    }
    if (daDare.spostaCursore) {
        const COORD posizione{static_cast<SHORT>(daDare.colonnaCursore), static_cast<SHORT>(daDare.rigaCursore)};
        if (!sistema::SetConsoleCursorPosition(w.proprio, posizione))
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

// Text on standard error: UTF-16 to a console, elsewhere UTF-8 with CRLF.
DWORD ScriviErrori(std::string_view testo)
{
    const HANDLE errori = GetStdHandle(STD_ERROR_HANDLE);
    DWORD modoErrori = 0;
    if (GetConsoleMode(errori, &modoErrori))
        return ScriviUtf16(errori, Utf16(testo));
    return ScriviByte(errori, ConCrLf(testo));
}

// Standard output: the presenter's sequences to our own buffer; plain
// lines to a console as they are, to a file or pipe with CRLF.
DWORD Invia(std::string_view testo)
{
    if (testo.empty())
        return 0;
    if (w.modo == Modo::sequenze)
        return ScriviUtf16(w.proprio, Utf16(testo));
    if (w.suConsole)
        return ScriviUtf16(w.uscita, Utf16(testo));
    return ScriviByte(w.uscita, ConCrLf(testo));
}

// Sends `ultimo` and gives the console back as it was found, once: on the
// virtual-terminal path with the bytes PreparaResa prepared, in one write
// through `scrivi` to our own buffer, before the buffer that was active is
// made active again; on the cells path that buffer first, then, where a
// terminal behind the console showed the cells on its alternate screen,
// those bytes to it; the input mode last. Every step is tried whatever the
// others did; the first error, or 0. The handles stay open: a handler giving
// back at the same time may still use them.
DWORD Resa(std::string_view ultimo, DWORD (*scrivi)(HANDLE, std::wstring_view))
{
    const std::string resa = std::exchange(w.resa, std::string());
    if (!condivisa.tenuta) {
        if (w.canaleResa != Canale::uscita) {
            const DWORD errore = Invia(ultimo);
            return errore != 0 || resa.empty() ? errore : ScriviErrori(resa);
        }
        return Invia(std::string(ultimo) + resa);
    }
    DWORD primo = 0;
    const auto annota = [&primo](DWORD errore) {
        if (primo == 0)
            primo = errore;
    };
    if (w.modo == Modo::sequenze)
        annota(scrivi(w.proprio, Utf16(std::string(ultimo) + resa)));
    if (!sistema::SetConsoleActiveScreenBuffer(w.attivo))
        annota(GetLastError());
    if (w.alternato)
        annota(scrivi(w.attivo, Utf16(resa)));
    if (w.tastiera && !sistema::SetConsoleMode(w.ingresso, w.modoIngresso))
        annota(GetLastError());
    condivisa.tenuta = false;
    return primo;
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

// Whether a key event types its character. Keys come as events, never as
// sequences: Escape types nothing, nor does Alt with a key (on a POSIX
// terminal both send an Escape, which the field skips); AltGr, which comes
// as Ctrl with Alt, types its character, and so does letting go of Alt
// after a character's code on the numeric pad.
bool Digitato(const KEY_EVENT_RECORD &tasto)
{
    if (tasto.uChar.UnicodeChar == 0)
        return false;
    if (!tasto.bKeyDown)
        return tasto.wVirtualKeyCode == VK_MENU;
    const DWORD stato = tasto.dwControlKeyState;
    const bool alt = (stato & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    const bool ctrl = (stato & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    return tasto.uChar.UnicodeChar != 0x1B && (!alt || ctrl);
}

// The characters the keys among `eventi` type, as UTF-8 into `dove` (room
// for `quanti` bytes); keys without one (arrows, function keys) give
// nothing. A key held down comes once with its count of repeats; a count
// of 0, which some remote shells' hosts send, is the key typed once.
int Tasti(const INPUT_RECORD *eventi, DWORD numero, char *dove, int quanti)
{
    int scritti = 0;
    for (DWORD n = 0; n < numero; ++n) {
        const KEY_EVENT_RECORD &tasto = eventi[n].Event.KeyEvent;
        if (eventi[n].EventType != KEY_EVENT || !Digitato(tasto))
            continue;
        const WORD ripetizioni = std::max<WORD>(tasto.wRepeatCount, 1);
        for (WORD volte = 0; volte < ripetizioni && scritti + 3 <= quanti; ++volte)
            scritti += TastoInUtf8(tasto.uChar.UnicodeChar, dove + scritti);
    }
    return scritti;
}

// Whether a size event is among `eventi`.
bool Ridimensionata(const INPUT_RECORD *eventi, DWORD numero)
{
    for (DWORD n = 0; n < numero; ++n)
        if (eventi[n].EventType == WINDOW_BUFFER_SIZE_EVENT)
            return true;
    return false;
}

[[noreturn]] void FinisciInterrotta();

// Standard input that is no keyboard read key by key: a file, a pipe, or
// the console's own line input. The read waits as long as it takes: plain
// lines are read only with no limit, and Ctrl-C ends the program from the
// handler's thread meanwhile.
Attesa LeggiFile(char *dove, int quanti)
{
    Attesa attesa;
    DWORD letti = 0;
    SetLastError(0);
    const bool riuscita = sistema::ReadFile(w.ingresso, dove, static_cast<DWORD>(quanti), &letti);
    // Ctrl-C ends a console's line read with nothing read and this error,
    // while the handler runs on a thread of its own, maybe later: no end of
    // input, but the end of the program, with the handler's status. (Read
    // with no error after the handler began, it is taken for the end of
    // input, and the program's own end then waits for the handler's.)
    if (riuscita && letti == 0 && GetLastError() == ERROR_OPERATION_ABORTED)
        FinisciInterrotta();
    if (!riuscita) {
        // A pipe whose writer is gone is the end of input, as is the end of a file.
        const DWORD errore = GetLastError();
        if (errore != ERROR_BROKEN_PIPE && errore != ERROR_HANDLE_EOF)
            attesa.errore = errore;
    }
    attesa.letti = static_cast<int>(letti);
    attesa.fine = attesa.errore == 0 && letti == 0;
    return attesa;
}

// Text the console handler gives back with: written on a thread of its own
// and waited for a while only, since a selection holds it as long as it is
// up. 0 once written, or the error (ERROR_TIMEOUT when still held).
struct Staccata {
    HANDLE dove;
    std::wstring testo;
};

DWORD WINAPI ScriviStaccata(LPVOID dati)
{
    const Staccata *scrittura = static_cast<const Staccata *>(dati);
    const DWORD errore = ScriviUtf16(scrittura->dove, scrittura->testo);
    delete scrittura;
    return errore;
}

DWORD TestoDalGestore(HANDLE dove, std::wstring_view testo)
{
    if (testo.empty())
        return 0;
    Staccata *scrittura = new Staccata{dove, std::wstring(testo)};
    const HANDLE filo = CreateThread(nullptr, 0, ScriviStaccata, scrittura, 0, nullptr);
    if (filo == nullptr) {
        delete scrittura;
        return GetLastError();
    }
    DWORD errore = ERROR_TIMEOUT;
    if (WaitForSingleObject(filo, attesaResa) == WAIT_OBJECT_0)
        GetExitCodeThread(filo, &errore);
    CloseHandle(filo);
    return errore; // a write still held goes with the process
}

// The end by Ctrl-C, Ctrl-Break or the closing of the window, with the
// status a Windows program has after Ctrl-C, once claimed (FinisciInterrotta).
//
// While a selection is up in the console's window, the console holds every
// text write (WriteConsoleW) until it ends, and the main thread may be held
// in one holding the lock. So the lock is waited for a while only: an update
// being written finishes, and nothing is drawn after the console is given
// back (the lock is never let go, and the main thread waits on it for the
// end). Held longer, the console is given back without the lock, which is
// safe: the main thread changes no handle or mode while it holds the
// console. The buffer that was active before ours is made active again
// whatever the text does, and with it come the earlier lines; the text that
// gives a terminal behind the console back goes on a thread of its own,
// after any write held before it (the console lets held writes go in order),
// and the program ends without it after a while. All within the handler's
// five seconds.
[[noreturn]] void Termina()
{
    static_cast<void>(condivisa.sezione.try_lock_for(attesaAggiornamento));
    Resa("", TestoDalGestore);
    sistema::ExitProcess(STATUS_CONTROL_C_EXIT);
}

// The handler runs it, on a thread of its own, and so does the main thread
// when Ctrl-C cut its read: the first to come ends the program, the other
// waits for the end.
[[noreturn]] void FinisciInterrotta()
{
    if (!Rivendica(interrotta))
        AttendiLaFine();
    Termina();
}

BOOL WINAPI AllaFine(DWORD evento)
{
    if (condivisa.flusso) {
        // A stream stops, prints what it has and ends with Ctrl-C's status
        // itself: this thread waits for that, within the system's time.
        SetEvent(w.interruzione);
        AttendiLaFine();
    }
    if (condivisa.fine == normale) {
        // The program's own end is under way and keeps its status: Ctrl-C
        // and Ctrl-Break are ignored; the closing of the window, which ends
        // the program as soon as the handler returns, waits for it.
        if (evento == CTRL_C_EVENT || evento == CTRL_BREAK_EVENT)
            return TRUE;
        AttendiLaFine();
    }
    FinisciInterrotta();
}

// What the console does with virtual-terminal sequences, tried on a screen
// buffer of our own that is never shown: the mode, and where the cursor is
// after a sequence that moves nothing.
TrattamentoSequenze ProvaSequenze()
{
    const HANDLE prova =
        sistema::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (prova == INVALID_HANDLE_VALUE)
        return TrattamentoSequenze::rifiutate;
    TrattamentoSequenze esito = TrattamentoSequenze::rifiutate;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (sistema::SetConsoleMode(prova, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
        ScriviUtf16(prova, L"\x1b[0m") == 0 && sistema::GetConsoleScreenBufferInfo(prova, &info))
        esito = info.dwCursorPosition.X == 0 ? TrattamentoSequenze::lette : TrattamentoSequenze::testo;
    CloseHandle(prova);
    return esito;
}

// Our own buffer at least the screen's size, and never smaller than it is
// (a new buffer takes the window's size): a console window is never larger
// than its buffer, so this is what lets the window grow large enough. A
// console that refuses keeps its size, and the session says when the
// window is too small.
void AlmenoLoSchermo(HANDLE buffer)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!sistema::GetConsoleScreenBufferInfo(buffer, &info))
        return;
    const SHORT colonne = std::max<SHORT>(info.dwSize.X, colonneSchermo);
    const SHORT righe = std::max<SHORT>(info.dwSize.Y, righeSchermo);
    if (colonne != info.dwSize.X || righe != info.dwSize.Y)
        static_cast<void>(SetConsoleScreenBufferSize(buffer, COORD{colonne, righe}));
}

void Rilascia(HANDLE &buffer)
{
    if (buffer != INVALID_HANDLE_VALUE)
        CloseHandle(buffer);
    buffer = INVALID_HANDLE_VALUE;
}

// Our own screen buffer, made active, with a handle of its own on the one
// active before (standard output may stand for whichever buffer is active:
// it does under Wine): for the presenter's sequences where the console reads
// them, for cells elsewhere. Modo::righe when there is none to be had.
Modo PrendiBuffer(TrattamentoSequenze sequenze, Postazione &postazione)
{
    w.attivo = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    w.proprio = sistema::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (w.attivo == INVALID_HANDLE_VALUE || w.proprio == INVALID_HANDLE_VALUE) {
        Rilascia(w.attivo);
        Rilascia(w.proprio);
        return Modo::righe;
    }
    AlmenoLoSchermo(w.proprio);
    // No wrapping at the last column: the presenter never counts on it.
    const DWORD modoSequenze =
        ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
    const Modo modo = sequenze == TrattamentoSequenze::lette && sistema::SetConsoleMode(w.proprio, modoSequenze)
                          ? Modo::sequenze
                          : Modo::celle;
    // A console that writes sequences as text, with no window of its own,
    // hands its text on to a terminal (Wine's console does): there the cells
    // go on the terminal's alternate screen, in the console's own dialect,
    // so that its earlier lines come back. The sequence goes while the
    // buffer it lands in is shown.
    const HWND finestra = GetConsoleWindow();
    w.alternato =
        modo == Modo::celle && sequenze == TrattamentoSequenze::testo && !(finestra && IsWindowVisible(finestra));
    const Dialetto &dialetto = postazione.dialetto;
    DWORD errore = w.alternato ? ScriviUtf16(w.attivo, Utf16(dialetto.schermoAlternativo)) : 0;
    if (errore == 0 && sistema::SetConsoleActiveScreenBuffer(w.proprio)) {
        CONSOLE_SCREEN_BUFFER_INFO info;
        postazione.coloriPropri = sistema::GetConsoleScreenBufferInfo(w.proprio, &info) ? info.wAttributes : 0x07;
        return modo;
    }
    // No buffer of our own to be had: plain lines, back from the alternate
    // screen if it was entered.
    if (errore == 0 && w.alternato)
        errore = ScriviUtf16(w.attivo, Utf16(dialetto.schermoNormale));
    postazione.erroreUscita = errore;
    Rilascia(w.attivo);
    Rilascia(w.proprio);
    w.alternato = false;
    return Modo::righe;
}

// The tones, played one after another on a thread of their own: a Beep that
// takes longer than its tone, or never returns (a sound device that hangs,
// a remote desktop), holds that thread alone, never the program's input or
// screen; the session keeps the notice's time by its own clock. Tones that
// find the queue full are dropped.
struct Toni {
    struct Tono {
        DWORD hertz;
        DWORD millisecondi;
    };
    SRWLOCK lucchetto = SRWLOCK_INIT;
    HANDLE attesi = nullptr; // a semaphore: the tones waiting to be played
    Tono coda[4] = {};
    std::size_t primo = 0;
    std::size_t quanti = 0;
};

Toni toni;

DWORD WINAPI Suonatore(LPVOID)
{
    for (;;) {
        WaitForSingleObject(toni.attesi, INFINITE);
        AcquireSRWLockExclusive(&toni.lucchetto);
        const Toni::Tono tono = toni.coda[toni.primo];
        toni.primo = (toni.primo + 1) % std::size(toni.coda);
        --toni.quanti;
        ReleaseSRWLockExclusive(&toni.lucchetto);
        sistema::Beep(tono.hertz, tono.millisecondi); // no device: no tone, the notice goes on all the same
    }
}

// The thread that plays the tones, started with the first one; false when
// it cannot be (the tones are left out).
bool AvviaSuonatore()
{
    if (toni.attesi)
        return true;
    toni.attesi = CreateSemaphoreW(nullptr, 0, static_cast<LONG>(std::size(toni.coda)), nullptr);
    const HANDLE filo = toni.attesi ? CreateThread(nullptr, 0, Suonatore, nullptr, 0, nullptr) : nullptr;
    if (filo) {
        CloseHandle(filo);
        return true;
    }
    if (toni.attesi)
        CloseHandle(toni.attesi);
    toni.attesi = nullptr;
    return false;
}

} // namespace

namespace {

// An argument in UTF-8 as typed: a surrogate that pairs with none, which
// UTF-16 lets a command line hold and UTF-8 has no character for, as its
// own three bytes (a message echoes it as \uHHHH), never as U+FFFD.
std::string ArgomentoInUtf8(std::wstring_view argomento)
{
    std::string utf8;
    for (std::size_t n = 0; n < argomento.size(); ++n) {
        char32_t valore = argomento[n];
        if (valore >= 0xD800 && valore < 0xDC00 && n + 1 < argomento.size() && argomento[n + 1] >= 0xDC00 &&
            argomento[n + 1] < 0xE000)
            valore = 0x10000 + ((valore - 0xD800) << 10) + (argomento[++n] - 0xDC00);
        if (valore < 0x80) {
            utf8 += static_cast<char>(valore);
        } else if (valore < 0x800) {
            utf8 += static_cast<char>(0xC0 | (valore >> 6));
            utf8 += static_cast<char>(0x80 | (valore & 0x3F));
        } else if (valore < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (valore >> 12));
            utf8 += static_cast<char>(0x80 | ((valore >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (valore & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (valore >> 18));
            utf8 += static_cast<char>(0x80 | ((valore >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((valore >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (valore & 0x3F));
        }
    }
    return utf8;
}

} // namespace

std::vector<std::string> ArgomentiPostazione(int, char **)
{
    int numero = 0;
    wchar_t **argomenti = CommandLineToArgvW(GetCommandLineW(), &numero);
    std::vector<std::string> utf8;
    for (int n = 1; argomenti && n < numero; ++n)
        utf8.push_back(ArgomentoInUtf8(argomenti[n]));
    LocalFree(argomenti);
    return utf8;
}

bool TestoInUtf8() { return true; }

Postazione TrovaPostazione()
{
    const auto lucchetto = Blocca();
    w = StatoWindows{};
    condivisa.tenuta = false;
    // A console found again after one was given back (the tests do) is no
    // longer ending.
    int finita = normale;
    condivisa.fine.compare_exchange_strong(finita, nessuna);
    Postazione postazione;
    postazione.dialetto = Xterm();
    w.uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    w.ingresso = GetStdHandle(STD_INPUT_HANDLE);
    if (w.uscita == nullptr || w.uscita == INVALID_HANDLE_VALUE) {
        postazione.erroreUscita = ERROR_INVALID_HANDLE;
        return postazione;
    }
    // Ctrl-C, Ctrl-Break and the closing of the window end the program as
    // the system's own handler would, with the console given back first
    // when it is ours; a stream they ask to stop.
    if (!condivisa.gestore && !sistema::SetConsoleCtrlHandler(AllaFine, TRUE)) {
        postazione.erroreUscita = GetLastError();
        return postazione;
    }
    condivisa.gestore = true;
    DWORD modoUscita = 0;
    w.suConsole = GetConsoleMode(w.uscita, &modoUscita) != 0;
    postazione.uscitaSuTerminale = w.suConsole;
    DWORD modoErrori = 0;
    postazione.erroriSuTerminale = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &modoErrori) != 0;
    // A console shows every glyph through WriteConsoleW; a file or a pipe
    // gets UTF-8, the bytes of a Linux program under a UTF-8 locale.
    postazione.dialetto.utf8 = true;
    postazione.tastiera = GetConsoleMode(w.ingresso, &w.modoIngresso) != 0;
    return postazione;
}

bool MisuraPostazione(Canale canale, int &colonne, int &righe)
{
    const HANDLE buffer = canale != Canale::uscita            ? GetStdHandle(STD_ERROR_HANDLE)
                          : w.proprio != INVALID_HANDLE_VALUE ? w.proprio
                                                              : w.uscita;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!sistema::GetConsoleScreenBufferInfo(buffer, &info))
        return false;
    colonne = info.srWindow.Right - info.srWindow.Left + 1;
    righe = info.srWindow.Bottom - info.srWindow.Top + 1;
    return true;
}

bool PrendiPostazione(Postazione &postazione)
{
    const auto lucchetto = Blocca();
    postazione.modo = PrendiBuffer(ProvaSequenze(), postazione);
    if (postazione.modo == Modo::righe)
        return false;
    w.modo = postazione.modo;
    // Taken: whatever fails from here on, the console is given back.
    DWORD errore = 0;
    if (w.modo == Modo::celle) {
        if (!sistema::GetConsoleCursorInfo(w.proprio, &w.cursore))
            errore = GetLastError();
        postazione.cursoreVisibile = w.cursore.bVisible ? 1 : 0;
    }
    // No line input and no echo; Ctrl-C still ends the program; changes of
    // the window's size come as events.
    if (errore == 0 && postazione.tastiera) {
        if (!sistema::SetConsoleMode(w.ingresso, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT))
            errore = GetLastError();
        else
            w.tastiera = true;
    }
    postazione.guardaFinestra = true; // a change of the window alone comes as no event
    // What gives the console back is ready before the console is marked
    // taken: a Ctrl-C or a close from then on finds all of it, whenever the
    // session prepares it again.
    w.resa = Restituzione(postazione.dialetto);
    w.canaleResa = Canale::uscita;
    condivisa.tenuta = true; // last: the handler reads what was set above
    postazione.erroreUscita = errore;
    return true;
}

unsigned long RendiPostazione(std::string_view ultimo)
{
    // The program's own end: a Ctrl-C from now on is ignored, or, if its
    // end came first, ends the program.
    if (!Rivendica(normale) && condivisa.fine == interrotta)
        AttendiLaFine();
    const auto lucchetto = Blocca();
    const DWORD errore = Resa(ultimo, ScriviUtf16);
    Rilascia(w.proprio);
    Rilascia(w.attivo);
    return errore;
}

unsigned long ScriviPostazione(Canale canale, std::string_view bytes)
{
    if (canale != Canale::uscita)
        return ScriviErrori(bytes);
    const auto lucchetto = Blocca();
    return Invia(bytes);
}

unsigned long ScriviRiquadro(const Riquadro &riquadro)
{
    const auto lucchetto = Blocca();
    return InviaCelle(riquadro);
}

void DimensionaPostazione(int colonne, int righe)
{
    if (w.proprio == INVALID_HANDLE_VALUE)
        return;
    // As large as asked where the display has room; never larger than the buffer.
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!sistema::GetConsoleScreenBufferInfo(w.proprio, &info))
        return;
    const COORD massime = GetLargestConsoleWindowSize(w.proprio);
    if (massime.X <= 0 || massime.Y <= 0)
        return;
    const SMALL_RECT finestra{0, 0, static_cast<SHORT>(std::min<int>({colonne, massime.X, info.dwSize.X}) - 1),
                              static_cast<SHORT>(std::min<int>({righe, massime.Y, info.dwSize.Y}) - 1)};
    static_cast<void>(SetConsoleWindowInfo(w.proprio, TRUE, &finestra)); // refused: the session tells the size
}

void PrendiFlusso(Postazione &postazione)
{
    // A console whose mode is left as it is may read no sequences: text
    // alone, without colours or attributes.
    Dialetto &dialetto = postazione.dialetto;
    dialetto.colori = 0;
    dialetto.predefiniti.clear();
    dialetto.inverso.clear();
    dialetto.cancellaSotto.clear();
    // Without the event, Ctrl-C ends the program as it ends the game.
    w.interruzione = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    condivisa.flusso = w.interruzione != nullptr;
}

void PreparaResa(Canale canale, std::string_view resa)
{
    // Under the lock, as the console handler reads and clears it.
    const auto lucchetto = Blocca();
    w.resa = resa;
    w.canaleResa = canale;
}

Attesa AttendiPostazione(char *dove, int quanti, int millisecondi, bool ingresso)
{
    Attesa attesa;
    if (ingresso && !w.tastiera)
        return LeggiFile(dove, quanti);
    const DWORD limite = millisecondi < 0 ? INFINITE : static_cast<DWORD>(millisecondi);
    const HANDLE evento = ingresso ? w.ingresso : w.interruzione;
    DWORD esito = WAIT_TIMEOUT;
    if (evento)
        esito = WaitForSingleObject(evento, limite);
    else
        Sleep(limite);
    if (esito == WAIT_OBJECT_0 && !ingresso) {
        attesa.interruzione = 1; // Ctrl-C, Ctrl-Break or the window closed
        return attesa;
    }
    if (esito == WAIT_OBJECT_0) {
        // No more events than their keys have room for.
        INPUT_RECORD eventi[32];
        const DWORD massimo = static_cast<DWORD>(std::clamp(quanti / 3, 1, 32));
        DWORD letti = 0;
        if (!ReadConsoleInputW(w.ingresso, eventi, massimo, &letti)) {
            attesa.errore = GetLastError();
            return attesa;
        }
        attesa.letti = Tasti(eventi, letti, dove, quanti);
        attesa.ridimensionata = Ridimensionata(eventi, letti);
    } else if (esito == WAIT_TIMEOUT) {
        attesa.scaduta = true;
    } else {
        attesa.errore = GetLastError();
    }
    return attesa;
}

void AnnunciaPostazione(std::string_view, std::string_view) {} // a console's screen reader reads the console

void SuonaPostazione(int hertz, int millisecondi)
{
    AcquireSRWLockExclusive(&toni.lucchetto);
    if (AvviaSuonatore() && toni.quanti < std::size(toni.coda)) {
        toni.coda[(toni.primo + toni.quanti) % std::size(toni.coda)] = {static_cast<DWORD>(hertz),
                                                                        static_cast<DWORD>(millisecondi)};
        ++toni.quanti;
        ReleaseSemaphore(toni.attesi, 1, nullptr);
    }
    ReleaseSRWLockExclusive(&toni.lucchetto);
}

void ScartaPostazione()
{
    if (!w.tastiera)
        return;
    // The keys typed go; a new size among them the session measures.
    DWORD attesi = 0;
    while (GetNumberOfConsoleInputEvents(w.ingresso, &attesi) && attesi > 0) {
        INPUT_RECORD eventi[32];
        DWORD letti = 0;
        if (!ReadConsoleInputW(w.ingresso, eventi, 32, &letti) || letti == 0)
            break;
    }
}

std::string MotivoPostazione(unsigned long errore) { return Utf8(Motivo(static_cast<DWORD>(errore))); }

void EsciInterrotta(int) { sistema::ExitProcess(STATUS_CONTROL_C_EXIT); }

void EsciPostazione(int stato)
{
    if (!Rivendica(normale) && condivisa.fine == interrotta)
        AttendiLaFine(); // Ctrl-C's end came first: its status
    sistema::ExitProcess(static_cast<UINT>(stato));
}
