/*
 * Edits one line of keyboard input byte by byte and offers it, or plain redirected input, as a
 * standard stream. Bytes pass from the console through a queue of pending keys into the field's
 * state machine; a finished line then becomes the stream's buffer. The field and the queue outlive
 * a call, so keys typed ahead serve the next line. Discarding input therefore has to reset both.
 */
#include "console/campo.h"

#include <algorithm>
#include <istream>
#include <streambuf>
#include <vector>

namespace {

bool Continuazione(unsigned char byte) { return byte >= 0x80 && byte < 0xC0; }

// Counts UTF-8 characters by skipping continuation bytes: C3 A8 counts as one.
std::size_t Caratteri(const std::string &riga)
{
    std::size_t quanti = 0;
    for (char byte : riga)
        quanti += Continuazione(static_cast<unsigned char>(byte)) ? 0 : 1;
    return quanti;
}

void Cancella(Campo &campo)
{
    // Continuation bytes sit at the end, so they go first and the lead byte last; stopping earlier
    // would leave a broken character.
    while (!campo.riga.empty() && Continuazione(static_cast<unsigned char>(campo.riga.back())))
        campo.riga.pop_back();
    if (!campo.riga.empty())
        campo.riga.pop_back();
    campo.inCarattere = false;
}

// Inside an escape sequence: true when the byte belongs to it.
bool InSequenza(Campo &campo, unsigned char byte)
{
    const int stato = campo.sequenza;
    // Cleared up front, so the sequence is over unless a branch below sets it again.
    campo.sequenza = 0;
    if (byte < 0x20 && byte != 0x1B)
        return false; // a cut sequence: the key counts on its own
    if (byte >= 0x80)
        return false;
    if (stato == 1) {
        // States: 1 after Escape, 2 after Escape [, 3 after Escape O, which takes one more byte.
        // Escape [ 1 ; 5 C runs 1, 2, 2, 2, 2, 0 and leaves no text in the field.
        campo.sequenza = byte == '[' ? 2 : byte == 'O' ? 3 : byte == 0x1B ? 1 : 0;
        return true; // Alt with a key, or the opening of a sequence
    }
    if (byte == 0x1B) {
        campo.sequenza = 1;
        return true;
    }
    if (stato == 2 && byte < 0x40)
        campo.sequenza = 2; // parameters and intermediates, up to the final byte
    return true;
}

} // namespace

Esito Tasto(Campo &campo, unsigned char byte)
{
    if (campo.sequenza != 0 && InSequenza(campo, byte))
        return Esito::Continua;
    switch (byte) {
    case '\r':
    case '\n': return Esito::Invia;
    case 0x7F:
    case 0x08: Cancella(campo); return Esito::Continua;
    case 0x15:
        campo.riga.clear();
        campo.inCarattere = false;
        return Esito::Continua;
    case 0x04:
    // End of input counts only on an empty line; otherwise the key is ignored.
    case 0x1A: return campo.riga.empty() ? Esito::Fine : Esito::Continua;
    case 0x1B: campo.sequenza = 1; return Esito::Continua;
    default: break;
    }
    if (byte < 0x20)
        return Esito::Continua;
    if (Continuazione(byte)) {
        if (campo.inCarattere)
            campo.riga += static_cast<char>(byte);
        return Esito::Continua;
    }
    // Cleared before the length check, so when a character is refused its continuation bytes are
    // dropped too.
    campo.inCarattere = false;
    if (Caratteri(campo.riga) >= caratteriMassimi)
        return Esito::Continua;
    campo.riga += static_cast<char>(byte);
    campo.inCarattere = byte >= 0x80;
    return Esito::Continua;
}

void Scaduto(Campo &campo) { campo.sequenza = 0; }

std::string Visibile(const Campo &campo)
{
    std::vector<char> caratteri;
    for (char byte : campo.riga) {
        const unsigned char valore = static_cast<unsigned char>(byte);
        if (!Continuazione(valore))
            caratteri.push_back(valore < 0x80 ? byte : '?');
    }
    // Keeps the tail of a long line: with 13 characters and a width of 10, the first 3 are hidden.
    const std::size_t da = caratteri.size() > larghezzaCampo ? caratteri.size() - larghezzaCampo : 0;
    std::string celle(caratteri.begin() + static_cast<std::ptrdiff_t>(da), caratteri.end());
    celle.resize(larghezzaCampo, ' ');
    return celle;
}

void MostraCampo(const Campo &campo)
{
    const std::string celle = Visibile(campo);
    Colore(colSchermo);
    gotoRC(rigaCampo, colonnaCampo);
    Scrivi(celle);
    const std::size_t pieni = std::min<std::size_t>(Caratteri(campo.riga), larghezzaCampo);
    // When the field is full the cursor stands one column past its last cell.
    gotoRC(rigaCampo, static_cast<short>(colonnaCampo + static_cast<int>(pieni)));
}

namespace {

Campo campo;
std::string inAttesa; // keys read and not yet taken

} // namespace

bool RigaDalCampo(std::string &riga)
{
    for (;;) {
        Esito esito = Esito::Continua;
        std::size_t presi = 0;
        while (presi < inAttesa.size() && esito == Esito::Continua)
            esito = Tasto(campo, static_cast<unsigned char>(inAttesa[presi++]));
        // Only the bytes used are removed; whatever follows an Enter waits for the next call.
        inAttesa.erase(0, presi);
        if (esito == Esito::Fine) {
            campo = Campo{};
            return false;
        }
        if (esito == Esito::Invia) {
            riga = campo.riga;
            campo = Campo{};
            MostraCampo(campo);
            return true;
        }
        MostraCampo(campo);
        Svuota();
        char blocco[256];
        // An open sequence waits just 50 ms for its next byte, so a lone Escape does not swallow a
        // key typed later. Otherwise the wait has no limit.
        const int letti = LeggiIngresso(blocco, sizeof blocco, campo.sequenza != 0 ? 50 : -1);
        if (letti < 0)
            Scaduto(campo);
        else if (letti == 0) {
            campo = Campo{}; // an unfinished line ends with the input
            return false;
        } else
            inAttesa.append(blocco, static_cast<std::size_t>(letti));
    }
}

void ScartaTasti()
{
    // Redirected input is left alone, since dropping it would lose lines still to be read.
    if (!TastieraTerminale())
        return;
    inAttesa.clear();
    campo = Campo{};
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
            if (!RigaDalCampo(blocco))
                return traits_type::eof();
            // The field drops the Enter, but extraction needs a line end; it also keeps an empty
            // line from giving an empty buffer.
            blocco += '\n';
        } else {
            blocco.resize(4096);
            int letti;
            do
                letti = LeggiIngresso(blocco.data(), static_cast<int>(blocco.size()), -1);
            while (letti < 0);
            if (letti == 0)
                return traits_type::eof();
            blocco.resize(static_cast<std::size_t>(letti));
        }
        // Set only after the last change to the string, because resizing or appending can move its
        // storage.
        setg(blocco.data(), blocco.data(), blocco.data() + blocco.size());
        return traits_type::to_int_type(*gptr());
    }

public:
    void Azzera()
    {
        blocco.clear();
        setg(nullptr, nullptr, nullptr);
    }

private:
    std::string blocco;
};

Tastiera tastiera;
std::istream ingresso(&tastiera);

} // namespace

std::istream &Ingresso() { return ingresso; }

void AzzeraIngresso()
{
    campo = Campo{};
    inAttesa.clear();
    tastiera.Azzera();
    // Clears the end and failure flags too, without which the stream would refuse further reads.
    ingresso.clear();
}
