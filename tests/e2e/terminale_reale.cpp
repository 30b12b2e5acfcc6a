#include "tests/e2e/terminale_reale.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace reale {

namespace {

std::string Esegui(const std::string &comando)
{
    std::string uscita;
    FILE *processo = popen(comando.c_str(), "r");
    if (!processo)
        throw std::runtime_error("cannot run: " + comando);
    std::array<char, 4096> porzione{};
    std::size_t letti;
    while ((letti = std::fread(porzione.data(), 1, porzione.size(), processo)) > 0)
        uscita.append(porzione.data(), letti);
    pclose(processo);
    return uscita;
}

// What the shell sends the terminal once the program has ended and its
// status is known, when the pane's bytes are recorded: an operating system
// command no terminal knows, which tmux ignores. Once it is in the
// recording, so is everything the program sent before it.
const std::string fineRegistrazione = "\x1b]7770;torneo-e2e\x1b\\";

std::string LeggiFile(const std::string &percorso)
{
    std::ifstream file(percorso);
    std::stringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

// Colour index of an SGR parameter: 30-37/40-47 standard, 90-97/100-107 bright.
int DaSgr(int valore, int base)
{
    if (valore >= base && valore <= base + 7)
        return valore - base;
    if (valore >= base + 60 && valore <= base + 67)
        return valore - base - 60 + 8;
    return -2;
}

void ApplicaSgr(const std::string &parametri, int &primoPiano, int &sfondo, bool &inverso)
{
    std::vector<int> valori;
    std::stringstream lettore(parametri);
    std::string pezzo;
    while (std::getline(lettore, pezzo, ';'))
        valori.push_back(pezzo.empty() ? 0 : std::stoi(pezzo));
    if (valori.empty())
        valori.push_back(0);
    for (std::size_t n = 0; n < valori.size(); ++n) {
        const int v = valori[n];
        if (v == 0) {
            primoPiano = sfondo = -1;
            inverso = false;
        } else if (v == 7 || v == 27)
            inverso = v == 7;
        else if (v == 39)
            primoPiano = -1;
        else if (v == 49)
            sfondo = -1;
        else if ((v == 38 || v == 48) && n + 2 < valori.size() && valori[n + 1] == 5) {
            (v == 38 ? primoPiano : sfondo) = valori[n + 2];
            n += 2;
        } else if (DaSgr(v, 30) >= 0)
            primoPiano = DaSgr(v, 30);
        else if (DaSgr(v, 40) >= 0)
            sfondo = DaSgr(v, 40);
    }
}

} // namespace

std::string Virgolette(const std::string &testo)
{
    std::string risultato = "'";
    for (char c : testo)
        risultato += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return risultato + "'";
}

std::string Schermata::Testo(int r, int da, int quanti) const
{
    std::string testo;
    for (int c = da; c < da + quanti && c < static_cast<int>(celle[r].size()); ++c)
        testo += celle[r][c].glifo;
    return testo;
}

std::string Schermata::Testo(int r) const { return Testo(r, 0, static_cast<int>(celle[r].size())); }

std::string Schermata::Disegno() const
{
    std::string disegno = "cursor at " + std::to_string(rigaCursore) + ", " + std::to_string(colonnaCursore) + "\n";
    for (int r = 0; r < static_cast<int>(celle.size()); ++r)
        disegno += "[" + Testo(r) + "]\n";
    return disegno;
}

Terminale::Terminale(const std::string &comando, int colonne, int righe, const std::string &poi, bool registra)
{
    char modello[] = "/tmp/torneo-e2e-XXXXXX";
    if (!mkdtemp(modello))
        throw std::runtime_error("mkdtemp");
    cartella = modello;
    socket = cartella + "/tmux";
    // The shell catches Ctrl-C and Ctrl-\, so that it outlives the program
    // to record its status; the program still starts with the default actions.
    // When recording, the shell waits for the recording to start, and marks
    // its end. The settings after the program are recorded once they are as
    // before it, or after 5 seconds: under Wine the console host, which
    // outlives the program, gives the terminal back. The status goes last,
    // so that once it is there the settings after the program are too.
    registrato = registra;
    const std::string via = registra ? "while [ ! -e " + cartella + "/via ]; do sleep 0.01; done; " : "";
    const std::string fine = registra ? "printf '\\033]7770;torneo-e2e\\033\\\\'; " : ""; // fineRegistrazione
    const std::string comePrima = "torneo_e2e_attese=0; while [ \"$(stty -g)\" != \"$(cat " + cartella +
                                  "/stty-prima)\" ] && [ $torneo_e2e_attese -lt 100 ]; do sleep 0.05; "
                                  "torneo_e2e_attese=$((torneo_e2e_attese + 1)); done; ";
    const std::string guscio = via + "trap : INT QUIT; stty -g > " + cartella + "/stty-prima; " + comando +
                               "; torneo_e2e_stato=$?; " + comePrima + "stty -g > " + cartella + "/stty-dopo; " + fine +
                               "echo $torneo_e2e_stato > " + cartella + "/stato; " + poi + "; exec sleep 600";
    Tmux("-f /dev/null new-session -d -s prova -x " + std::to_string(colonne) + " -y " + std::to_string(righe) + " " +
         Virgolette("sh -c " + Virgolette(guscio)));
    if (registra) {
        Tmux("pipe-pane -O -t prova " + Virgolette("cat > " + cartella + "/ricevuto"));
        Esegui("touch " + Virgolette(cartella + "/via"));
    }
    Tmux("set-hook -g alert-bell " + Virgolette("run-shell " + Virgolette("echo >> " + cartella + "/campanelli")));
}

Terminale::~Terminale()
{
    Tmux("kill-server");
    Esegui("rm -rf " + Virgolette(cartella));
}

std::string Terminale::Tmux(const std::string &argomenti) const
{
    return Esegui("tmux -u -S " + Virgolette(socket) + " " + argomenti + " 2>/dev/null");
}

void Terminale::Digita(const std::string &testo) { Tmux("send-keys -t prova -l " + Virgolette(testo)); }

// Pasted, so that the bytes reach the program in one write, as a
// terminal sends a key's sequence: send-keys would send each byte as a key
// of its own, and a loaded machine may let the program read them apart.
// The program asks for no bracketed paste, and -r keeps line feeds as they
// are.
void Terminale::Invia(const std::string &bytes)
{
    const std::string file = cartella + "/invio";
    std::ofstream(file, std::ios::binary) << bytes;
    Tmux("load-buffer -b invio " + Virgolette(file) + " \\; paste-buffer -d -r -b invio -t prova");
}

std::string Terminale::Tty() const
{
    std::string tty = Tmux("display -p -t prova '#{pane_tty}'");
    while (!tty.empty() && tty.back() == '\n')
        tty.pop_back();
    return tty;
}

void Terminale::ScriviSulTerminale(const std::string &bytes) { std::ofstream(Tty(), std::ios::binary) << bytes; }

void Terminale::Tasto(const std::string &nome) { Tmux("send-keys -t prova " + nome); }

void Terminale::Dimensioni(int colonne, int righe)
{
    Tmux("resize-window -t prova -x " + std::to_string(colonne) + " -y " + std::to_string(righe));
}

std::string Terminale::ImpostazioniPrima() const { return LeggiFile(cartella + "/stty-prima"); }

std::string Terminale::ImpostazioniDopo() const { return LeggiFile(cartella + "/stty-dopo"); }

std::string Terminale::ImpostazioniOra() const { return Esegui("stty -g < " + Virgolette(Tty())); }

Schermata Terminale::Leggi() const
{
    // The cursor and the cells in one call of the tmux client, so that both
    // are of the same moment. The client sends its commands (split at the
    // lone ";") to the server in one message; the server queues them for the
    // client and runs that queue to its end (cmdq_next, called from
    // server_loop) before it goes back to its event loop, where alone it
    // reads and parses what the pane's program wrote. Neither display -p nor
    // capture-pane -p waits, so nothing reaches the pane between the two.
    const std::string risposta = Tmux("display -p -t prova '#{cursor_y} #{cursor_x} #{pane_width} #{cursor_flag}' "
                                      "\\; capture-pane -p -e -N -t prova");
    const std::size_t fineCursore = std::min(risposta.find('\n'), risposta.size());
    Schermata schermata;
    std::istringstream cursore(risposta.substr(0, fineCursore));
    std::size_t larghezza = 0;
    cursore >> schermata.rigaCursore >> schermata.colonnaCursore >> larghezza >> schermata.cursoreVisibile;
    const std::string testo = risposta.substr(std::min(fineCursore + 1, risposta.size()));
    int primoPiano = -1;
    int sfondo = -1;
    bool inverso = false;
    std::vector<Cella> rigaAttuale;
    for (std::size_t n = 0; n < testo.size();) {
        const unsigned char byte = static_cast<unsigned char>(testo[n]);
        if (byte == '\n') {
            // tmux may leave out blank cells at the end of a row, even
            // coloured ones; they come back as blanks of unknown colours.
            rigaAttuale.resize(larghezza, Cella{" ", ignoto, ignoto, false});
            schermata.celle.push_back(std::move(rigaAttuale));
            rigaAttuale.clear();
            ++n;
        } else if (byte == 0x1b && n + 1 < testo.size() && testo[n + 1] == '[') {
            std::size_t fine = n + 2;
            while (fine < testo.size() && !(testo[fine] >= 0x40 && testo[fine] <= 0x7e))
                ++fine;
            if (fine < testo.size() && testo[fine] == 'm')
                ApplicaSgr(testo.substr(n + 2, fine - n - 2), primoPiano, sfondo, inverso);
            n = fine + 1;
        } else {
            std::size_t lunghezza = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            rigaAttuale.push_back({testo.substr(n, lunghezza), primoPiano, sfondo, inverso});
            n += lunghezza;
        }
    }

    return schermata;
}

Schermata Terminale::Attendi(const std::function<bool(const Schermata &)> &condizione,
                             std::chrono::milliseconds limite) const
{
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    Schermata schermata = Leggi();
    while (!condizione(schermata)) {
        if (std::chrono::steady_clock::now() >= scadenza) {
            schermata.scaduta = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        schermata = Leggi();
    }
    return schermata;
}

int Terminale::StatoAllaFine(std::chrono::milliseconds limite) const
{
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    for (;;) {
        const std::string stato = LeggiFile(cartella + "/stato");
        const bool finito = !stato.empty() && stato.back() == '\n';
        const bool tuttoRegistrato =
            !registrato || LeggiFile(cartella + "/ricevuto").find(fineRegistrazione) != std::string::npos;
        if (finito && tuttoRegistrato)
            return std::stoi(stato);
        if (std::chrono::steady_clock::now() >= scadenza)
            return finito ? std::stoi(stato) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

std::string Terminale::Ricevuto() const
{
    const std::string ricevuto = LeggiFile(cartella + "/ricevuto");
    return ricevuto.substr(0, ricevuto.find(fineRegistrazione));
}

int Terminale::Campanelli() const
{
    const std::string righe = LeggiFile(cartella + "/campanelli");
    int quanti = 0;
    for (char c : righe)
        quanti += c == '\n' ? 1 : 0;
    return quanti;
}

int Terminale::PidProgramma() const
{
    const std::string guscio = Tmux("display -p -t prova '#{pane_pid}'");
    const std::string figlio = Esegui("pgrep -P " + std::to_string(std::atoi(guscio.c_str())) + " | head -1");
    return std::atoi(figlio.c_str());
}

} // namespace reale
