// torneo in a web page: the page's ?seed= is the command line's --seed, its
// value handed over whole, a NUL in it too. A wrong seed is told on the page
// as the command line tells it, a long one by its start and its length.
// Without a good seed the browser's random
// source picks one; the seed played goes into the page's address, so that a
// reload plays the same tournament and the address can be shared.
#include "menu.h"
#include "opzioni.h"
#include "terminale/sessione.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

namespace {

// clang-format off
// The length in bytes of ?seed='s value in UTF-8; -1 when there is none.
EM_JS(int, LunghezzaSemeDato, (), {
    const dato = Module.pagina.semeDato;
    return dato === null ? -1 : dato.length;
});

EM_JS(void, CopiaSemeDato, (char *dove), { HEAPU8.set(Module.pagina.semeDato, dove); });

EM_JS(double, SemeCasuale, (), { return crypto.getRandomValues(new Uint32Array(1))[0]; });

EM_JS(void, SemeGiocato, (double seme), { Module.pagina.giocato(seme); });
// clang-format on

// The longest argument a command line passes: Linux takes 128 KiB a string,
// its NUL included.
constexpr std::size_t argomentoMassimo = 128 * 1024 - 1;

// The characters of a wrong seed told whole; of a longer one, its first.
constexpr std::size_t caratteriMostrati = 40;

bool Continuazione(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A wrong seed as the command line tells it; a long one by its first
// characters and how many it has.
std::string SemeSbagliato(const std::string &valore)
{
    std::size_t caratteri = 0;
    std::size_t taglio = 0;
    for (std::size_t n = 0; n < valore.size(); ++n)
        if (!Continuazione(valore[n]) && caratteri++ == caratteriMostrati)
            taglio = n;
    if (caratteri <= caratteriMostrati)
        return SemeNonValido(valore);
    return SemeNonValido(valore.substr(0, taglio) + "\u2026") + ", lungo " + std::to_string(caratteri) + " caratteri";
}

Opzioni OpzioniDellaPagina()
{
    const int lunghezza = LunghezzaSemeDato();
    if (lunghezza < 0)
        return {};
    std::string valore(static_cast<std::size_t>(lunghezza), '\0');
    CopiaSemeDato(valore.data());
    const std::string argomento = "--seed=" + valore;
    // From the page's address the seed is the only option: any error is its.
    Opzioni opzioni = argomento.size() > argomentoMassimo ? Opzioni{} : LeggiOpzioni({argomento});
    if (argomento.size() > argomentoMassimo || !opzioni.errore.empty())
        opzioni.errore = SemeSbagliato(valore);
    return opzioni;
}

} // namespace

int main()
{
    DichiaraAspetto(AspettoSchermo());
    Opzioni opzioni = OpzioniDellaPagina();
    if (!opzioni.errore.empty()) {
        Messaggio(opzioni.errore); // told on the page, above the screen
        opzioni.seme.reset();
    }
    if (!opzioni.seme)
        opzioni.seme = static_cast<std::uint32_t>(SemeCasuale());
    SemeGiocato(*opzioni.seme);
    return GiocaTorneo(opzioni);
}
