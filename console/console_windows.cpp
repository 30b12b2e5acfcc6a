// The console on Windows: the console's own calls for cursor, colours,
// clearing, tones and pauses; text through the standard output stream,
// flushed before every cursor move or colour change so it lands where and
// how it should.
#include "console/schermo.h"

#include <windows.h>

#include <iostream>
#include <string>

namespace {

HANDLE hCon = GetStdHandle(STD_OUTPUT_HANDLE);
WORD attributiOriginali = 0x07;
bool attributiLetti = false;

// The console's handler runs on a thread of its own while the main thread
// may hold the stream's lock: it restores the colours with the console call
// alone and lets the default handler end the program.
BOOL WINAPI AllaFine(DWORD)
{
    if (attributiLetti)
        SetConsoleTextAttribute(hCon, attributiOriginali);
    return FALSE;
}

} // namespace

bool ApriConsole()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(hCon, &info)) {
        attributiOriginali = info.wAttributes;
        attributiLetti = true;
    }
    SetConsoleCtrlHandler(AllaFine, TRUE);
    return true;
}

void ChiudiConsole()
{
    std::cout.flush();
    if (attributiLetti)
        SetConsoleTextAttribute(hCon, attributiOriginali);
}

void gotoRC(short rg, short col)
{
    std::cout.flush();
    SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), COORD{col, rg});
}

void Colore(int attributo)
{
    std::cout.flush();
    SetConsoleTextAttribute(hCon, static_cast<WORD>(attributo));
}

void ScriviTesto(std::string_view testo)
{
    std::size_t n = 0;
    while (n < testo.size()) {
        std::size_t fine = n;
        if (static_cast<unsigned char>(testo[n]) < 0x80) {
            while (fine < testo.size() && static_cast<unsigned char>(testo[fine]) < 0x80)
                ++fine;
            std::cout.write(testo.data() + n, static_cast<std::streamsize>(fine - n));
        } else {
            // Frame glyphs and ì as UTF-16, so they show whatever the
            // console's output code page is.
            std::wstring glifi;
            while (fine < testo.size() && static_cast<unsigned char>(testo[fine]) >= 0x80)
                glifi += static_cast<wchar_t>(Unicode(testo[fine++]));
            std::cout.flush();
            DWORD scritti = 0;
            if (!WriteConsoleW(hCon, glifi.data(), static_cast<DWORD>(glifi.size()), &scritti, nullptr)) {
                // Not a console (redirected): the same glyphs in UTF-8.
                for (std::size_t k = n; k < fine; ++k)
                    std::cout << Glifo(testo[k], true);
            }
        }
        n = fine;
    }
}

void PulisciSchermo()
{
    std::cout.flush();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(hCon, &info)) {
        const DWORD celle = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        DWORD fatte = 0;
        FillConsoleOutputCharacterW(hCon, L' ', celle, COORD{0, 0}, &fatte);
        FillConsoleOutputAttribute(hCon, info.wAttributes, celle, COORD{0, 0}, &fatte);
    }
    SetConsoleCursorPosition(hCon, COORD{0, 0});
}

void Tono(int hertz, int millisecondi)
{
    std::cout.flush();
    const ULONGLONG inizio = GetTickCount64();
    Beep(static_cast<DWORD>(hertz), static_cast<DWORD>(millisecondi));
    // Without a sound device (and under Wine) Beep returns at once: the
    // tone still takes its time, so the notice lasts as long everywhere.
    const ULONGLONG trascorsi = GetTickCount64() - inizio;
    if (trascorsi < static_cast<ULONGLONG>(millisecondi))
        Sleep(static_cast<DWORD>(static_cast<ULONGLONG>(millisecondi) - trascorsi));
}

void Pausa(int millisecondi)
{
    std::cout.flush();
    Sleep(static_cast<DWORD>(millisecondi));
}

void Svuota() { std::cout.flush(); }
