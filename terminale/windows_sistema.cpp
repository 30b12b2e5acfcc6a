// The system's own calls behind the backend's seam (windows_sistema.h), as
// the program links them.
#include "windows_sistema.h"

namespace sistema {

HANDLE CreateConsoleScreenBuffer(DWORD accesso, DWORD condivisione)
{
    // Passing null security attributes means child processes do not inherit the handle. On failure
    // the system returns INVALID_HANDLE_VALUE, not null, and that value goes to the caller
    // unchanged.
    return ::CreateConsoleScreenBuffer(accesso, condivisione, nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
}

BOOL GetConsoleScreenBufferInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFO *info)
{
    return ::GetConsoleScreenBufferInfo(buffer, info);
}

BOOL GetConsoleCursorInfo(HANDLE buffer, CONSOLE_CURSOR_INFO *info) { return ::GetConsoleCursorInfo(buffer, info); }

// The leading `::` is essential: inside this namespace the plain name finds this very function,
// which with the same arguments would call itself forever.
BOOL SetConsoleMode(HANDLE console, DWORD modo) { return ::SetConsoleMode(console, modo); }

BOOL SetConsoleActiveScreenBuffer(HANDLE buffer) { return ::SetConsoleActiveScreenBuffer(buffer); }

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE gestore, BOOL aggiungi)
{
    return ::SetConsoleCtrlHandler(gestore, aggiungi);
}

BOOL WriteConsoleW(HANDLE console, const wchar_t *testo, DWORD lunghezza, DWORD *scritti)
{
    return ::WriteConsoleW(console, testo, lunghezza, scritti, nullptr);
}

BOOL WriteFile(HANDLE file, const void *byte, DWORD quanti, DWORD *scritti)
{
    // With no OVERLAPPED structure the call is synchronous, and `scritti` must then point to a
    // real count.
    return ::WriteFile(file, byte, quanti, scritti, nullptr);
}

BOOL WriteConsoleOutputW(HANDLE buffer, const CHAR_INFO *celle, COORD misure, COORD da, SMALL_RECT *zona)
{
    // `zona` goes both ways: the system overwrites it with the rectangle it actually wrote,
    // clipped to the buffer.
    return ::WriteConsoleOutputW(buffer, celle, misure, da, zona);
}

BOOL SetConsoleCursorPosition(HANDLE buffer, COORD posizione) { return ::SetConsoleCursorPosition(buffer, posizione); }

BOOL SetConsoleCursorInfo(HANDLE buffer, const CONSOLE_CURSOR_INFO *info)
{
    return ::SetConsoleCursorInfo(buffer, info);
}

BOOL ReadFile(HANDLE file, void *dove, DWORD quanti, DWORD *letti)
{
    // Success with zero bytes read is how the end of a file shows.
    return ::ReadFile(file, dove, quanti, letti, nullptr);
}

BOOL Beep(DWORD hertz, DWORD millisecondi) { return ::Beep(hertz, millisecondi); }

void ExitProcess(UINT stato) { ::ExitProcess(stato); }

} // namespace sistema
