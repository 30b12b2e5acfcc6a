#include "opzioni.h"

#include "terminale/sessione.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// A seed: a decimal number from 0 to 4294967295, nothing else (no sign,
// no blanks, nothing after it).
std::optional<std::uint32_t> Seme(const std::string &testo)
{
    std::uint32_t valore = 0;
    const char *fine = testo.data() + testo.size();
    // For an unsigned type from_chars takes no sign and skips no blanks, so "-1" and " 7" fail at
    // once. "7x" stops at the x, short of fine, and 4294967296 is out of range for 32 bits.
    // Leading zeros pass: "007" is 7.
    const auto [dove, errore] = std::from_chars(testo.data(), fine, valore);
    if (testo.empty() || errore != std::errc{} || dove != fine)
        return std::nullopt;
    return valore;
}

// How many tournaments to simulate: a decimal number from 0 to 2^32, a
// tournament for each seed at most, nothing else, as for a seed.
const std::uint64_t torneiMassimi = std::uint64_t{1} << 32;

std::optional<std::uint64_t> Tornei(const std::string &testo)
{
    // 64 bits, because the limit itself, 4294967296, is accepted and does not fit in 32.
    // from_chars reports overflow only beyond 64 bits, hence the separate comparison that turns
    // 4294967297 away. A valid 0 is a filled optional, distinct from no --simula at all.
    std::uint64_t valore = 0;
    const char *fine = testo.data() + testo.size();
    const auto [dove, errore] = std::from_chars(testo.data(), fine, valore);
    if (testo.empty() || errore != std::errc{} || dove != fine || valore > torneiMassimi)
        return std::nullopt;
    return valore;
}

// The character at `da`, whole: a UTF-8 character's lead byte and its
// continuations, otherwise the byte alone.
std::string Carattere(const std::string &testo, std::size_t da)
{
    std::size_t fine = da + 1;
    if (static_cast<unsigned char>(testo[da]) >= 0xC0)
        while (fine < testo.size() && (static_cast<unsigned char>(testo[fine]) & 0xC0) == 0x80)
            ++fine;
    return testo.substr(da, fine - da);
}

// The long name is also the key Applica compares with, so a new row in the table needs a branch
// there and its lines in Aiuto. A corta of '\0' means there is no short form.
struct Opzione {
    std::string_view lunga;
    char corta;
    const char *valore; // what follows it, for a message; nullptr if nothing
};

const Opzione opzioniNote[] = {
    {"help", 'h', nullptr},
    {"version", 'V', nullptr},
    {"plain", '\0', nullptr},
    {"seed", 's', "il seme"},
    {"simula", '\0', "il numero di tornei"},
};

// The long option `nome` names, whole or as an unambiguous beginning.
const Opzione *Lunga(std::string_view nome, std::string &errore)
{
    const Opzione *trovata = nullptr;
    int quante = 0;
    for (const Opzione &opzione : opzioniNote) {
        if (opzione.lunga == nome)
            return &opzione;
        if (opzione.lunga.substr(0, nome.size()) == nome) {
            trovata = &opzione;
            ++quante;
        }
    }
    if (quante == 0 || nome.empty())
        errore = "opzione sconosciuta: --" + Cita(nome);
    else if (quante > 1)
        errore = "opzione ambigua: --" + Cita(nome);
    return errore.empty() ? trovata : nullptr;
}

const Opzione *Corta(char lettera)
{
    // Without the '\0' test a NUL byte inside an argument would match the first option that has no
    // short form.
    for (const Opzione &opzione : opzioniNote)
        if (opzione.corta != '\0' && opzione.corta == lettera)
            return &opzione;
    return nullptr;
}

void Applica(const Opzione &opzione, const std::string &valore, Opzioni &opzioni)
{
    if (opzione.lunga == "help")
        opzioni.aiuto = true;
    else if (opzione.lunga == "version")
        opzioni.versione = true;
    else if (opzione.lunga == "plain")
        opzioni.semplice = true;
    else if (opzione.lunga == "seed") {
        opzioni.seme = Seme(valore);
        if (!opzioni.seme)
            opzioni.errore = SemeNonValido(valore);
    } else if (opzione.lunga == "simula") {
        opzioni.simula = Tornei(valore);
        if (!opzioni.simula)
            opzioni.errore = "numero di tornei non valido: '" + Cita(valore) + "' (un numero da 0 a " +
                             std::to_string(torneiMassimi) + ")";
    }
}

} // namespace

