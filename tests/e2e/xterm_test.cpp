// The program in a real X terminal: Debian's xterm with its stock
// resources, on an Xvfb display of its own, typed at with xdotool (real
// key events, Alt and F1 included, and a click) and read back from
// screenshots, pixel by pixel. The POSIX program's alone.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

using Orologio = std::chrono::steady_clock;

// A command's standard output, whole.
std::string Uscita(const std::string &comando)
{
    std::string testo;
    if (FILE *uscita = popen(comando.c_str(), "r")) {
        char porzione[65536];
        for (std::size_t letti; (letti = fread(porzione, 1, sizeof porzione, uscita)) > 0;)
            testo.append(porzione, letti);
        pclose(uscita);
    }
    return testo;
}

// A picture of a window, as xwd writes it (ZPixmap, 24 bits in 32).
struct Immagine {
    int larghezza = 0, altezza = 0;
    std::vector<std::uint32_t> pixel; // 0xRRGGBB, by row

    std::uint32_t Pixel(int x, int y) const { return pixel[static_cast<std::size_t>(y * larghezza + x)]; }
};

std::uint32_t Campo32(const std::string &dati, std::size_t dove, bool grandeFine)
{
    std::uint32_t valore = 0;
    for (int n = 0; n < 4; ++n) {
        const std::uint32_t byte = static_cast<unsigned char>(dati[dove + static_cast<std::size_t>(n)]);
        valore |= grandeFine ? byte << (8 * (3 - n)) : byte << (8 * n);
    }
    return valore;
}

// An XWD file's picture; empty when it is none (the window not mapped yet).
Immagine LeggiXwd(const std::string &dati)
{
    Immagine immagine;
    if (dati.size() < 100)
        return immagine;
    const auto campo = [&](int n) { return Campo32(dati, static_cast<std::size_t>(n) * 4, true); };
    const std::uint32_t intestazione = campo(0), formato = campo(2), larghezza = campo(4), altezza = campo(5);
    const bool grandeFine = campo(7) != 0;
    const std::uint32_t bit = campo(11), passo = campo(12), colori = campo(19);
    const std::size_t inizio = intestazione + static_cast<std::size_t>(colori) * 12;
    if (formato != 2 || bit != 32 || dati.size() < inizio + static_cast<std::size_t>(passo) * altezza)
        return immagine;
    immagine.larghezza = static_cast<int>(larghezza);
    immagine.altezza = static_cast<int>(altezza);
    for (std::uint32_t y = 0; y < altezza; ++y)
        for (std::uint32_t x = 0; x < larghezza; ++x)
            immagine.pixel.push_back(Campo32(dati, inizio + y * passo + x * 4, grandeFine) & 0xFFFFFF);
    return immagine;
}

// What a cell shows: its background (the colour at its centre's blank
// cell, or most of its pixels) and its glyph's colour (the commonest
// other one; none for a blank).
struct Colori {
    std::uint32_t sfondo = 0;
    std::int64_t primoPiano = -1;
};

std::string Esadecimale(std::int64_t colore)
{
    char testo[16];
    std::snprintf(testo, sizeof testo, colore < 0 ? "none" : "#%06llx", static_cast<long long>(colore));
    return testo;
}

