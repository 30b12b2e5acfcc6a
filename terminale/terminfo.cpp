#include "terminfo.h"

#include "tavolozza.h"

#include <term.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// A string capability as the entry has it; empty when it has none.
std::string Stringa(const char *nome)
{
    const char *valore = tigetstr(nome);
    if (valore == nullptr || valore == reinterpret_cast<char *>(-1))
        return {};
    return valore;
}

// Without padding ("$<5>", "$<2*/>"): a pseudo-terminal needs none.
std::string SenzaRitardi(std::string testo)
{
    for (std::size_t inizio = testo.find("$<"); inizio != std::string::npos; inizio = testo.find("$<", inizio)) {
        const std::size_t fine = testo.find('>', inizio);
        if (fine == std::string::npos)
            break;
        testo.erase(inizio, fine - inizio + 1);
    }
    return testo;
}

// Whether `formato` can be formatted with `numeri` numbers: it takes no
// text parameter (%s, %l: tparm would read a number as a pointer) and no
// parameter past those it is given.
bool FormatoDiNumeri(std::string_view formato, int numeri)
{
    for (std::size_t n = 0; n + 1 < formato.size(); ++n) {
        if (formato[n] != '%')
            continue;
        const char operazione = formato[++n];
        if (operazione == 'p') {
            const char parametro = n + 1 < formato.size() ? formato[++n] : '\0';
            if (parametro < '1' || parametro > '0' + numeri)
                return false;
        } else if (operazione == 'P' || operazione == 'g') {
            ++n; // a variable's name
        } else if (operazione == '\'') {
            n += 2; // a character constant and its closing quote
        } else if (operazione == '{') {
            n = std::min(formato.find('}', n), formato.size());
        } else if (operazione == 'l' || operazione == 's') {
            return false;
        } else if (operazione == ':' || operazione == '#' || operazione == ' ' || operazione == '.' ||
                   (operazione >= '0' && operazione <= '9')) {
            // printf's flags, width and precision, then the conversion.
            n = formato.find_first_not_of(":-+# .0123456789", n);
            if (n == std::string_view::npos || formato[n] == 's')
                return false;
        }
    }
    return true;
}

// Whether the program can use the entry loaded: every string it takes is
// no longer than it holds, and those it formats take its numbers alone.
bool Utilizzabile()
{
    for (const char *nome : {"sgr0", "bold", "rev", "civis", "cnorm", "clear", "bel", "smcup", "rmcup", "cr", "ed",
                             "cuf1", "rmm", "smm", "cup", "cuf", "ech", "setaf", "setab"})
        if (Stringa(nome).size() > lunghezzaMassimaVoce)
            return false;
    for (const auto &[nome, numeri] :
         {std::pair{"cup", 2}, std::pair{"cuf", 1}, std::pair{"ech", 1}, std::pair{"setaf", 1}, std::pair{"setab", 1}})
        if (!FormatoDiNumeri(Stringa(nome), numeri))
            return false;
    return true;
}

std::string Formatta(const std::string &capacita) { return SenzaRitardi(capacita); }

std::string Formatta(const std::string &capacita, int primo)
{
    if (capacita.empty())
        return {};
    const char *testo = tiparm(capacita.c_str(), primo);
    return testo ? SenzaRitardi(testo) : std::string();
}

std::string Formatta(const std::string &capacita, int primo, int secondo)
{
    if (capacita.empty())
        return {};
    const char *testo = tiparm(capacita.c_str(), primo, secondo);
    return testo ? SenzaRitardi(testo) : std::string();
}

// Whether the entry's colours are red, green and blue values ("RGB", a
// flag, a number or a string: its setaf and setab take 0xRRGGBB).
bool DiceRgb()
{
    const char *testo = tigetstr("RGB");
    return tigetflag("RGB") > 0 || tigetnum("RGB") > 0 || (testo != nullptr && testo != reinterpret_cast<char *>(-1));
}

// What a direct-colour entry's setaf takes for the screen's colour `n`
// (ANSI order): its RGB value in the VGA palette, the Windows console's and
// the page's. Such an entry reads its lowest values as indices into its
// own palette (below 8, 16 or 256): a value that falls there goes out with
// one more step of green, as near as the entry can show it.
int ValoreRgb(const std::string &setaf, int n)
{
    const int rgb = tavolozzaVga[n];
    const std::string diretto = Formatta(setaf, rgb);
    if (diretto.find("8:2:") != std::string::npos || diretto.find("8;2;") != std::string::npos)
        return rgb;
    return rgb | 0x000100;
}

