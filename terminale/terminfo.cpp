#include "terminale/terminfo.h"

#include <term.h>

namespace {

bool Stringa(const char *nome)
{
    const char *valore = tigetstr(nome);
    return valore != nullptr && valore != reinterpret_cast<char *>(-1) && *valore != '\0';
}

} // namespace

Capacita CapacitaDi(const char *term)
{
    Capacita capacita;
    int errore = 0;
    // Only the entry is read: no output goes to the descriptor given.
    if (!term || !*term || setupterm(term, -1, &errore) != 0) // 0: found
        return capacita;
    TERMINAL *voce = cur_term;
    capacita.terminale.cancellaAColori = tigetflag("bce") > 0;
    capacita.terminale.cancellaCaratteri = Stringa("ech");
    const int colori = tigetnum("colors");
    capacita.terminale.colori = colori >= 16 ? 16 : colori >= 8 ? 8 : 0;
    capacita.terminale.cursoreNascondibile = Stringa("civis") && Stringa("cnorm");
    if (!Stringa("smcup") || !Stringa("rmcup"))
        capacita.terminale.schermoAlternativo = capacita.terminale.schermoNormale = "";
    // Every key it declares (function keys, cursor keys, editing keys...),
    // but the mouse's: "kmous" is only the start of a report.
    for (int n = 0; strnames[n]; ++n) {
        const std::string_view nome = strnames[n];
        if (nome.substr(0, 1) != "k" || nome == "kmous")
            continue;
        const char *valore = tigetstr(strnames[n]);
        if (valore && valore != reinterpret_cast<char *>(-1) && valore[0] == '\x1b' && valore[1] != '\0')
            capacita.tasti.emplace_back(valore);
    }
    del_curterm(voce);
    return capacita;
}
