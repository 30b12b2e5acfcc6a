#include "opzioni.h"

#include <charconv>

namespace {

// A seed: a decimal number from 0 to 4294967295, nothing else.
std::optional<std::uint32_t> Seme(const std::string &testo)
{
    std::uint32_t valore = 0;
    const char *fine = testo.data() + testo.size();
    const auto [dove, errore] = std::from_chars(testo.data(), fine, valore);
    if (testo.empty() || errore != std::errc{} || dove != fine)
        return std::nullopt;
    return valore;
}

} // namespace

Opzioni LeggiOpzioni(const std::vector<std::string> &argomenti)
{
    Opzioni opzioni;
    for (std::size_t n = 0; n < argomenti.size() && opzioni.errore.empty(); ++n) {
        const std::string &argomento = argomenti[n];
        std::optional<std::string> valoreSeme;
        if (argomento == "-h" || argomento == "--help") {
            opzioni.aiuto = true;
        } else if (argomento == "-V" || argomento == "--version") {
            opzioni.versione = true;
        } else if (argomento == "--plain") {
            opzioni.semplice = true;
        } else if (argomento == "-s" || argomento == "--seed") {
            if (n + 1 == argomenti.size())
                opzioni.errore = "manca il seme dopo " + argomento;
            else
                valoreSeme = argomenti[++n];
        } else if (argomento.rfind("--seed=", 0) == 0) {
            valoreSeme = argomento.substr(7);
        } else if (argomento.size() > 2 && argomento.rfind("-s", 0) == 0) {
            valoreSeme = argomento.substr(2);
        } else if (!argomento.empty() && argomento[0] == '-') {
            opzioni.errore = "opzione sconosciuta: " + argomento;
        } else {
            opzioni.errore = "argomento inatteso: " + argomento;
        }
        if (valoreSeme) {
            opzioni.seme = Seme(*valoreSeme);
            if (!opzioni.seme)
                opzioni.errore = "seme non valido: '" + *valoreSeme + "' (un numero da 0 a 4294967295)";
        }
    }
    return opzioni;
}

std::string Aiuto()
{
    return "Uso: torneo [OPZIONI]\n"
           "Gioca a caso un piccolo torneo di calcio: otto squadre, due gironi,\n"
           "semifinali e finale, su uno schermo di 80x27.\n"
           "\n"
           "Opzioni:\n"
           "  -s, --seed N   gioca il torneo del seme N (da 0 a 4294967295)\n"
           "                 invece di quello dell'orologio\n"
           "      --plain    righe di solo testo anche su un terminale\n"
           "  -h, --help     mostra questo aiuto ed esce\n"
           "  -V, --version  mostra la versione ed esce\n"
           "\n"
           "Al prompt \"Scegli:\" scrivi un numero e premi Invio:\n"
           "  1 i gironi (QUARTI FINALE), 2 le semifinali, 3 la finale, 0 fine.\n"
           "Backspace cancella, Ctrl-U svuota la riga, Ctrl-D su riga vuota esce,\n"
           "Ctrl-Z sospende. Il seme in uso compare in fondo allo schermo.\n"
           "\n"
           "Senza terminale (una pipe, un file), con TERM=dumb o con --plain,\n"
           "il programma scrive righe di testo; NO_COLOR toglie i colori.\n"
           "\n"
           "Pagina di manuale: man 6 torneo\n";
}
