// The backend's seam (terminale/windows_sistema.h) as its tests link it:
// each call is the system's, unless a test made it fail, hold or do what
// another console would (tests/windows_prove.h); the calls that write are
// counted.
#include "terminale/windows_sistema.h"
#include "tests/windows_prove.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

struct Prove {
    std::optional<TrattamentoSequenze> sequenze; // what the console does with sequences, if not what it does
    Chiamata guasta = Chiamata::nessuna;         // a call that fails
    Lettura lettura = nullptr;                   // plain lines read through this, not ReadFile
    void (*trattieni)() = nullptr;               // called before each text write, as a selection holds it
    std::atomic<bool> toniBloccati{std::getenv("TORNEO_TONO_BLOCCATO") != nullptr};
    std::atomic<bool> trattieniExitProcess{false};
    HANDLE exitProcessRaggiunto = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD filoPrincipale = GetCurrentThreadId(); // set before main, on its thread
    PHANDLER_ROUTINE gestore = nullptr;
    HANDLE proprio = INVALID_HANDLE_VALUE; // the last screen buffer made through the seam
    std::mutex scrittura;                  // the count and the last text, written from any thread
    unsigned long chiamate = 0;
    std::wstring ultimoTesto;
};

Prove prove;

// A call made to fail: false, with the error the system would leave.
BOOL Guasta()
{
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
}

bool DiIngresso(HANDLE console)
{
    DWORD eventi = 0;
    return GetNumberOfConsoleInputEvents(console, &eventi) != 0;
}

void Conta(const wchar_t *testo = nullptr, DWORD lunghezza = 0)
{
    const std::lock_guard lucchetto(prove.scrittura);
    ++prove.chiamate;
    if (testo)
        prove.ultimoTesto.assign(testo, lunghezza);
}

} // namespace

void ImponiSequenze(std::optional<TrattamentoSequenze> come) { prove.sequenze = come; }

void GuastaChiamata(Chiamata chiamata) { prove.guasta = chiamata; }

void LetturaConsole(Lettura lettura) { prove.lettura = lettura; }

void TrattieniScritture(void (*trattieni)()) { prove.trattieni = trattieni; }

void BloccaToni(bool bloccati) { prove.toniBloccati = bloccati; }

PHANDLER_ROUTINE GestoreConsole() { return prove.gestore; }

void TrattieniExitProcess(bool trattieni) { prove.trattieniExitProcess = trattieni; }

HANDLE ExitProcessRaggiunto() { return prove.exitProcessRaggiunto; }

unsigned long ChiamateConsole()
{
    const std::lock_guard lucchetto(prove.scrittura);
    return prove.chiamate;
}

std::wstring UltimoTesto()
{
    const std::lock_guard lucchetto(prove.scrittura);
    return prove.ultimoTesto;
}

namespace sistema {

HANDLE CreateConsoleScreenBuffer(DWORD accesso, DWORD condivisione)
{
    if (prove.guasta == Chiamata::bufferProprio) {
        Guasta();
        return INVALID_HANDLE_VALUE;
    }
    prove.proprio = ::CreateConsoleScreenBuffer(accesso, condivisione, nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    return prove.proprio;
}

// The backend tells a console that reads sequences from one that writes
// them as text by where the cursor is after one that moves nothing: at
// the start of the line, or after the text.
BOOL GetConsoleScreenBufferInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFO *info)
{
    if (!::GetConsoleScreenBufferInfo(buffer, info))
        return FALSE;
    if (prove.sequenze == TrattamentoSequenze::lette)
        info->dwCursorPosition.X = 0;
    else if (prove.sequenze == TrattamentoSequenze::testo)
        info->dwCursorPosition.X = 4;
    return TRUE;
}

BOOL GetConsoleCursorInfo(HANDLE buffer, CONSOLE_CURSOR_INFO *info)
{
    return prove.guasta == Chiamata::cursore ? Guasta() : ::GetConsoleCursorInfo(buffer, info);
}

BOOL SetConsoleMode(HANDLE console, DWORD modo)
{
    if (DiIngresso(console)) {
        const bool nostro = modo == (ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT);
        if ((nostro && prove.guasta == Chiamata::modoIngresso) || (!nostro && prove.guasta == Chiamata::resaIngresso))
            return Guasta();
    } else if (prove.sequenze == TrattamentoSequenze::rifiutate && (modo & ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        return Guasta();
    }
    return ::SetConsoleMode(console, modo);
}

BOOL SetConsoleActiveScreenBuffer(HANDLE buffer)
{
    if (prove.guasta == Chiamata::resaBuffer && buffer != prove.proprio)
        return Guasta();
    return ::SetConsoleActiveScreenBuffer(buffer);
}

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE gestore, BOOL aggiungi)
{
    if (prove.guasta == Chiamata::gestore)
        return Guasta();
    if (aggiungi)
        prove.gestore = gestore;
    return ::SetConsoleCtrlHandler(gestore, aggiungi);
}

BOOL WriteConsoleW(HANDLE console, const wchar_t *testo, DWORD lunghezza, DWORD *scritti)
{
    if (prove.trattieni)
        prove.trattieni();
    Conta(testo, lunghezza);
    return ::WriteConsoleW(console, testo, lunghezza, scritti, nullptr);
}

BOOL WriteFile(HANDLE file, const void *byte, DWORD quanti, DWORD *scritti)
{
    Conta();
    return ::WriteFile(file, byte, quanti, scritti, nullptr);
}

BOOL WriteConsoleOutputW(HANDLE buffer, const CHAR_INFO *celle, COORD misure, COORD da, SMALL_RECT *zona)
{
    Conta();
    return ::WriteConsoleOutputW(buffer, celle, misure, da, zona);
}

BOOL SetConsoleCursorPosition(HANDLE buffer, COORD posizione)
{
    Conta();
    return ::SetConsoleCursorPosition(buffer, posizione);
}

BOOL SetConsoleCursorInfo(HANDLE buffer, const CONSOLE_CURSOR_INFO *info)
{
    Conta();
    return ::SetConsoleCursorInfo(buffer, info);
}

BOOL ReadFile(HANDLE file, void *dove, DWORD quanti, DWORD *letti)
{
    if (!prove.lettura)
        return ::ReadFile(file, dove, quanti, letti, nullptr);
    unsigned long quantiLetti = 0;
    const bool riuscita = prove.lettura(static_cast<char *>(dove), quanti, quantiLetti);
    *letti = quantiLetti;
    return riuscita ? TRUE : FALSE;
}

BOOL Beep(DWORD hertz, DWORD millisecondi)
{
    while (prove.toniBloccati)
        Sleep(10);
    return ::Beep(hertz, millisecondi);
}

void ExitProcess(UINT stato)
{
    if (prove.trattieniExitProcess && GetCurrentThreadId() != prove.filoPrincipale) {
        SetEvent(prove.exitProcessRaggiunto);
        Sleep(2000);
    }
    ::ExitProcess(stato);
}

} // namespace sistema
