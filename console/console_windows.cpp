// The console on Windows: the console's own calls for cursor, colours,
// clearing, tones and pauses; text through the standard output stream,
// flushed before every cursor move or colour change so it lands where and
// how it should. Keys are read one by one, without the console's line
// editing and echo, so the program edits the line in its own field. Output
// that is not a console, or --plain, gets plain lines of text from the
// screen model instead.
#include "console/griglia.h"
#include "console/presenta.h"
#include "console/schermo.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

HANDLE hCon = GetStdHandle(STD_OUTPUT_HANDLE);
HANDLE hIn = GetStdHandle(STD_INPUT_HANDLE);
WORD attributiOriginali = 0x07;
bool attributiLetti = false;
DWORD modoOriginale = 0;
bool tastiera = false; // standard input is the console's keyboard
bool semplice = false; // plain lines of text from the screen model
bool suConsole = true; // standard output is a console: the notice's pause takes its time
bool utf8 = false;     // plain lines in UTF-8
unsigned long righeStampate[righeSchermo];
Aspetto aspetto;

// Plain output: the rows drawn since the last update, and before a read the prompt.
void Righe(bool prompt)
{
    std::string righe;
    PresentaRighe(griglia, righeStampate, utf8, aspetto, righe);
    if (prompt)
        righe += RigaPrompt(griglia, utf8, aspetto);
    std::fwrite(righe.data(), 1, righe.size(), stdout);
    std::fflush(stdout);
}

void Restituisci()
{
    if (attributiLetti)
        SetConsoleTextAttribute(hCon, attributiOriginali);
    if (tastiera)
        SetConsoleMode(hIn, modoOriginale);
}

// A key's character as UTF-8 into `dove`; the bytes written.
int Utf8(wchar_t carattere, char *dove)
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

// The console's handler runs on a thread of its own while the main thread
// may hold the stream's lock: it restores the colours with the console call
// alone and lets the default handler end the program.
BOOL WINAPI AllaFine(DWORD)
{
    Restituisci();
    return FALSE;
}

} // namespace

bool ApriConsole(bool soloTesto, const Aspetto &suo)
{
    aspetto = suo;
    DWORD modo = 0;
    suConsole = GetConsoleMode(hCon, &modo) != 0;
    const char *term = std::getenv("TERM");
    semplice = soloTesto || !suConsole || (term && std::strcmp(term, "dumb") == 0);
    if (semplice) {
        utf8 = suConsole && GetConsoleOutputCP() == CP_UTF8;
        return true; // the console, if any, keeps its line input and echo
    }
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(hCon, &info)) {
        attributiOriginali = info.wAttributes;
        attributiLetti = true;
    }
    if (GetConsoleMode(hIn, &modoOriginale)) {
        tastiera = true;
        // No line input and no echo; Ctrl-C still ends the program.
        SetConsoleMode(hIn, ENABLE_PROCESSED_INPUT);
    }
    SetConsoleCtrlHandler(AllaFine, TRUE);
    return true;
}

void ChiudiConsole()
{
    if (semplice) {
        Righe(false);
        return;
    }
    std::cout.flush();
    Restituisci();
}

bool TastieraTerminale() { return tastiera; }

int LeggiIngresso(char *dove, int quanti, int millisecondi)
{
    if (!tastiera) {
        DWORD letti = 0;
        if (!ReadFile(hIn, dove, static_cast<DWORD>(quanti), &letti, nullptr))
            return 0;
        return static_cast<int>(letti);
    }
    const DWORD attesa = millisecondi < 0 ? INFINITE : static_cast<DWORD>(millisecondi);
    for (;;) {
        const DWORD esito = WaitForSingleObject(hIn, attesa);
        if (esito == WAIT_TIMEOUT)
            return -1;
        if (esito != WAIT_OBJECT_0)
            return 0;
        INPUT_RECORD eventi[32];
        DWORD letti = 0;
        if (!ReadConsoleInputW(hIn, eventi, 32, &letti))
            return 0;
        // Characters of keys pressed; keys without one (arrows, function
        // keys) and other events give nothing.
        int scritti = 0;
        for (DWORD n = 0; n < letti; ++n) {
            const KEY_EVENT_RECORD &tasto = eventi[n].Event.KeyEvent;
            if (eventi[n].EventType != KEY_EVENT || !tasto.bKeyDown || tasto.uChar.UnicodeChar == 0)
                continue;
            for (WORD volte = 0; volte < tasto.wRepeatCount && scritti + 3 <= quanti; ++volte)
                scritti += Utf8(tasto.uChar.UnicodeChar, dove + scritti);
        }
        if (scritti > 0)
            return scritti;
    }
}

void ScartaIngresso()
{
    if (tastiera)
        FlushConsoleInputBuffer(hIn);
}

void gotoRC(short rg, short col)
{
    if (semplice)
        return GrigliaVai(rg, col);
    std::cout.flush();
    SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), COORD{col, rg});
}

void Colore(int attributo)
{
    if (semplice)
        return GrigliaColore(attributo);
    std::cout.flush();
    SetConsoleTextAttribute(hCon, static_cast<WORD>(attributo));
}

void ScriviTesto(std::string_view testo)
{
    if (semplice)
        return GrigliaScrivi(testo);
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
    if (semplice)
        return GrigliaPulisci();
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
    if (semplice) {
        Righe(false);
        if (suConsole)
            Sleep(static_cast<DWORD>(millisecondi));
        return;
    }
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
    if (semplice) {
        Righe(false);
        if (suConsole)
            Sleep(static_cast<DWORD>(millisecondi));
        return;
    }
    std::cout.flush();
    Sleep(static_cast<DWORD>(millisecondi));
}

// The console keeps what was drawn on it: nothing to show again.
void RidisegnaTutto() {}

void Svuota()
{
    if (semplice)
        Righe(true);
    else
        std::cout.flush();
}
