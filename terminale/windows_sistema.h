// The Windows calls the console backend (windows.cpp) makes through a seam:
// those its tests must be able to fail, hold or watch. Each has the system
// call's own name and arguments. The program links windows_sistema.cpp,
// where each one is that system call and nothing more; the backend's tests
// link tests/windows_sistema_prova.cpp in its place.
#pragma once

#include <windows.h>

namespace sistema {

// Taking and giving back the console.
HANDLE CreateConsoleScreenBuffer(DWORD accesso, DWORD condivisione);
BOOL GetConsoleScreenBufferInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFO *info);
BOOL GetConsoleCursorInfo(HANDLE buffer, CONSOLE_CURSOR_INFO *info);
BOOL SetConsoleMode(HANDLE console, DWORD modo);
BOOL SetConsoleActiveScreenBuffer(HANDLE buffer);
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE gestore, BOOL aggiungi);

// Every call that writes.
BOOL WriteConsoleW(HANDLE console, const wchar_t *testo, DWORD lunghezza, DWORD *scritti);
BOOL WriteFile(HANDLE file, const void *byte, DWORD quanti, DWORD *scritti);
BOOL WriteConsoleOutputW(HANDLE buffer, const CHAR_INFO *celle, COORD misure, COORD da, SMALL_RECT *zona);
BOOL SetConsoleCursorPosition(HANDLE buffer, COORD posizione);
BOOL SetConsoleCursorInfo(HANDLE buffer, const CONSOLE_CURSOR_INFO *info);

// Reading a file, a pipe or the console's own lines; a tone; the end.
BOOL ReadFile(HANDLE file, void *dove, DWORD quanti, DWORD *letti);
BOOL Beep(DWORD hertz, DWORD millisecondi);
[[noreturn]] void ExitProcess(UINT stato);

} // namespace sistema
