// The Windows console backend on a real console (under Wine, on a
// pseudo-terminal), its calls to the system through the tests' own seam
// (windows_prove.h): the calls it makes at each update, counted; on the
// cells path what the console then shows, read back from it; the window's
// size changed under it; keys; the tones; the console given back, on every
// way out, whichever way comes first; and the program's own messages.
#include "console/schermo.h"
#include "menu.h"
#include "terminale/campo.h"
#include "terminale/glifi.h"
#include "terminale/griglia.h"
#include "terminale/piattaforma.h"
#include "tests/windows_prove.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

HANDLE Apri(const wchar_t *nome)
{
    return CreateFileW(nome, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

// Polls until `condizione` holds, for ten seconds at most: whether it did.
bool Finche(const std::function<bool()> &condizione)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condizione()) {
        if (std::chrono::steady_clock::now() > limite)
            return false;
        Sleep(10);
    }
    return true;
}

HANDLE Ereditabile(HANDLE originale)
{
    HANDLE copia = nullptr;
    DuplicateHandle(GetCurrentProcess(), originale, GetCurrentProcess(), &copia, 0, TRUE, DUPLICATE_SAME_ACCESS);
    return copia;
}

// A child of the test: `comando` on the same console, with TORNEO_PROVA set
// to `prova`, its standard output to `uscita` and its standard error to a
// pipe. Its status (STILL_ACTIVE when it was still running after thirty
// seconds: stopped), and what it wrote to standard error.
struct Figlio {
    DWORD stato = STILL_ACTIVE;
    std::string errori;
};