std::string SemeNonValido(const std::string &valore)
{
    return "seme non valido: '" + Cita(valore) + "' (un numero da 0 a 4294967295)";
}

// As GNU programs read theirs: short options bundle (-hV, -s7), long ones
// may be abbreviated while unambiguous (--see 7) and take their value after
// '=' or as the next argument, and "--" ends the options.
Opzioni LeggiOpzioni(const std::vector<std::string> &argomenti)
{
    Opzioni opzioni;
    bool finite = false;
    for (std::size_t n = 0; n < argomenti.size() && opzioni.errore.empty(); ++n) {
        const std::string &argomento = argomenti[n];
        const auto valoreSeguente = [&](const Opzione &opzione, const std::string &nome, std::string &valore) {
            if (n + 1 == argomenti.size()) {
                opzioni.errore = std::string("manca ") + opzione.valore + " dopo " + nome;
                return false;
            }
            valore = argomenti[++n];
            return true;
        };
#ifdef _WIN32
        // Windows programs show their help for /?.
        if (!finite && argomento == "/?") {
            opzioni.aiuto = true;
            continue;
        }
#endif
        if (finite || argomento.size() < 2 || argomento[0] != '-') {
            opzioni.errore = "argomento inatteso: " + Cita(argomento);
        } else if (argomento == "--") {
            finite = true;
        } else if (argomento.rfind("--", 0) == 0) {
            const std::size_t uguale = argomento.find('=');
            const std::string nome = argomento.substr(2, uguale == std::string::npos ? std::string::npos : uguale - 2);
            const Opzione *opzione = Lunga(nome, opzioni.errore);
            if (!opzione)
                break;
            std::string valore;
            if (uguale != std::string::npos && !opzione->valore)
                opzioni.errore = "l'opzione --" + std::string(opzione->lunga) + " non vuole un valore";
            else if (uguale != std::string::npos)
                valore = argomento.substr(uguale + 1);
            else if (opzione->valore && !valoreSeguente(*opzione, "--" + std::string(opzione->lunga), valore))
                break;
            if (opzioni.errore.empty())
                Applica(*opzione, valore, opzioni);
        } else {
            // One or more short options; one that takes a value takes the
            // rest of the argument, or the next one.
            for (std::size_t k = 1; k < argomento.size() && opzioni.errore.empty(); ++k) {
                const Opzione *opzione = Corta(argomento[k]);
                if (!opzione) {
                    opzioni.errore = "opzione sconosciuta: -" + Cita(Carattere(argomento, k));
                    break;
                }
                std::string valore;
                if (opzione->valore) {
                    if (k + 1 < argomento.size())
                        valore = argomento.substr(k + 1);
                    else if (!valoreSeguente(*opzione, std::string("-") + argomento[k], valore))
                        break;
                    k = argomento.size();
                }
                Applica(*opzione, valore, opzioni);
            }
        }
    }
    return opzioni;
}

const TastoDelCampo tastiDelCampo[7] = {
    {"Backspace", true, true, "cancella"},
    {"Ctrl-U", true, true, "svuota la riga"},
    // A Windows console has no suspending: Ctrl-Z ends the input at the
    // start of a line, as in cmd.
    {"Ctrl-Z", false, true, "su riga vuota esce"},
    {"Ctrl-D", true, true, "su riga vuota esce"},
    {"Ctrl-L", true, true, "ridisegna lo schermo"},
    {"Ctrl-Z", true, false, "sospende"},
    {"Tab", true, true, nullptr},
};

