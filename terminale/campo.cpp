#include "campo.h"

#include "glifi.h"
#include "griglia.h"
#include "sessione.h"

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <streambuf>
#include <vector>

namespace {

bool Continuazione(unsigned char byte) { return byte >= 0x80 && byte < 0xC0; }

// Longer than any key's sequence.
const std::size_t sequenzaMassima = 64;

std::size_t Caratteri(const std::string &testo)
{
    std::size_t quanti = 0;
    for (char byte : testo)
        quanti += Continuazione(static_cast<unsigned char>(byte)) ? 0 : 1;
    return quanti;
}

void Cancella(Campo &campo)
{
    while (!campo.testo.empty() && Continuazione(static_cast<unsigned char>(campo.testo.back())))
        campo.testo.pop_back();
    if (!campo.testo.empty())
        campo.testo.pop_back();
    campo.inCarattere = false;
}

enum class StatoSequenza { Continua, Finita, Rotta };

// Characters in a mouse report's coordinates: a byte each, or in UTF-8
// (mode 1005) two bytes for a value from 128 on.
std::size_t CaratteriDelRapporto(std::string_view dati, bool &finito)
{
    std::size_t caratteri = 0;
    finito = true;
    for (std::size_t n = 0; n < dati.size(); ++n) {
        const unsigned char byte = static_cast<unsigned char>(dati[n]);
        ++caratteri;
        if (byte >= 0xC2 && byte <= 0xDF) { // a lead byte: its continuation belongs to it
            if (n + 1 == dati.size())
                finito = false;
            else if (Continuazione(static_cast<unsigned char>(dati[n + 1])))
                ++n;
        }
    }
    return caratteri;
}

// Where a sequence of the xterm family's common forms stands after its last
// byte: to be continued, finished, or cut by a byte that belongs to none.
StatoSequenza FormaComune(std::string_view sequenza)
{
    // The 8-bit CSI and SS3 stand for Escape [ and Escape O.
    if (sequenza[0] == '\x9b' || sequenza[0] == '\x8f')
        return FormaComune(std::string(sequenza[0] == '\x9b' ? "\x1b[" : "\x1bO") + std::string(sequenza.substr(1)));
    if (sequenza[0] != '\x1b')
        return StatoSequenza::Rotta; // none of these begins otherwise
    const unsigned char ultimo = static_cast<unsigned char>(sequenza.back());
    const std::size_t lunghezza = sequenza.size();
    if (sequenza.substr(0, 3) == "\x1b[M") { // X10 mouse report: three characters of any value follow
        bool finito = false;
        const std::size_t caratteri = CaratteriDelRapporto(sequenza.substr(3), finito);
        return caratteri == 3 && finito ? StatoSequenza::Finita : StatoSequenza::Continua;
    }
    // A string (OSC, DCS, and SOS, PM, APC: Escape and ] P X ^ _), as a
    // terminal sends a title or a report: up to BEL or ST (Escape \). Any
    // byte is its text but the other control characters, which cut it.
    if (lunghezza >= 2 && std::string_view("]PX^_").find(sequenza[1]) != std::string_view::npos) {
        if (lunghezza == 2)
            return StatoSequenza::Continua;
        if (ultimo == '\a' || (ultimo == '\\' && sequenza[lunghezza - 2] == '\x1b'))
            return StatoSequenza::Finita;
        return ultimo >= 0x20 || ultimo == 0x1B ? StatoSequenza::Continua : StatoSequenza::Rotta;
    }
    if (ultimo < 0x20 || ultimo >= 0x7F)
        return StatoSequenza::Rotta;
    if (lunghezza == 2) // CSI, SS3, or Escape with a key (Alt)
        return ultimo == '[' || ultimo == 'O' ? StatoSequenza::Continua : StatoSequenza::Finita;
    if (sequenza.substr(0, 3) == "\x1b[[") // the Linux console's function keys: ESC [ [ and a letter
        return lunghezza == 4 ? StatoSequenza::Finita : StatoSequenza::Continua;
    // Parameters and intermediates up to the final byte (SGR mouse reports too).
    return ultimo >= 0x40 ? StatoSequenza::Finita : StatoSequenza::Continua;
}

// The same, where the terminal's own sequences come first: one of them
// ends there unless a longer one goes on.
StatoSequenza FormaSequenza(std::string_view sequenza, const std::vector<std::string> &dichiarate)
{
    bool uguale = false;
    bool prefisso = false;
    for (const std::string &dichiarata : dichiarate) {
        if (dichiarata == sequenza)
            uguale = true;
        else if (dichiarata.size() > sequenza.size() && dichiarata.compare(0, sequenza.size(), sequenza) == 0)
            prefisso = true;
    }
    if (prefisso)
        return StatoSequenza::Continua;
    if (uguale)
        return StatoSequenza::Finita;
    return FormaComune(sequenza);
}

} // namespace