// The terminal's sequences, as its entry formats them.
void FormattaSequenze(Dialetto &dialetto)
{
    dialetto.predefiniti = Formatta(Stringa("sgr0"));
    dialetto.grassetto = Formatta(Stringa("bold"));
    dialetto.inverso.clear();
    AggiungiSgr(dialetto.inverso, {dialetto.predefiniti, Formatta(Stringa("rev"))});
    dialetto.nascondiCursore = Formatta(Stringa("civis"));
    dialetto.mostraCursore = Formatta(Stringa("cnorm"));
    dialetto.cursoreNascondibile = !dialetto.nascondiCursore.empty() && !dialetto.mostraCursore.empty();
    dialetto.pulisci = Formatta(Stringa("clear"));
    dialetto.campanello = Formatta(Stringa("bel"));
    dialetto.schermoAlternativo = Formatta(Stringa("smcup"));
    dialetto.schermoNormale = Formatta(Stringa("rmcup"));
    if (dialetto.schermoAlternativo.empty() || dialetto.schermoNormale.empty())
        dialetto.schermoAlternativo = dialetto.schermoNormale = "";
    // Alt with a key as Escape and the key, where the entry can switch its
    // meta key's eighth bit off ("rmm"), and back on for the shell ("smm").
    // With the eighth bit off xterm and mlterm send the key alone (Alt+1 a
    // 1), unless their mode 1036 (metaSendsEscape) is on: set too, where
    // the entry takes xterm's private modes ("XT"), and put back as it was
    // (XTSAVE, XTRESTORE). Without that, the eighth bit stays, and such a
    // character is typed text.
    if (tigetflag("km") > 0 && tigetflag("XT") > 0) {
        const std::string spento = Formatta(Stringa("rmm"));
        const std::string acceso = Formatta(Stringa("smm"));
        if (!spento.empty() && !acceso.empty()) {
            dialetto.metaSpento = spento + "\x1b[?1036s\x1b[?1036h";
            dialetto.metaAcceso = "\x1b[?1036r" + acceso;
        }
    }
    const std::string aCapo = Formatta(Stringa("cr"));
    dialetto.aCapo = aCapo.empty() ? "\r" : aCapo;
    dialetto.cancellaSotto = Formatta(Stringa("ed"));

    const std::string cup = Stringa("cup");
    dialetto.formattaVai = [cup](int r, int c) { return Formatta(cup, r, c); };
    // Right by n: "cuf", or "cuf1" once, or n times where that is all it has.
    const std::string cuf = Stringa("cuf");
    const std::string cuf1 = Formatta(Stringa("cuf1"));
    for (int n = 1; n <= colonneSchermo; ++n) {
        std::string &avanti = dialetto.avanti[static_cast<std::size_t>(n)];
        avanti = Formatta(cuf, n);
        if (!cuf1.empty() && (avanti.empty() || n == 1)) {
            std::string passi;
            for (int passo = 0; passo < n; ++passo)
                passi += cuf1;
            if (avanti.empty() || passi.size() <= avanti.size())
                avanti = passi;
        }
    }
    const std::string ech = Stringa("ech");
    for (int n = 1; n <= colonneSchermo; ++n)
        dialetto.cancella[static_cast<std::size_t>(n)] = Formatta(ech, n);
    dialetto.cancellaCaratteri = !ech.empty();

    const std::string setaf = Stringa("setaf");
    const std::string setab = Stringa("setab");
    const int colori = tigetnum("colors");
    dialetto.colori = setaf.empty() || setab.empty() ? 0 : colori >= 16 ? 16 : colori >= 8 ? 8 : 0;
    dialetto.rgb = dialetto.colori == 16 && colori >= 0x1000000 && DiceRgb();
    for (int n = 0; n < 16; ++n) {
        // Beyond the entry's colours, none.
        const bool ha = n < dialetto.colori;
        const int valore = dialetto.rgb ? ValoreRgb(setaf, n) : n;
        dialetto.primoPiano[static_cast<std::size_t>(n)] = ha ? Formatta(setaf, valore) : "";
        dialetto.sfondo[static_cast<std::size_t>(n)] = ha ? Formatta(setab, valore) : "";
    }
}

} // namespace

Capacita CapacitaDi(const char *term)
{
    Capacita capacita;
    int errore = 0;
    // Only the entry is read: no output goes to the descriptor given.
    TERMINAL *prima = cur_term;
    if (!term || !*term || setupterm(term, -1, &errore) != 0) { // 0: found
        // A hardcopy entry is refused yet left loaded: let it go.
        if (cur_term != prima)
            del_curterm(cur_term);
        return capacita;
    }
    TERMINAL *voce = cur_term;
    if (!Utilizzabile()) {
        del_curterm(voce);
        capacita.rifiutata = true;
        return capacita;
    }
    capacita.indirizzabile = !Stringa("cup").empty();
    capacita.dialetto.cancellaAColori = tigetflag("bce") > 0;
    capacita.dialetto.aCapoSubito = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    capacita.dialetto.finestraXterm = tigetflag("XT") > 0;
    capacita.dialetto.colonne = std::max(tigetnum("cols"), 0);
    capacita.dialetto.righe = std::max(tigetnum("lines"), 0);
    FormattaSequenze(capacita.dialetto);
    // Every key it declares (function keys, cursor keys, editing keys...),
    // but the mouse's: "kmous" is only the start of a report. A key that
    // sends more than one byte begins with a control character: Escape,
    // CSI or SS3 in their 8-bit forms, or another (^A on some Wyse
    // terminals). A lone byte is that key's own, and keeps its meaning.
    for (int n = 0; strnames[n]; ++n) {
        const std::string_view nome = strnames[n];
        if (nome.substr(0, 1) != "k" || nome == "kmous")
            continue;
        std::string valore = Stringa(strnames[n]);
        if (!valore.empty() && valore[0] == '\x80')
            valore[0] = '\0'; // how terminfo writes a NUL
        const unsigned char primo = valore.empty() ? 0 : static_cast<unsigned char>(valore[0]);
        if (valore.size() >= 2 && (primo < 0x20 || (primo >= 0x80 && primo < 0xA0)))
            capacita.tasti.push_back(valore);
    }
    del_curterm(voce);
    return capacita;
}