std::string TastiNellAiuto(bool windows)
{
    // Each key with its words, a key that does what the one before does
    // joined to it.
    std::string frase;
    const char *prima = nullptr;
    for (const TastoDelCampo &tasto : tastiDelCampo) {
        if (!tasto.nellAiuto || !(windows ? tasto.windows : tasto.posix))
            continue;
        if (prima && std::string_view(prima) == tasto.nellAiuto)
            frase.insert(frase.size() - std::strlen(prima) - 1, std::string(" o ") + tasto.nome);
        else
            frase += std::string(frase.empty() ? "" : ", ") + tasto.nome + " " + tasto.nellAiuto;
        prima = tasto.nellAiuto;
    }
    frase += ". Il seme in uso compare in fondo allo schermo.";
    // Word by word into lines.
    std::string righe;
    std::size_t lunghezza = 0; // of the line being filled
    for (std::size_t da = 0; da < frase.size();) {
        const std::size_t fine = std::min(frase.find(' ', da), frase.size());
        const std::size_t parola = fine - da;
        if (lunghezza > 0 && lunghezza + 1 + parola > 70) {
            righe += '\n';
            lunghezza = 0;
        } else if (lunghezza > 0) {
            righe += ' ';
            ++lunghezza;
        }
        righe.append(frase, da, parola);
        lunghezza += parola;
        da = fine + 1;
    }
    return righe + "\n";
}

// What --help prints: the same options everywhere, the keys, the picture
// and the guide as this platform's program has them.
std::string Aiuto()
{
#ifdef _WIN32
    // The picture of --simula is drawn without colours; the guide for
    // players is beside the program.
    const std::string tasti = TastiNellAiuto(true);
    const char *quadro = "(scarto: in errori standard). Su una console anche le barre delle\n"
                         "probabilità di vincere, a caratteri; la barra di avanzamento va sullo\n"
                         "standard error.\n";
    const char *righe = "Senza console (una pipe, un file), con TERM=dumb o con --plain,\n";
    const char *guida = "Guida per i giocatori: LEGGIMI.txt, accanto a torneo.exe\n";
#else
    const std::string tasti = TastiNellAiuto(false);
    const char *quadro = "(scarto: in errori standard). Su un terminale, sotto la tabella, le\n"
                         "barre delle probabilità di vincere (senza colori, a caratteri); la barra\n"
                         "di avanzamento va sullo standard error quando è un terminale.\n";
    const char *righe = "Senza terminale (una pipe, un file), con TERM=dumb o con --plain,\n";
    const char *guida = "Pagina di manuale: man 6 torneo\n";
#endif
    return std::string("Uso: torneo [OPZIONI]\n"
                       "Gioca a caso un piccolo torneo di calcio: otto squadre, due gironi,\n"
                       "semifinali e finale, su uno schermo di 80x27.\n"
                       "\n"
                       "Opzioni:\n"
                       "  -s, --seed N   gioca il torneo del seme N (da 0 a 4294967295)\n"
                       "                 invece di uno nuovo, a caso\n"
                       "      --simula N gioca N tornei senza mostrarli, uno per seme dal seme\n"
                       "                 di --seed o da uno nuovo (N da 0 a 4294967296: tutti\n"
                       "                 i semi), su tutti i processori, e stampa per ogni\n"
                       "                 squadra quante volte passa il girone, va in finale e\n"
                       "                 vince, accanto alle percentuali esatte (con 0, solo\n"
                       "                 queste); Ctrl-C lo ferma e stampa i tornei giocati\n"
                       "                 fin lì\n"
                       "      --plain    righe di solo testo anche su un terminale\n"
                       "  -h, --help     mostra questo aiuto ed esce\n"
                       "  -V, --version  mostra la versione ed esce\n"
                       "Le opzioni corte si possono unire (-hV, -s7), le lunghe abbreviare\n"
                       "finché non sono ambigue (--see 7); -- chiude le opzioni.\n"
                       "\n"
                       "Al prompt \"Scegli:\" scrivi un numero e premi Invio:\n"
                       "  1 i gironi (QUARTI FINALE), 2 le semifinali, 3 la finale, 0 fine.\n") +
           tasti +
           "\n"
           "torneo --simula 1000000 --seed 7 stampa, con le altre squadre:\n"
           "                  passa il girone        va in finale         vince il torneo\n"
           "squadra        simul. esatto scarto  simul. esatto scarto  simul. esatto scarto\n"
           "ITALIA          51,16  51,19   -0,4   25,60  25,59   +0,2   12,77  12,80   -0,7\n" +
           quadro + "\n" + righe + "il programma scrive righe di testo; NO_COLOR toglie i colori.\n\n" + guida;
}