namespace {

// Whether a key the terminal declares begins with `byte` and goes on.
bool IniziaUnTasto(unsigned char byte, const std::vector<std::string> &dichiarate)
{
    for (const std::string &dichiarata : dichiarate)
        if (dichiarata.size() >= 2 && static_cast<unsigned char>(dichiarata[0]) == byte)
            return true;
    return false;
}

// A byte that is no part of a key's sequence.
EsitoTasto TastoSolo(Campo &campo, unsigned char byte)
{
    switch (byte) {
    case '\r':
    case '\n': return EsitoTasto::Invia;
    case 0x7F:
    case 0x08: Cancella(campo); return EsitoTasto::Continua;
    case 0x15:
        campo.testo.clear();
        campo.inCarattere = false;
        return EsitoTasto::Continua;
    case 0x04:
    case 0x1A: return campo.testo.empty() ? EsitoTasto::Fine : EsitoTasto::Continua;
    case 0x0C: return EsitoTasto::Ridisegna;
    case '\t': byte = ' '; break; // a blank, as plain lines read it
    case 0x1B: campo.sequenza.assign(1, '\x1b'); return EsitoTasto::Continua;
    default: break;
    }
    if (byte < 0x20)
        return EsitoTasto::Continua;
    // CSI or SS3 in its 8-bit form, where it continues no character.
    if ((byte == 0x9B || byte == 0x8F) && !campo.inCarattere) {
        campo.sequenza.assign(1, static_cast<char>(byte));
        return EsitoTasto::Continua;
    }
    if (Continuazione(byte)) {
        // CSI or SS3 in UTF-8 (C2 9B, C2 8F): no character, but a sequence.
        if ((byte == 0x9B || byte == 0x8F) && campo.inCarattere && !campo.testo.empty() &&
            campo.testo.back() == '\xC2') {
            campo.testo.pop_back();
            campo.inCarattere = false;
            campo.sequenza.assign(1, static_cast<char>(byte));
        } else if (campo.inCarattere) {
            campo.testo += static_cast<char>(byte);
        }
        return EsitoTasto::Continua;
    }
    campo.inCarattere = false;
    if (Caratteri(campo.testo) >= caratteriMassimi)
        return EsitoTasto::Continua;
    campo.testo += static_cast<char>(byte);
    campo.inCarattere = byte >= 0x80;
    return EsitoTasto::Continua;
}

// A key that began with `sequenza` but went on as no key does, where it did
// not begin with Escape (or its 8-bit forms): its first byte counts on its
// own, and the rest is taken again.
EsitoTasto Interrotta(Campo &campo, const std::string &sequenza)
{
    campo.daRileggere = sequenza.substr(1) + campo.daRileggere;
    return TastoSolo(campo, static_cast<unsigned char>(sequenza[0]));
}

bool DaEscape(const std::string &sequenza)
{
    return sequenza[0] == '\x1b' || sequenza[0] == '\x9b' || sequenza[0] == '\x8f';
}

} // namespace

EsitoTasto Tasto(Campo &campo, unsigned char byte, const std::vector<std::string> &dichiarate)
{
    if (!campo.sequenza.empty()) {
        campo.sequenza += static_cast<char>(byte);
        // A long one keeps its start and its last two bytes, all that tells
        // how it goes on: a string a terminal sends may be long.
        if (campo.sequenza.size() > sequenzaMassima)
            campo.sequenza.erase(3, campo.sequenza.size() - 5);
        StatoSequenza forma = FormaSequenza(campo.sequenza, dichiarate);
        // Late, an Escape and a key are no longer Alt and that key.
        if (campo.scaduta && forma == StatoSequenza::Finita && campo.sequenza.size() == 2 &&
            campo.sequenza[0] == '\x1b')
            forma = StatoSequenza::Rotta;
        if (forma == StatoSequenza::Continua)
            return EsitoTasto::Continua;
        const std::string sequenza = campo.sequenza;
        campo.sequenza.clear();
        campo.scaduta = false;
        if (forma == StatoSequenza::Finita)
            return EsitoTasto::Continua;
        if (!DaEscape(sequenza))
            return Interrotta(campo, sequenza);
        // Cut after an Escape: the byte counts on its own (an Escape starts another).
    }
    // The first byte of a key the terminal declares, where it begins with
    // another control character than Escape.
    const bool controllo = byte < 0x20 || (byte >= 0x80 && byte < 0xA0 && !campo.inCarattere);
    if (controllo && byte != 0x1B && IniziaUnTasto(byte, dichiarate)) {
        campo.sequenza.assign(1, static_cast<char>(byte));
        return EsitoTasto::Continua;
    }
    return TastoSolo(campo, byte);
}

EsitoTasto Scaduto(Campo &campo)
{
    if (campo.sequenza.empty())
        return EsitoTasto::Continua;
    if (DaEscape(campo.sequenza)) {
        campo.scaduta = true;
        return EsitoTasto::Continua;
    }
    const std::string sequenza = campo.sequenza;
    campo.sequenza.clear();
    return Interrotta(campo, sequenza);
}

