// The Windows console backend on a real console (under Wine, on a
// pseudo-terminal): the calls it makes at each update, counted; on the cells
// path what the console then shows, read back from it; the window's size
// changed under it; and the console given back.
#include "terminale/windows.h"
#include "terminale/glifi.h"
#include "terminale/griglia.h"
#include "console/schermo.h"
#include "menu.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

HANDLE Apri(const wchar_t *nome)
{
    return CreateFileW(nome, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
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
        FlushConsoleInputBuffer(ingresso);
        AzzeraGriglia();
        Avvio(2026);
        gotoRC(23, 72);
    }

    void TearDown() override
    {
        ConsoleSequenze(std::nullopt);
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

    void Tasto(wchar_t carattere)
    {
        INPUT_RECORD evento{};
        evento.EventType = KEY_EVENT;
        evento.Event.KeyEvent.bKeyDown = TRUE;
        evento.Event.KeyEvent.wRepeatCount = 1;
        evento.Event.KeyEvent.uChar.UnicodeChar = carattere;
        Evento(evento);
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
        if (cursore && (info.dwCursorPosition.Y != griglia.rigaCursore || info.dwCursorPosition.X != griglia.colonnaCursore))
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
    ConsoleSequenze(Sequenze::rifiutate);
    ASSERT_TRUE(ApriConsole(false, AspettoSchermo()));
    Chiamate();
    Svuota();
    EXPECT_EQ(Chiamate(), 2u) << "the cells, the cursor placed";
    EXPECT_TRUE(MostraIlModello(true));

    gotoRC(10, 40);
    Scrivi('x');
    gotoRC(14, 3);
    Scrivi(iAccentata);
    gotoRC(23, 72);
    Svuota();
    EXPECT_EQ(Chiamate(), 1u) << "two rows changed, the cursor where it was";
    EXPECT_TRUE(MostraIlModello(true));
    Svuota();
    EXPECT_EQ(Chiamate(), 0u) << "nothing changed";

    Tono(600, 1);
    EXPECT_EQ(Chiamate(), 1u) << "the cursor hidden";
    EXPECT_TRUE(MostraIlModello(false));
    Scrivi('5');
    Svuota();
    EXPECT_EQ(Chiamate(), 3u) << "the cell, the cursor moved and shown";
    EXPECT_TRUE(MostraIlModello(true));

    ChiudiConsole();
    ControllaRestituzione(segno);
}

// The window made too small shows the line and keys do nothing but Ctrl-D;
// large enough again, the screen comes back in one update.
TEST_F(WindowsConsole, ASizeEventRepaintsOrTellsTheSize)
{
    const std::wstring segno = Segna(uscita);
    ConsoleSequenze(Sequenze::rifiutate);
    ASSERT_TRUE(ApriConsole(false, AspettoSchermo()));
    Svuota();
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
    ChiudiConsole();
    ControllaRestituzione(segno);
}

TEST_F(WindowsConsole, SequencesOneWriteAnUpdateOnTheAlternateScreen)
{
    ConsoleSequenze(Sequenze::lette);
    ASSERT_TRUE(ApriConsole(false, AspettoSchermo()));
    DWORD modo = 0;
    GetConsoleMode(uscita, &modo);
    EXPECT_TRUE(modo & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    Chiamate();
    Svuota();
    EXPECT_EQ(Chiamate(), 1u);
    EXPECT_EQ(UltimoTesto().substr(0, 8), L"\x1b[?1049h") << "on the alternate screen";
    EXPECT_NE(UltimoTesto().find(L"\u250C\u2500\u2500"), std::wstring::npos) << "the frame, in UTF-16";

    gotoRC(10, 40);
    Scrivi('x');
    gotoRC(23, 72);
    Svuota();
    EXPECT_EQ(Chiamate(), 1u);
    EXPECT_NE(UltimoTesto().find(L"x"), std::wstring::npos);
    Svuota();
    EXPECT_EQ(Chiamate(), 0u) << "nothing changed";
    Tono(600, 1);
    EXPECT_EQ(Chiamate(), 1u);
    EXPECT_EQ(UltimoTesto(), L"\x1b[?25l") << "the cursor hidden, and no bell: the tone is Beep's";

    Colore(colUscita);
    PulisciSchermo();
    ChiudiConsole();
    EXPECT_EQ(Chiamate(), 1u) << "the last update and the console given back, in one write";
    const std::wstring resa = L"\x1b[0m\x1b[?25h\x1b[?1049l";
    EXPECT_EQ(UltimoTesto().substr(UltimoTesto().size() - resa.size()), resa);
    ControllaRestituzione(L"");
}

// A console that writes sequences as text hands them on to its terminal
// (Wine's): the cells go on the terminal's alternate screen.
TEST_F(WindowsConsole, CellsOnTheAlternateScreenOfATerminalBehind)
{
    const std::wstring segno = Segna(uscita);
    ConsoleSequenze(Sequenze::testo);
    ASSERT_TRUE(ApriConsole(false, AspettoSchermo()));
    EXPECT_EQ(Chiamate(), 1u);
    EXPECT_EQ(UltimoTesto(), L"\x1b[?1049h");
    Svuota();
    EXPECT_EQ(Chiamate(), 2u);
    EXPECT_TRUE(MostraIlModello(true));
    ChiudiConsole();
    EXPECT_EQ(Chiamate(), 1u);
    EXPECT_EQ(UltimoTesto(), L"\x1b[0m\x1b[?25h\x1b[?1049l");
    ControllaRestituzione(segno);
}

TEST_F(WindowsConsole, PlainLinesOneWriteAnUpdate)
{
    ASSERT_TRUE(ApriConsole(true, AspettoSchermo()));
    Chiamate();
    Svuota();
    EXPECT_EQ(Chiamate(), 1u);
    const std::wstring righe = UltimoTesto();
    EXPECT_NE(righe.find(L"Torneo di Calcio"), std::wstring::npos);
    EXPECT_NE(righe.find(L"(speriamo che cos\u00EC l'ITALIA"), std::wstring::npos) << "UTF-16 shows every glyph";
    EXPECT_EQ(righe.find(L"\x1b"), std::wstring::npos);
    EXPECT_EQ(righe.find(L"\u2502"), std::wstring::npos) << "no frame";
    ChiudiConsole();
    ControllaRestituzione(L"");
}

// Ctrl-Break and closing the window: the system calls the console handler
// on a thread of its own while the program waits for keys. The program, a
// child of the test on the same console, gives the console back and ends
// with STATUS_CONTROL_C_EXIT. (Ctrl-C itself is typed at the program in the
// end-to-end tests; Wine's console cannot send the other two.)
TEST_F(WindowsConsole, TheConsoleHandlerGivesBackAndEndsWithTheStatusOfCtrlC)
{
    wchar_t eseguibile[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, eseguibile, MAX_PATH), 0u);
    for (const DWORD evento : {CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT}) {
        SCOPED_TRACE(evento == CTRL_BREAK_EVENT ? "Ctrl-Break" : "closing the window");
        const std::wstring segno = Segna(uscita);
        std::wstring comando = L"\"" + std::wstring(eseguibile) + L"\" --gtest_filter=WindowsConsoleChild.*";
        SetEnvironmentVariableW(L"TORNEO_EVENTO", std::to_wstring(evento).c_str());
        STARTUPINFOW avvio{};
        avvio.cb = sizeof avvio;
        PROCESS_INFORMATION figlio{};
        const BOOL partito =
            CreateProcessW(nullptr, comando.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &avvio, &figlio);
        SetEnvironmentVariableW(L"TORNEO_EVENTO", nullptr);
        ASSERT_TRUE(partito);
        const bool finito = WaitForSingleObject(figlio.hProcess, 10000) == WAIT_OBJECT_0;
        EXPECT_TRUE(finito) << "still running";
        if (!finito)
            TerminateProcess(figlio.hProcess, 1);
        DWORD stato = 0;
        GetExitCodeProcess(figlio.hProcess, &stato);
        EXPECT_EQ(stato, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
        CloseHandle(figlio.hProcess);
        CloseHandle(figlio.hThread);
        ControllaRestituzione(segno);
    }
}

} // namespace

// The program for the test above: the screen shown, the handler called on
// another thread, and a wait for keys that only the end of the process ends.
TEST(WindowsConsoleChild, ShowsTheScreenAndWaits)
{
    const char *evento = std::getenv("TORNEO_EVENTO");
    if (!evento)
        GTEST_SKIP() << "run by TheConsoleHandlerGivesBackAndEndsWithTheStatusOfCtrlC";
    ConsoleSequenze(Sequenze::rifiutate);
    AzzeraGriglia();
    ASSERT_TRUE(ApriConsole(false, AspettoSchermo()));
    Avvio(2026);
    gotoRC(23, 72);
    Svuota();
    std::thread([evento] { FineDallaConsole(std::strtoul(evento, nullptr, 10)); }).detach();
    char tasti[16];
    while (LeggiIngresso(tasti, sizeof tasti, -1) != 0) {
    }
    ADD_FAILURE() << "the input ended first";
}