Figlio Lancia(std::wstring comando, const std::wstring &prova, HANDLE ingresso, HANDLE uscita)
{
    Figlio figlio;
    SECURITY_ATTRIBUTES ereditabile{sizeof ereditabile, nullptr, TRUE};
    HANDLE letturaErrori = nullptr;
    HANDLE errori = nullptr;
    if (!CreatePipe(&letturaErrori, &errori, &ereditabile, 0)) {
        ADD_FAILURE() << "no pipe";
        return figlio;
    }
    SetHandleInformation(letturaErrori, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW avvio{};
    avvio.cb = sizeof avvio;
    avvio.dwFlags = STARTF_USESTDHANDLES;
    avvio.hStdInput = Ereditabile(ingresso);
    avvio.hStdOutput = Ereditabile(uscita);
    avvio.hStdError = errori;
    PROCESS_INFORMATION processo{};
    SetEnvironmentVariableW(L"TORNEO_PROVA", prova.c_str());
    const BOOL partito =
        CreateProcessW(nullptr, comando.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &avvio, &processo);
    SetEnvironmentVariableW(L"TORNEO_PROVA", nullptr);
    CloseHandle(avvio.hStdInput);
    CloseHandle(avvio.hStdOutput);
    CloseHandle(errori);
    if (!partito) {
        ADD_FAILURE() << "not started: " << GetLastError();
        CloseHandle(letturaErrori);
        return figlio;
    }
    if (WaitForSingleObject(processo.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(processo.hProcess, STILL_ACTIVE);
    else
        GetExitCodeProcess(processo.hProcess, &figlio.stato);
    char porzione[512];
    DWORD letti = 0;
    while (ReadFile(letturaErrori, porzione, sizeof porzione, &letti, nullptr) && letti > 0)
        figlio.errori.append(porzione, letti);
    CloseHandle(letturaErrori);
    CloseHandle(processo.hProcess);
    CloseHandle(processo.hThread);
    return figlio;
}

// This test program, to run one of the children at the end of the file.
std::wstring QuestoProgramma()
{
    wchar_t eseguibile[MAX_PATH];
    EXPECT_GT(GetModuleFileNameW(nullptr, eseguibile, MAX_PATH), 0u);
    return L"\"" + std::wstring(eseguibile) + L"\" --gtest_filter=WindowsConsoleChild.*";
}

// Standard input and output are the console, whatever the test's own
// report goes to; the tournament's main screen is drawn, not yet shown.
class WindowsConsole : public ::testing::Test {
protected:
    void SetUp() override
    {
        ingresso = Apri(L"CONIN$");
        uscita = Apri(L"CONOUT$");
        ASSERT_NE(ingresso, INVALID_HANDLE_VALUE) << "no console: run on a terminal";
        ASSERT_NE(uscita, INVALID_HANDLE_VALUE);
        ingressoPrima = GetStdHandle(STD_INPUT_HANDLE);
        uscitaPrima = GetStdHandle(STD_OUTPUT_HANDLE);
        SetStdHandle(STD_INPUT_HANDLE, ingresso);
        SetStdHandle(STD_OUTPUT_HANDLE, uscita);
        ASSERT_TRUE(GetConsoleMode(ingresso, &modoIngresso));
        ASSERT_TRUE(GetConsoleMode(uscita, &modoUscita));
        Misure(colonneSchermo, righeSchermo);
        FlushConsoleInputBuffer(ingresso);
        DichiaraAspetto(AspettoSchermo());
        AzzeraGriglia();
        Avvio(2026);
        gotoRC(23, 72);
    }

    void TearDown() override
    {
        ImponiSequenze(std::nullopt);
        GuastaChiamata(Chiamata::nessuna);
        BloccaToni(false);
        AzzeraIngresso();
        SetStdHandle(STD_INPUT_HANDLE, ingressoPrima);
        SetStdHandle(STD_OUTPUT_HANDLE, uscitaPrima);
        CloseHandle(ingresso);
        CloseHandle(uscita);
    }

    // The calls that wrote since the last time asked.
    unsigned long Chiamate()
    {
        const unsigned long adesso = ChiamateConsole();
        const unsigned long fatte = adesso - contate;
        contate = adesso;
        return fatte;
    }

    void Evento(INPUT_RECORD evento)
    {
        DWORD scritti = 0;
        ASSERT_TRUE(WriteConsoleInputW(ingresso, &evento, 1, &scritti));
    }

    // A key pressed (or let go), with the modifiers in `stato`.
    void Tasto(wchar_t carattere, WORD virtuale = 0, DWORD stato = 0, bool giu = true, WORD ripetizioni = 1)
    {
        INPUT_RECORD evento{};
        evento.EventType = KEY_EVENT;
        evento.Event.KeyEvent.bKeyDown = giu ? TRUE : FALSE;
        evento.Event.KeyEvent.wRepeatCount = ripetizioni;
        evento.Event.KeyEvent.wVirtualKeyCode = virtuale;
        evento.Event.KeyEvent.uChar.UnicodeChar = carattere;
        evento.Event.KeyEvent.dwControlKeyState = stato;
        Evento(evento);
    }

    // The active buffer's window made `colonne` x `righe`, the buffer as it
    // is, as a player drags a window: no event.
    static void Finestra(int colonne, int righe)
    {
        const HANDLE attivo = Apri(L"CONOUT$");
        const SMALL_RECT finestra{0, 0, static_cast<SHORT>(colonne - 1), static_cast<SHORT>(righe - 1)};
        EXPECT_TRUE(SetConsoleWindowInfo(attivo, TRUE, &finestra));
        CloseHandle(attivo);
    }

    // The console as found, whatever a child left: the active buffer, the
    // modes.
    void Ripristina()
    {
        SetConsoleActiveScreenBuffer(uscita);
        SetConsoleMode(ingresso, modoIngresso);
        SetConsoleMode(uscita, modoUscita);
        FlushConsoleInputBuffer(ingresso);
    }

    // The active buffer made `colonne` x `righe`, window and all, and the
    // event the console sends when a window's size changes.
    void Misure(int colonne, int righe)
    {
        const HANDLE attivo = Apri(L"CONOUT$");
        const SMALL_RECT finestra{0, 0, static_cast<SHORT>(colonne - 1), static_cast<SHORT>(righe - 1)};
        const COORD misure{static_cast<SHORT>(colonne), static_cast<SHORT>(righe)};
        // The window always within the buffer: shrink it first, grow it last.
        SetConsoleWindowInfo(attivo, TRUE, &finestra);
        EXPECT_TRUE(SetConsoleScreenBufferSize(attivo, misure));
        EXPECT_TRUE(SetConsoleWindowInfo(attivo, TRUE, &finestra));
        CloseHandle(attivo);
        INPUT_RECORD evento{};
        evento.EventType = WINDOW_BUFFER_SIZE_EVENT;
        evento.Event.WindowBufferSizeEvent.dwSize = misure;
        Evento(evento);
    }

    // Row r of the active buffer, `colonne` cells.
    static std::vector<CHAR_INFO> Riga(int r, int colonne = colonneSchermo)
    {
        const HANDLE attivo = Apri(L"CONOUT$");
        std::vector<CHAR_INFO> celle(static_cast<std::size_t>(colonne));
        SMALL_RECT zona{0, static_cast<SHORT>(r), static_cast<SHORT>(colonne - 1), static_cast<SHORT>(r)};
        EXPECT_TRUE(
            ReadConsoleOutputW(attivo, celle.data(), COORD{static_cast<SHORT>(colonne), 1}, COORD{0, 0}, &zona));
        CloseHandle(attivo);
        return celle;
    }

    static std::wstring Testo(const std::vector<CHAR_INFO> &celle)
    {
        std::wstring testo;
        for (const CHAR_INFO &cella : celle)
            testo += cella.Char.UnicodeChar;
        return testo;
    }

    // The active buffer shows the model cell by cell, and the cursor where
    // the model has it, shown or hidden.
    static ::testing::AssertionResult MostraIlModello(bool cursore)
    {
        for (int r = 0; r < righeSchermo; ++r) {
            const std::vector<CHAR_INFO> celle = Riga(r);
            for (int c = 0; c < colonneSchermo; ++c) {
                const Cella &voluta = griglia.celle[r][c];
                const CHAR_INFO &trovata = celle[static_cast<std::size_t>(c)];
                if (trovata.Char.UnicodeChar != Unicode(voluta.byte) || trovata.Attributes != voluta.attributo)
                    return ::testing::AssertionFailure()
                           << "row " << r << ", column " << c << ": U+" << std::hex << int(trovata.Char.UnicodeChar)
                           << "/" << trovata.Attributes << ", expected U+" << int(Unicode(voluta.byte)) << "/"
                           << voluta.attributo;
            }
        }
        const HANDLE attivo = Apri(L"CONOUT$");
        CONSOLE_SCREEN_BUFFER_INFO info;
        CONSOLE_CURSOR_INFO visibile;
        GetConsoleScreenBufferInfo(attivo, &info);
        GetConsoleCursorInfo(attivo, &visibile);
        CloseHandle(attivo);
        if ((visibile.bVisible != FALSE) != cursore)
            return ::testing::AssertionFailure() << "the cursor is " << (cursore ? "hidden" : "shown");
        if (cursore &&
            (info.dwCursorPosition.Y != griglia.rigaCursore || info.dwCursorPosition.X != griglia.colonnaCursore))
            return ::testing::AssertionFailure()
                   << "the cursor at " << info.dwCursorPosition.Y << ", " << info.dwCursorPosition.X;
        return ::testing::AssertionSuccess();
    }

    // Modes and active buffer as before the program.
    void ControllaRestituzione(const std::wstring &segno)
    {
        DWORD modo = 0;
        EXPECT_TRUE(GetConsoleMode(ingresso, &modo));
        EXPECT_EQ(modo, modoIngresso) << "input mode";
        EXPECT_TRUE(GetConsoleMode(uscita, &modo));
        EXPECT_EQ(modo, modoUscita) << "output mode";
        EXPECT_EQ(Testo(Riga(0)).substr(0, segno.size()), segno) << "the player's buffer is not the one shown";
    }

    HANDLE ingresso = INVALID_HANDLE_VALUE;
    HANDLE uscita = INVALID_HANDLE_VALUE;
    HANDLE ingressoPrima = nullptr;
    HANDLE uscitaPrima = nullptr;
    DWORD modoIngresso = 0;
    DWORD modoUscita = 0;
    unsigned long contate = ChiamateConsole();
};

// Something of the player's in the buffer shown before the program, and
// the cursor on the row below.
std::wstring Segna(HANDLE uscita)
{
    const std::wstring segno = L"prima del torneo";
    std::vector<CHAR_INFO> celle(segno.size());
    for (std::size_t n = 0; n < segno.size(); ++n)
        celle[n] = CHAR_INFO{{segno[n]}, 0x07};
    SMALL_RECT zona{0, 0, static_cast<SHORT>(segno.size() - 1), 0};
    WriteConsoleOutputW(uscita, celle.data(), COORD{static_cast<SHORT>(segno.size()), 1}, COORD{0, 0}, &zona);
    SetConsoleCursorPosition(uscita, COORD{0, 1});
    return segno;
}

TEST_F(WindowsConsole, CellsOneWriteAnUpdateInABufferOfItsOwnGivenBack)
{
    const std::wstring segno = Segna(uscita);
    ImponiSequenze(TrattamentoSequenze::rifiutate);
    ASSERT_TRUE(ApriPostazione(false));
    Chiamate();
    Aggiorna();
    EXPECT_EQ(Chiamate(), 2u) << "the cells, the cursor placed";
    EXPECT_TRUE(MostraIlModello(true));

    gotoRC(10, 40);
    Scrivi('x');
    gotoRC(14, 3);
    Scrivi(iAccentata);
    gotoRC(23, 72);
    Aggiorna();
    EXPECT_EQ(Chiamate(), 1u) << "two rows changed, the cursor where it was";
    EXPECT_TRUE(MostraIlModello(true));
    Aggiorna();
    EXPECT_EQ(Chiamate(), 0u) << "nothing changed";

    Tono(600, 1);
    EXPECT_EQ(Chiamate(), 1u) << "the cursor hidden";
    EXPECT_TRUE(MostraIlModello(false));
    Scrivi('5');
    Aggiorna();
    EXPECT_EQ(Chiamate(), 3u) << "the cell, the cursor moved and shown";
    EXPECT_TRUE(MostraIlModello(true));

    ChiudiPostazione();
    ControllaRestituzione(segno);
}

// The window made too small shows the line and keys do nothing but Ctrl-D;
// large enough again, the screen comes back in one update.
TEST_F(WindowsConsole, ASizeEventRepaintsOrTellsTheSize)
{
    const std::wstring segno = Segna(uscita);
    ImponiSequenze(TrattamentoSequenze::rifiutate);
    ASSERT_TRUE(ApriPostazione(false));
    Aggiorna();
    char letti[16];

    Misure(70, 20);
    Tasto(L'5');
    EXPECT_EQ(LeggiIngresso(letti, sizeof letti, 300), -1) << "the 5 dropped";
    const std::wstring linea = L"almeno 80x27, ora 70x20; Ctrl-C per uscire";
    EXPECT_EQ(Testo(Riga(0, 70)), linea + std::wstring(70 - linea.size(), L' '));
    for (int r = 1; r < 20; ++r)
        EXPECT_EQ(Testo(Riga(r, 70)), std::wstring(70, L' ')) << "row " << r;

    Misure(colonneSchermo, righeSchermo);
    Tasto(L'7');
    Chiamate();
    ASSERT_EQ(LeggiIngresso(letti, sizeof letti, 5000), 1);
    EXPECT_EQ(letti[0], '7');
    EXPECT_EQ(Chiamate(), 3u) << "the whole window, the cursor placed and shown";
    EXPECT_TRUE(MostraIlModello(true));

    Misure(70, 20);
    Tasto(L'\x04');
    EXPECT_EQ(LeggiIngresso(letti, sizeof letti, 5000), 0) << "Ctrl-D ends the input";
    Misure(colonneSchermo, righeSchermo);
    ChiudiPostazione();
    ControllaRestituzione(segno);
}

// Where the console reads sequences they go to a buffer of our own too, in
// one write an update; the player's buffer keeps its mode and, once given
// back, shows its earlier lines.
TEST_F(WindowsConsole, SequencesOneWriteAnUpdateInABufferOfItsOwn)
{
    const std::wstring segno = Segna(uscita);
    ImponiSequenze(TrattamentoSequenze::lette);
    ASSERT_TRUE(ApriPostazione(false));
    const HANDLE attivo = Apri(L"CONOUT$");
    DWORD modo = 0;
    GetConsoleMode(attivo, &modo);
    CloseHandle(attivo);
    EXPECT_TRUE(modo & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    EXPECT_NE(Testo(Riga(0)).substr(0, segno.size()), segno) << "drawn in the player's buffer";
    Chiamate();
    Aggiorna();
    EXPECT_EQ(Chiamate(), 1u);
    EXPECT_EQ(UltimoTesto().substr(0, 8), L"\x1b[?1049h") << "on the alternate screen";
    EXPECT_NE(UltimoTesto().find(L"\u250C\u2500\u2500"), std::wstring::npos) << "the frame, in UTF-16";

    gotoRC(10, 40);
    Scrivi('x');
    gotoRC(23, 72);
    Aggiorna();
    EXPECT_EQ(Chiamate(), 1u);
    EXPECT_NE(UltimoTesto().find(L"x"), std::wstring::npos);
    Aggiorna();
    EXPECT_EQ(Chiamate(), 0u) << "nothing changed";
    Tono(600, 1);
    EXPECT_EQ(Chiamate(), 1u);
    EXPECT_EQ(UltimoTesto(), L"\x1b[?25l") << "the cursor hidden, and no bell: the tone is Beep's";

    Colore(colCongedo);
    PulisciSchermo();
    ChiudiPostazione();
    EXPECT_EQ(Chiamate(), 1u) << "the last update and the console given back, in one write";
    const std::wstring resa = L"\x1b[0m\x1b[?25h\x1b[?1049l";
    EXPECT_EQ(UltimoTesto().substr(UltimoTesto().size() - resa.size()), resa);
    ControllaRestituzione(segno);
}

// NO_COLOR: the screen in the console's own colours, in reverse video where
// the game needs it to be seen. On the cells path the cells say so; on the
// sequences path no sequence sets a colour.
TEST_F(WindowsConsole, NoColorGivesTheConsolesOwnColoursAndReverseVideo)
{
    _putenv("NO_COLOR=1");
    ImponiSequenze(TrattamentoSequenze::rifiutate);
    ASSERT_TRUE(ApriPostazione(false));
    Aggiorna();
    const HANDLE attivo = Apri(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info;
    ASSERT_TRUE(GetConsoleScreenBufferInfo(attivo, &info));
    CloseHandle(attivo);
    const WORD propri = info.wAttributes & 0xFF;
    const WORD inverso = static_cast<WORD>((propri & 0x0F) << 4 | propri >> 4);
    int invertite = 0;
    for (int r = 0; r < righeSchermo; ++r) {
        const std::vector<CHAR_INFO> celle = Riga(r);
        for (int c = 0; c < colonneSchermo; ++c) {
            const bool daInvertire =
                AspettoSchermo().inversi.test(static_cast<std::size_t>(griglia.celle[r][c].attributo));
            invertite += daInvertire;
            EXPECT_EQ(celle[static_cast<std::size_t>(c)].Attributes & 0xFF, daInvertire ? inverso : propri)
                << "row " << r << ", column " << c;
        }
    }
    EXPECT_GT(invertite, 0) << "the banner, the caption rows";
    ChiudiPostazione();

    ImponiSequenze(TrattamentoSequenze::lette);
    ASSERT_TRUE(ApriPostazione(false));
    Aggiorna();
    const std::wstring bytes = UltimoTesto();
    int inversi = 0;
    for (std::size_t da = bytes.find(L"\x1b["); da != std::wstring::npos; da = bytes.find(L"\x1b[", da + 1)) {
        const std::size_t fine = bytes.find_first_not_of(L"0123456789;", da + 2);
        if (fine == std::wstring::npos || bytes[fine] != L'm')
            continue; // a move, an erase
        const std::wstring sgr = bytes.substr(da, fine + 1 - da);
        EXPECT_TRUE(sgr == L"\x1b[0m" || sgr == L"\x1b[0;7m")
            << "a colour: ESC" << std::string(sgr.begin() + 1, sgr.end());
        inversi += sgr == L"\x1b[0;7m";
    }
    EXPECT_GT(inversi, 0);
    ChiudiPostazione();
    _putenv("NO_COLOR=");
}

// A tone that never ends (Beep on a sound device that hangs) holds neither
// the notice, which lasts as long as ever by the session's clock, nor the
// input after it, nor the screen.
TEST_F(WindowsConsole, ATonThatNeverEndsHoldsNeitherTheNoticeNorTheKeys)
{
    ImponiSequenze(TrattamentoSequenze::rifiutate);
    ASSERT_TRUE(ApriPostazione(false));
    Aggiorna();
    BloccaToni(true);
    // Held by the tone, the notice would never end: the guard lets the tone
    // go after thirty seconds, and says it had to. The notice's own time
    // ends long before, however slow the machine.
    const HANDLE finito = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> lasciato{false};
    std::thread guardia([finito, &lasciato] {
        if (WaitForSingleObject(finito, 30000) == WAIT_TIMEOUT) {
            lasciato = true;
            BloccaToni(false);
        }
    });
    const auto inizio = std::chrono::steady_clock::now();
    Tono(6000, 500);
    Tono(600, 500);
    const auto durata = std::chrono::steady_clock::now() - inizio;
    SetEvent(finito);
    guardia.join();
    CloseHandle(finito);
    EXPECT_GE(durata, std::chrono::milliseconds(1000));
    EXPECT_FALSE(lasciato) << "held by the tone";
    gotoRC(10, 40);
    Scrivi('x');
    Aggiorna();
    EXPECT_TRUE(MostraIlModello(true));
    Tasto(L'5');
    char letti[16];
    ASSERT_EQ(LeggiIngresso(letti, sizeof letti, 5000), 1);
    EXPECT_EQ(letti[0], '5');
    ChiudiPostazione();
}

// A console that writes sequences as text hands them on to its terminal
// (Wine's): the cells go on the terminal's alternate screen.
TEST_F(WindowsConsole, CellsOnTheAlternateScreenOfATerminalBehind)
{
    const std::wstring segno = Segna(uscita);
    ImponiSequenze(TrattamentoSequenze::testo);
    ASSERT_TRUE(ApriPostazione(false));
    EXPECT_EQ(Chiamate(), 2u) << "the try of the mode, the terminal's alternate screen";
    EXPECT_EQ(UltimoTesto(), L"\x1b[?1049h");
    Aggiorna();
    EXPECT_EQ(Chiamate(), 2u);
    EXPECT_TRUE(MostraIlModello(true));
    ChiudiPostazione();
    EXPECT_EQ(Chiamate(), 1u);
    EXPECT_EQ(UltimoTesto(), L"\x1b[0m\x1b[?25h\x1b[?1049l");
    ControllaRestituzione(segno);
}

TEST_F(WindowsConsole, PlainLinesOneWriteAnUpdate)
{
    ASSERT_TRUE(ApriPostazione(true));
    Chiamate();
    Aggiorna();
    EXPECT_EQ(Chiamate(), 1u);
    const std::wstring righe = UltimoTesto();
    EXPECT_NE(righe.find(L"Torneo di Calcio"), std::wstring::npos);
    EXPECT_NE(righe.find(L"(speriamo che cos\u00EC l'ITALIA"), std::wstring::npos) << "UTF-16 shows every glyph";
    EXPECT_EQ(righe.find(L"\x1b"), std::wstring::npos);
    EXPECT_EQ(righe.find(L"\u2502"), std::wstring::npos) << "no frame";
    ChiudiPostazione();
    ControllaRestituzione(L"");
}

// On the cells path the buffer of our own fits the screen whatever the
// window it starts in (a window is never larger than its buffer), the
// window is made as large as the display allows, and a change of the window
// alone, as a player drags it, which the console tells no one of, is seen.
TEST_F(WindowsConsole, CellsBufferFitsTheScreenAndTheWindowIsWatched)
{
    Misure(80, 25); // a console's usual window
    const std::wstring segno = Segna(uscita);
    ImponiSequenze(TrattamentoSequenze::rifiutate);
    ASSERT_TRUE(ApriPostazione(false));
    const HANDLE attivo = Apri(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info;
    ASSERT_TRUE(GetConsoleScreenBufferInfo(attivo, &info));
    CloseHandle(attivo);
    EXPECT_GE(info.dwSize.X, colonneSchermo);
    EXPECT_GE(info.dwSize.Y, righeSchermo);
    EXPECT_EQ(info.srWindow.Right - info.srWindow.Left + 1, colonneSchermo);
    EXPECT_EQ(info.srWindow.Bottom - info.srWindow.Top + 1, righeSchermo) << "the display has room for the screen";
    Aggiorna();
    EXPECT_TRUE(MostraIlModello(true));

    // Made smaller: the line while the program waits for keys, and then
    // only Ctrl-D counts.
    const std::string avviso = RigaTroppoPiccolo(AspettoSchermo(), 80, 25);
    const std::wstring linea(avviso.begin(), avviso.end());
    const auto mostraLaLinea = [&linea] { return Testo(Riga(0)).substr(0, linea.size()) == linea; };
    FlushConsoleInputBuffer(ingresso); // the events so far: what follows is the window's change alone
    Finestra(80, 25);
    std::thread digita([&] {
        EXPECT_TRUE(Finche(mostraLaLinea)) << "the smaller window not seen";
        Tasto(L'\x04');
    });
    char letti[16];
    const int fine = LeggiIngresso(letti, sizeof letti, -1);
    digita.join();
    EXPECT_EQ(fine, 0);
    EXPECT_TRUE(mostraLaLinea());

    // Large enough again: the screen, before any key.
    Finestra(colonneSchermo, righeSchermo);
    digita = std::thread([&] {
        const bool vista = Finche([&] { return !mostraLaLinea(); });
        EXPECT_TRUE(vista) << "the larger window not seen";
        Tasto(vista ? L'7' : L'\x04');
    });
    const int quanti = LeggiIngresso(letti, sizeof letti, -1);
    digita.join();
    ASSERT_EQ(quanti, 1);
    EXPECT_EQ(letti[0], '7');
    EXPECT_TRUE(MostraIlModello(true));

    ChiudiPostazione();
    ControllaRestituzione(segno);
    ASSERT_TRUE(GetConsoleScreenBufferInfo(uscita, &info));
    EXPECT_EQ(info.srWindow.Bottom - info.srWindow.Top + 1, 25) << "the player's window as it was";
}

// A size event that brings no new size (the console sends one when the
// alternate screen is entered) repaints nothing: one first screen.
TEST_F(WindowsConsole, ASizeEventWithNoNewSizeRepaintsNothing)
{
    for (const TrattamentoSequenze sequenze : {TrattamentoSequenze::lette, TrattamentoSequenze::rifiutate}) {
        SCOPED_TRACE(sequenze == TrattamentoSequenze::lette ? "sequences" : "cells");
        ImponiSequenze(sequenze);
        ASSERT_TRUE(ApriPostazione(false));
        Aggiorna();
        Chiamate();
        const HANDLE attivo = Apri(L"CONOUT$");
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(attivo, &info);
        CloseHandle(attivo);
        INPUT_RECORD evento{};
        evento.EventType = WINDOW_BUFFER_SIZE_EVENT;
        evento.Event.WindowBufferSizeEvent.dwSize = info.dwSize;
        Evento(evento);
        Tasto(L'5');
        char letti[16];
        ASSERT_EQ(LeggiIngresso(letti, sizeof letti, 5000), 1);
        EXPECT_EQ(letti[0], '5');
        EXPECT_EQ(Chiamate(), 0u) << "repainted";
        ChiudiPostazione();
        ControllaRestituzione(L"");
    }
}

// No screen buffer to be had: plain lines on the console, read a line at a
// time by the console itself, with its echo; one prompt for the one read.
TEST_F(WindowsConsole, WithoutAScreenBufferPlainLinesReadLineByLine)
{
    const std::wstring segno = Segna(uscita);
    ImponiSequenze(TrattamentoSequenze::rifiutate);
    GuastaChiamata(Chiamata::bufferProprio);
    ASSERT_TRUE(ApriPostazione(false));
    EXPECT_FALSE(TastieraTerminale());
    Tasto(L'0', '0');
    Tasto(L'\r', VK_RETURN);
    Chiamate();
    Menu(Ingresso());
    EXPECT_EQ(Chiamate(), 1u) << "one update for the one read";
    const std::wstring righe = UltimoTesto();
    const std::size_t prompt = righe.find(L"Scegli:");
    EXPECT_NE(prompt, std::wstring::npos);
    EXPECT_EQ(righe.find(L"Scegli:", prompt + 1), std::wstring::npos) << "the prompt twice";
    ChiudiPostazione();
    ControllaRestituzione(segno);
}

// Keys come as events: Escape and Alt with a key type nothing, as an
// Escape and a key do on a terminal, and lose nothing typed after them;
// AltGr and a character's code typed with Alt on the numeric pad type
// their character.
TEST_F(WindowsConsole, EscapeAndAltWithAKeyTypeNothing)
{
    struct Premuto {
        wchar_t carattere;
        WORD virtuale;
        DWORD stato;
        bool giu;
    };
    const Premuto alt1{L'1', '1', LEFT_ALT_PRESSED, true};
    const Premuto esc{L'\x1b', VK_ESCAPE, 0, true};
    const Premuto uno{L'1', '1', 0, true};
    const struct {
        const char *nome;
        std::vector<Premuto> tasti;
        const char *linea;
    } casi[] = {
        {"Alt-1", {alt1}, ""},
        {"Escape, 1", {esc, uno}, "1"},
        {"Alt-1, Escape, 1", {alt1, esc, uno}, "1"},
        {"AltGr", {{L'@', 0xDE, RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, true}}, "@"},
        {"Alt 0233 on the numeric pad", {{L'\u00E9', VK_MENU, 0, false}}, "\xC3\xA9"},
    };
    ImponiSequenze(TrattamentoSequenze::rifiutate);
    ASSERT_TRUE(ApriPostazione(false));
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        for (const Premuto &tasto : caso.tasti)
            Tasto(tasto.carattere, tasto.virtuale, tasto.stato, tasto.giu);
        Tasto(L'\r', VK_RETURN);
        std::string linea;
        ASSERT_TRUE(RigaDalCampo(linea));
        EXPECT_EQ(linea, caso.linea);
    }
    ChiudiPostazione();
}

// A key held down comes as one event with its count of repeats: typed that
// many times. A count of 0, which some remote shells' hosts send, is the
// key typed once.
TEST_F(WindowsConsole, AKeyTypesAsOftenAsItsRepeatCountSaysAndAtLeastOnce)
{
    const struct {
        WORD ripetizioni;
        const char *linea;
    } casi[] = {{1, "7"}, {3, "777"}, {0, "7"}};
    ImponiSequenze(TrattamentoSequenze::rifiutate);
    ASSERT_TRUE(ApriPostazione(false));
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.ripetizioni);
        Tasto(L'7', '7', 0, true, caso.ripetizioni);
        Tasto(L'\r', VK_RETURN);
        std::string linea;
        ASSERT_TRUE(RigaDalCampo(linea));
        EXPECT_EQ(linea, caso.linea);
    }
    ChiudiPostazione();
}

// The children's orders, in TORNEO_PROVA.
enum class Ordine { gestorePrima, letturaPrima, gestoreMaiVisto, gestoreSenzaSegno, fineIngresso };

// Ctrl-Break and closing the window: the system calls the console handler
// on a thread of its own while the program waits for keys. The program, a
// child of the test on the same console, gives the console back and ends
// with STATUS_CONTROL_C_EXIT: also while a selection in the window holds
// every text write, the program's update and the handler's own, for good.
// The buffer that was active before is made active again, which no
// selection holds, so the earlier lines are back on every path. (Ctrl-C
// itself is typed at the program in the end-to-end tests; Wine's console
// cannot send the other two, nor make a selection.)
TEST_F(WindowsConsole, TheConsoleHandlerGivesBackAndEndsWithTheStatusOfCtrlC)
{
    const struct {
        const char *nome;
        DWORD evento;
        TrattamentoSequenze sequenze;
        bool selezione;
    } casi[] = {
        {"Ctrl-Break", CTRL_BREAK_EVENT, TrattamentoSequenze::rifiutate, false},
        {"closing the window", CTRL_CLOSE_EVENT, TrattamentoSequenze::rifiutate, false},
        {"closing the window in a selection, sequences", CTRL_CLOSE_EVENT, TrattamentoSequenze::lette, true},
        {"Ctrl-Break in a selection, sequences", CTRL_BREAK_EVENT, TrattamentoSequenze::lette, true},
        {"closing the window in a selection, cells on a terminal", CTRL_CLOSE_EVENT, TrattamentoSequenze::testo, true},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const std::wstring segno = Segna(uscita);
        const std::wstring prova = L"fine " + std::to_wstring(caso.evento) + L" " +
                                   std::to_wstring(static_cast<int>(caso.sequenze)) + L" " +
                                   std::to_wstring(caso.selezione ? 1 : 0);
        const Figlio figlio = Lancia(QuestoProgramma(), prova, ingresso, uscita);
        EXPECT_EQ(figlio.stato, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
        ControllaRestituzione(segno);
        Ripristina();
    }
}

// Ctrl-C during a read of plain lines ends the console's read with nothing
// read, while the handler runs on a thread of its own: in whatever order
// the two come, the status is Ctrl-C's. The end of input is still the end.
TEST_F(WindowsConsole, CtrlCInAReadOfPlainLinesEndsWithItsStatus)
{
    const struct {
        const char *nome;
        Ordine ordine;
        DWORD stato;
    } casi[] = {
        {"the handler begins before the read returns", Ordine::gestorePrima, STATUS_CONTROL_C_EXIT},
        {"the read returns as the handler begins", Ordine::letturaPrima, STATUS_CONTROL_C_EXIT},
        {"the read returns, the handler comes too late", Ordine::gestoreMaiVisto, STATUS_CONTROL_C_EXIT},
        {"the handler begins, the read returns with no error", Ordine::gestoreSenzaSegno, STATUS_CONTROL_C_EXIT},
        {"the end of input", Ordine::fineIngresso, 0},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        for (int volta = 0; volta < 3; ++volta) {
            const Figlio figlio =
                Lancia(QuestoProgramma(), L"ctrlc " + std::to_wstring(static_cast<int>(caso.ordine)), ingresso, uscita);
            EXPECT_EQ(figlio.stato, caso.stato) << "run " << volta;
            EXPECT_EQ(figlio.errori, "");
        }
        ControllaRestituzione(L"");
        Ripristina();
    }
}

// Ctrl-C, Ctrl-Break or the closing of the window while the program gives
// the console back at its own end: that end keeps its status, 0, and the
// console comes back; never the handler's end over it. The handler comes
// while the give-back's write is held, as a selection would hold it.
TEST_F(WindowsConsole, CtrlCDuringTheGiveBackLeavesTheProgramsOwnEnd)
{
    for (const DWORD evento : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT}) {
        SCOPED_TRACE(evento);
        const std::wstring segno = Segna(uscita);
        for (int volta = 0; volta < 3; ++volta) {
            const Figlio figlio = Lancia(QuestoProgramma(), L"resa " + std::to_wstring(evento), ingresso, uscita);
            EXPECT_EQ(figlio.stato, 0u) << "run " << volta;
            ControllaRestituzione(segno);
            Ripristina();
        }
    }
}

// Ctrl-C or the closing of the window as soon as the backend has taken the
// console, before the session has told it how to give it back: the console
// comes back whole all the same, the text that leaves the alternate screen
// included, on both paths. (The child takes the console through the
// backend alone, and the handler runs in that gap.)
TEST_F(WindowsConsole, TheHandlerRightAfterTheConsoleIsTakenGivesItAllBack)
{
    const struct {
        const char *nome;
        DWORD evento;
        TrattamentoSequenze sequenze;
    } casi[] = {
        {"Ctrl-C, sequences", CTRL_C_EVENT, TrattamentoSequenze::lette},
        {"closing the window, cells on a terminal", CTRL_CLOSE_EVENT, TrattamentoSequenze::testo},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const std::wstring segno = Segna(uscita);
        const Figlio figlio =
            Lancia(QuestoProgramma(),
                   L"presa " + std::to_wstring(caso.evento) + L" " + std::to_wstring(static_cast<int>(caso.sequenze)),
                   ingresso, uscita);
        EXPECT_EQ(figlio.stato, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
        EXPECT_EQ(figlio.errori, "\x1b[0m\x1b[?25h\x1b[?1049l") << "the handler's last text";
        ControllaRestituzione(segno);
        Ripristina();
    }
}

// A call that takes or gives back the console and fails is told: the
// console given back as far as it goes, the reason, status 1.
TEST_F(WindowsConsole, AFailedCallToTakeOrGiveBackEndsWithTheReason)
{
    const struct {
        const char *nome;
        Chiamata chiamata;
        TrattamentoSequenze sequenze;
    } casi[] = {
        {"the console handler", Chiamata::gestore, TrattamentoSequenze::rifiutate},
        {"the cursor of our buffer", Chiamata::cursore, TrattamentoSequenze::rifiutate},
        {"the input mode set", Chiamata::modoIngresso, TrattamentoSequenze::rifiutate},
        {"the active buffer given back, cells", Chiamata::resaBuffer, TrattamentoSequenze::rifiutate},
        {"the active buffer given back, sequences", Chiamata::resaBuffer, TrattamentoSequenze::lette},
        {"the input mode given back", Chiamata::resaIngresso, TrattamentoSequenze::rifiutate},
    };
    const std::string motivo = "torneo: errore di scrittura: " + MotivoPostazione(ERROR_GEN_FAILURE) + "\r\n";
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Figlio figlio = Lancia(QuestoProgramma(),
                                     L"guasto " + std::to_wstring(static_cast<int>(caso.chiamata)) + L" " +
                                         std::to_wstring(static_cast<int>(caso.sequenze)),
                                     ingresso, uscita);
        EXPECT_EQ(figlio.stato, 1u);
        EXPECT_EQ(figlio.errori, motivo);
        Ripristina();
    }
}

// The program itself: an argument echoed as typed, whatever the code page,
// and quoted;
// --help's write error in the system's words, as the game's.
TEST_F(WindowsConsole, TheProgramsMessagesInUtf8AndTheSystemsWords)
{
    // A path of the machine that built it (cross-built, under Wine) is on
    // Wine's drive Z:.
    std::wstring programma = TORNEO_EXE;
    if (programma.front() == L'/')
        programma = L"Z:" + programma;
    std::replace(programma.begin(), programma.end(), L'/', L'\\');
    const std::wstring comando = L"\"" + programma + L"\"";

    const Figlio argomento = Lancia(comando + L" citt\u00E0", L"", ingresso, uscita);
    EXPECT_EQ(argomento.stato, 2u);
    EXPECT_EQ(argomento.errori, "torneo: argomento inatteso: citt\xC3\xA0\r\nprova: torneo --help\r\n");
    // Quoted as the POSIX program quotes it, and a surrogate that pairs
    // with none, which only UTF-16 can hold, by its value.
    const Figlio citato = Lancia(comando + L" --seed=\x1B[?1049h\xD800\x202E"
                                           L"7",
                                 L"", ingresso, uscita);
    EXPECT_EQ(citato.stato, 2u);
    EXPECT_EQ(citato.errori.substr(0, citato.errori.find("\r\n")),
              "torneo: seme non valido: '\\e[?1049h\\ud800\\u202e7' (un numero da 0 a 4294967295)");

    wchar_t cartella[MAX_PATH];
    wchar_t nome[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, cartella), 0u);
    ASSERT_NE(GetTempFileNameW(cartella, L"trn", 0, nome), 0u);
    const HANDLE soloLettura = CreateFileW(nome, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(soloLettura, INVALID_HANDLE_VALUE);
    const Figlio aiuto = Lancia(comando + L" --help", L"", ingresso, soloLettura);
    CloseHandle(soloLettura);
    EXPECT_EQ(aiuto.stato, 1u);
    EXPECT_EQ(aiuto.errori, "torneo: errore di scrittura: " + MotivoPostazione(ERROR_ACCESS_DENIED) + "\r\n");
}

// The orders of a read cut by Ctrl-C and its handler, played by the read.
// The handler, once it got as far as ending the program, is held there a
// while: what the main thread does meanwhile shows.
Ordine ordine = Ordine::fineIngresso;

bool LetturaInterrotta(char *, unsigned long, unsigned long &letti)
{
    letti = 0;
    if (ordine == Ordine::gestorePrima || ordine == Ordine::letturaPrima || ordine == Ordine::gestoreSenzaSegno)
        std::thread([] { GestoreConsole()(CTRL_C_EVENT); }).detach();
    if (ordine == Ordine::gestorePrima || ordine == Ordine::gestoreSenzaSegno)
        WaitForSingleObject(ExitProcessRaggiunto(), INFINITE);
    const bool ctrlC = ordine != Ordine::fineIngresso && ordine != Ordine::gestoreSenzaSegno;
    SetLastError(ctrlC ? ERROR_OPERATION_ABORTED : 0);
    return true;
}

} // namespace

// The children of the tests above, one for each TORNEO_PROVA:
// - "fine E S T": the screen shown on a console that does S with sequences,
//   the handler called with event E on another thread while the program
//   waits for keys, or, with T, while a selection holds every text write;
// - "resa E": the screen shown with sequences, the handler called with
//   event E while the program's last write, which gives the console back,
//   is held: until the handler returns, or for a second;
// - "ctrlc O": the program on plain lines, its read cut by Ctrl-C in order O;
// - "guasto C S": the program on a console that does S with sequences, call
//   C failing;
// - "presa E S": the console taken by the backend alone, on a console that
//   does S with sequences, and at once the handler called with event E; the
//   text it wrote last goes to standard error, and it ends the child.
// Each ends as the program would: it returns from main, status 0.
TEST(WindowsConsoleChild, RunsAsTheProgram)
{
    const char *prova = std::getenv("TORNEO_PROVA");
    if (!prova)
        GTEST_SKIP() << "run by the tests of the handler, of Ctrl-C and of the failed calls";
    char tipo[8] = "";
    int primo = 0;
    int secondo = 0;
    int terzo = 0;
    ASSERT_GE(std::sscanf(prova, "%7s %d %d %d", tipo, &primo, &secondo, &terzo), 2);
    const std::string quale = tipo;
    DichiaraAspetto(AspettoSchermo());
    AzzeraGriglia();
    if (quale == "fine") {
        ImponiSequenze(static_cast<TrattamentoSequenze>(secondo));
        ASSERT_TRUE(ApriPostazione(false));
        Avvio(2026);
        gotoRC(23, 72);
        Aggiorna();
        static const DWORD evento = static_cast<DWORD>(primo);
        if (terzo) {
            // The handler once the program's next update is held.
            static const HANDLE trattenuta = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            TrattieniScritture([] {
                SetEvent(trattenuta);
                Sleep(INFINITE);
            });
            std::thread([] {
                WaitForSingleObject(trattenuta, INFINITE);
                GestoreConsole()(evento);
            }).detach();
            gotoRC(10, 40);
            Scrivi('x');
            Aggiorna();
        }
        std::thread([] { GestoreConsole()(evento); }).detach();
        char tasti[16];
        while (LeggiIngresso(tasti, sizeof tasti, -1) != 0) {
        }
        ADD_FAILURE() << "the input ended first";
        return;
    }
    if (quale == "resa") {
        static const DWORD evento = static_cast<DWORD>(primo);
        ImponiSequenze(TrattamentoSequenze::lette);
        ASSERT_TRUE(ApriPostazione(false));
        Avvio(2026);
        Aggiorna();
        Congedo();
        TrattieniScritture([] {
            TrattieniScritture(nullptr);
            static const HANDLE tornato = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            std::thread([] {
                GestoreConsole()(evento);
                SetEvent(tornato);
            }).detach();
            WaitForSingleObject(tornato, 1000);
        });
        ChiudiPostazione();
        ExitProcess(0);
    }
    if (quale == "presa") {
        static const DWORD evento = static_cast<DWORD>(primo);
        ImponiSequenze(static_cast<TrattamentoSequenze>(secondo));
        TrattieniExitProcess(true);
        Postazione postazione = TrovaPostazione();
        ASSERT_TRUE(PrendiPostazione(postazione));
        std::thread([] { GestoreConsole()(evento); }).detach();
        WaitForSingleObject(ExitProcessRaggiunto(), INFINITE);
        const std::wstring testo = UltimoTesto();
        const std::string scritto(testo.begin(), testo.end()); // ASCII
        DWORD scritti = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), scritto.data(), static_cast<DWORD>(scritto.size()), &scritti,
                  nullptr);
        Sleep(INFINITE);
    }
    if (quale == "ctrlc") {
        ordine = static_cast<Ordine>(primo);
        LetturaConsole(LetturaInterrotta);
        TrattieniExitProcess(true);
        ASSERT_TRUE(ApriPostazione(true));
    } else {
        GuastaChiamata(static_cast<Chiamata>(primo));
        ImponiSequenze(static_cast<TrattamentoSequenze>(secondo));
        ASSERT_TRUE(ApriPostazione(false));
    }
    Avvio(2026);
    if (quale == "ctrlc")
        Menu(Ingresso());
    else
        Aggiorna();
    Congedo();
    ChiudiPostazione();
    ExitProcess(0);
}