std::string Visibile(const Campo &campo, int larghezza)
{
    std::vector<char> caratteri;
    const std::string &testo = campo.testo;
    for (std::size_t n = 0; n < testo.size(); ++n) {
        const unsigned char valore = static_cast<unsigned char>(testo[n]);
        if (Continuazione(valore))
            continue;
        std::size_t fine = n + 1;
        while (fine < testo.size() && Continuazione(static_cast<unsigned char>(testo[fine])))
            ++fine;
        caratteri.push_back(valore < 0x80 ? testo[n] : ByteDelCarattere(std::string_view(testo).substr(n, fine - n)));
    }
    const std::size_t quante = static_cast<std::size_t>(std::max(larghezza, 0));
    const std::size_t da = caratteri.size() > quante ? caratteri.size() - quante : 0;
    std::string celle(caratteri.begin() + static_cast<std::ptrdiff_t>(da), caratteri.end());
    celle.resize(quante, ' ');
    return celle;
}

namespace {

// The line being typed at the keyboard, and the keys read and not yet
// taken.
struct Battitura {
    Campo campo;
    std::string inAttesa;
};

Battitura battitura;

} // namespace

void MostraCampo(const Campo &daMostrare)
{
    const Aspetto &posto = AspettoDichiarato(); // where the field is, and its colours
    const std::string celle = Visibile(daMostrare, posto.larghezzaCampo);
    GrigliaColore(posto.attributoCampo);
    GrigliaVai(posto.rigaCampo, posto.colonnaCampo);
    GrigliaScrivi(celle);
    const std::size_t pieni =
        std::min<std::size_t>(Caratteri(daMostrare.testo), static_cast<std::size_t>(posto.larghezzaCampo));
    GrigliaVai(posto.rigaCampo, posto.colonnaCampo + static_cast<int>(pieni));
}

namespace {

// How long a key's sequence may wait for its next byte: ESCDELAY's
// milliseconds where it is set, as ncurses takes it; 50 otherwise.
int AttesaSequenza()
{
    static const int attesa = [] {
        const char *valore = std::getenv("ESCDELAY");
        char *fine = nullptr;
        const long millisecondi = valore ? std::strtol(valore, &fine, 10) : -1;
        return valore && *valore && *fine == '\0' && millisecondi >= 0 && millisecondi <= 60000
                   ? static_cast<int>(millisecondi)
                   : 50;
    }();
    return attesa;
}

} // namespace

bool RigaDalCampo(std::string &linea)
{
    Campo &campo = battitura.campo;
    bool scaduto = false; // the last read's time ran out
    for (;;) {
        EsitoTasto esito = scaduto ? Scaduto(campo) : EsitoTasto::Continua;
        std::size_t presi = 0;
        for (;;) {
            // What a cut key leaves to be taken again comes first.
            battitura.inAttesa.insert(presi, campo.daRileggere);
            campo.daRileggere.clear();
            if (esito == EsitoTasto::Ridisegna) {
                RidisegnaTutto();
                esito = EsitoTasto::Continua;
            }
            if (esito != EsitoTasto::Continua || presi == battitura.inAttesa.size())
                break;
            esito = Tasto(campo, static_cast<unsigned char>(battitura.inAttesa[presi++]), TastiDichiarati());
        }
        battitura.inAttesa.erase(0, presi);
        if (esito == EsitoTasto::Fine) {
            campo = Campo{};
            return false;
        }
        if (esito == EsitoTasto::Invia) {
            linea = campo.testo;
            campo = Campo{};
            MostraCampo(campo);
            return true;
        }
        MostraCampo(campo);
        Aggiorna();
        char porzione[256];
        const bool inSospeso = !campo.sequenza.empty() && !campo.scaduta;
        const int letti = LeggiIngresso(porzione, sizeof porzione, inSospeso ? AttesaSequenza() : -1);
        scaduto = letti < 0;
        if (letti == 0) {
            campo = Campo{}; // an unfinished line ends with the input
            return false;
        }
        if (letti > 0)
            battitura.inAttesa.append(porzione, static_cast<std::size_t>(letti));
    }
}

void ScartaTasti()
{
    if (TastieraTerminale()) {
        battitura.inAttesa.clear();
        battitura.campo = Campo{};
    }
    ScartaIngresso();
}

namespace {

// Standard input for the menu's stream extraction, a line or a block at a time.
class Tastiera : public std::streambuf {
protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (TastieraTerminale()) {
            if (!RigaDalCampo(porzione))
                return traits_type::eof();
            porzione += '\n';
        } else {
            porzione.resize(4096);
            int letti;
            do
                letti = LeggiIngresso(porzione.data(), static_cast<int>(porzione.size()), -1);
            while (letti < 0);
            if (letti == 0)
                return traits_type::eof();
            porzione.resize(static_cast<std::size_t>(letti));
        }
        setg(porzione.data(), porzione.data(), porzione.data() + porzione.size());
        return traits_type::to_int_type(*gptr());
    }

public:
    void Azzera()
    {
        porzione.clear();
        setg(nullptr, nullptr, nullptr);
    }

private:
    std::string porzione;
};

Tastiera tastiera;
std::istream ingresso(&tastiera);

} // namespace

std::istream &Ingresso() { return ingresso; }

void AzzeraIngresso()
{
    battitura.campo = Campo{};
    battitura.inAttesa.clear();
    tastiera.Azzera();
    ingresso.clear();
}