class Xterm {
public:
    // Xvfb on the first free display, which it tells on a pipe
    // (-displayfd), so that runs side by side never meet; then xterm on it,
    // 80x27, running `comando` with TERM as given (xterm's own: "xterm"),
    // in an environment of nothing but PATH, the display, an empty home
    // (no resources of anyone's) and a UTF-8 locale.
    Xterm(const std::string &term, const std::string &comando)
    {
        char modello[] = "/tmp/torneo-xterm-XXXXXX";
        if (!mkdtemp(modello))
            throw std::runtime_error("mkdtemp");
        cartella = modello;
        int numero[2];
        if (pipe(numero) != 0)
            throw std::runtime_error("pipe");
        server = fork();
        if (server == 0) {
            dup2(numero[1], 3);
            const int nulla = open("/dev/null", O_WRONLY);
            dup2(nulla, 1);
            dup2(nulla, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        close(numero[1]);
        std::string letto;
        char byte;
        while (read(numero[0], &byte, 1) == 1 && byte != '\n')
            letto += byte;
        close(numero[0]);
        if (letto.empty())
            throw std::runtime_error("Xvfb gave no display");
        display = ":" + letto;
        const std::string guscio = "echo $WINDOWID > " + cartella + "/finestra; " +
                                   (term.empty() ? "" : "TERM=" + term + " ") + comando + "; echo $? > " + cartella +
                                   "/stato; exec sleep 600";
        terminale = fork();
        if (terminale == 0) {
            const std::string percorso = "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
            const std::string variabile = "DISPLAY=" + display;
            const std::string casa = "HOME=" + cartella;
            const int nulla = open("/dev/null", O_WRONLY);
            dup2(nulla, 1);
            dup2(nulla, 2);
            execlp("env", "env", "-i", percorso.c_str(), variabile.c_str(), casa.c_str(), "LANG=C.UTF-8", "xterm",
                   "-geometry", "80x27+0+0", "-e", "sh", "-c", guscio.c_str(), nullptr);
            _exit(127);
        }
    }

    ~Xterm()
    {
        for (pid_t processo : {terminale, server})
            if (processo > 0) {
                kill(processo, SIGTERM);
                waitpid(processo, nullptr, 0);
            }
        std::error_code errore;
        std::filesystem::remove_all(cartella, errore);
    }

    Xterm(const Xterm &) = delete;
    Xterm &operator=(const Xterm &) = delete;

    // xdotool's words on this display: keys and clicks as real events, to
    // the window that has the focus.
    void Xdotool(const std::string &argomenti) const
    {
        Uscita("DISPLAY=" + display + " xdotool " + argomenti + " 2>&1");
    }

    // The window, once its shell has said which it is; "" if not yet.
    std::string Finestra() const
    {
        std::ifstream file(cartella + "/finestra");
        std::string finestra;
        file >> finestra;
        return finestra;
    }

    Immagine Foto() const
    {
        const std::string finestra = Finestra();
        if (finestra.empty())
            return {};
        return LeggiXwd(Uscita("DISPLAY=" + display + " xwd -silent -id " + finestra + " 2>/dev/null"));
    }

    // The program's status, once its shell has written it; -1 before.
    int StatoAllaFine() const
    {
        std::ifstream file(cartella + "/stato");
        int stato = -1;
        file >> stato;
        return stato;
    }

private:
    std::string cartella;
    std::string display; // Xvfb's
    pid_t server = -1;
    pid_t terminale = -1;
};

// The colours of cell (r, c) in a picture of an 80x27 window: its
// background is its first pixel's, inside the internal border.
Colori ColoriCella(const Immagine &immagine, int r, int c)
{
    const int larghezza = immagine.larghezza / 80, altezza = immagine.altezza / 27;
    const int bordoX = (immagine.larghezza - 80 * larghezza) / 2, bordoY = (immagine.altezza - 27 * altezza) / 2;
    std::map<std::uint32_t, int> quanti;
    for (int y = 0; y < altezza; ++y)
        for (int x = 0; x < larghezza; ++x)
            ++quanti[immagine.Pixel(bordoX + c * larghezza + x, bordoY + r * altezza + y)];
    Colori colori;
    int piu = 0;
    for (const auto &[colore, volte] : quanti)
        if (volte > piu) {
            piu = volte;
            colori.sfondo = colore;
        }
    int altri = 0;
    for (const auto &[colore, volte] : quanti)
        if (colore != colori.sfondo && volte > altri) {
            altri = volte;
            colori.primoPiano = colore;
        }
    return colori;
}

// Polls screenshots until `condizione` holds of one; that one, or an empty
// picture (and a failure) after `limite`.
Immagine AttendiFoto(const Xterm &xterm, const std::function<bool(const Immagine &)> &condizione,
                     const std::string &cosa, std::chrono::seconds limite = std::chrono::seconds(30))
{
    const auto fine = Orologio::now() + limite;
    do {
        const Immagine immagine = xterm.Foto();
        if (immagine.larghezza >= 80 && immagine.altezza >= 27 && condizione(immagine))
            return immagine;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Orologio::now() < fine);
    ADD_FAILURE() << "waited in vain for " << cosa;
    return {};
}

// xterm's stock palette for the colours the screen uses, by the screen's
// colour and the entry: with eight colours, a background shows its normal
// colour, and a bright foreground goes as bold, which xterm shows bright
// (its boldColors).
struct Tavolozza {
    std::uint32_t schermo, banner, avviso; // backgrounds: light blue, light yellow, bright white
    std::uint32_t testo, titolo, errore;   // foregrounds: bright white, light magenta, light red
};

struct CasoXterm {
    const char *term; // "": xterm's own, TERM=xterm
    Tavolozza tavolozza;
};

void PrintTo(const CasoXterm &caso, std::ostream *dove) { *dove << (*caso.term ? caso.term : "xterm"); }

class PosixXterm : public ::testing::TestWithParam<CasoXterm> {};

// The main screen's, the banner's and the notice's colours; Alt+1, F1 and
// a click type nothing (the notice comes for the 2 typed after them); a
// whole game plays to 0.
TEST_P(PosixXterm, AGameInXtermWithItsStockSettings)
{
    for (const char *programma : {"Xvfb", "xterm", "xdotool", "xwd"})
        if (std::system(("command -v " + std::string(programma) + " > /dev/null").c_str()) != 0) {
            if (std::getenv("CI"))
                FAIL() << "needs " << programma;
            GTEST_SKIP() << "needs " << programma << " (xvfb, xterm, xdotool, x11-apps)";
        }
    const Tavolozza &attese = GetParam().tavolozza;
    Xterm xterm(GetParam().term, utf8 + e2e::programma);
    const auto sfondo = [](int r, int c, std::uint32_t colore) {
        return [=](const Immagine &immagine) { return ColoriCella(immagine, r, c).sfondo == colore; };
    };
    // Drawn: the caption's last cell is written last but one.
    const Immagine principale = AttendiFoto(
        xterm,
        [&](const Immagine &immagine) {
            return ColoriCella(immagine, 1, 3).sfondo == attese.banner &&
                   ColoriCella(immagine, 25, 77).sfondo == attese.avviso &&
                   ColoriCella(immagine, 26, 40).primoPiano >= 0;
        },
        "the main screen");
    ASSERT_FALSE(principale.pixel.empty());
    const Colori corpo = ColoriCella(principale, 10, 40);
    EXPECT_EQ(Esadecimale(corpo.sfondo), Esadecimale(attese.schermo)) << "the screen";
    const Colori gironi = ColoriCella(principale, 3, 4); // "Girone A": blue on bright white
    EXPECT_EQ(Esadecimale(gironi.sfondo), Esadecimale(attese.avviso));
    const Colori banner = ColoriCella(principale, 1, 20); // a letter of the banner
    EXPECT_EQ(Esadecimale(banner.sfondo), Esadecimale(attese.banner)) << "the banner";
    EXPECT_EQ(Esadecimale(banner.primoPiano), Esadecimale(attese.titolo)) << "the banner's letters";
    const Colori cornice = ColoriCella(principale, 10, 1);
    EXPECT_EQ(Esadecimale(cornice.primoPiano), Esadecimale(attese.testo)) << "the frame";

    xterm.Xdotool("windowfocus --sync " + xterm.Finestra());
    xterm.Xdotool("key alt+1 F1 mousemove --window " + xterm.Finestra() + " 200 150 click 1 key 2 Return");
    const Immagine avviso = AttendiFoto(xterm, sfondo(21, 6, attese.avviso), "the notice");
    ASSERT_FALSE(avviso.pixel.empty());
    const Colori lettera = ColoriCella(avviso, 21, 7); // its P
    EXPECT_EQ(Esadecimale(lettera.sfondo), Esadecimale(attese.avviso)) << "the notice";
    EXPECT_EQ(Esadecimale(lettera.primoPiano), Esadecimale(attese.errore)) << "the notice's letters";
    ASSERT_FALSE(AttendiFoto(xterm, sfondo(21, 6, attese.schermo), "the notice gone").pixel.empty());
    xterm.Xdotool("key 1 Return");
    ASSERT_FALSE(AttendiFoto(xterm, sfondo(7, 12, attese.banner), "the group round's title").pixel.empty());
    xterm.Xdotool("key 2 Return 3 Return 0 Return");
    const auto fine = Orologio::now() + std::chrono::seconds(30);
    while (xterm.StatoAllaFine() < 0 && Orologio::now() < fine)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(xterm.StatoAllaFine(), 0);
}

INSTANTIATE_TEST_SUITE_P(PosixTerminfo, PosixXterm,
                         ::testing::Values(CasoXterm{"", {0x0000EE, 0xCDCD00, 0xE5E5E5, 0xFFFFFF, 0xFF00FF, 0xFF0000}},
                                           CasoXterm{"xterm-256color",
                                                     {0x5C5CFF, 0xFFFF00, 0xFFFFFF, 0xFFFFFF, 0xFF00FF, 0xFF0000}}),
                         [](const auto &caso) { return std::string(*caso.param.term ? "Xterm256color" : "Xterm"); });

} // namespace
} // namespace e2e
