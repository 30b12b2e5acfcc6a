// torneo in a web page: the page's ?seed= is the command line's --seed, its
// value handed over whole, a NUL in it too. A wrong seed is told on the page
// as the command line tells it. Without a good seed the browser's random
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

Opzioni OpzioniDellaPagina()
{
    const int lunghezza = LunghezzaSemeDato();
    if (lunghezza < 0)
        return {};
    std::string valore(static_cast<std::size_t>(lunghezza), '\0');
    CopiaSemeDato(valore.data());
    const std::string argomento = "--seed=" + valore;
    if (argomento.size() > argomentoMassimo)
        return {.errore = SemeNonValido(valore)};
    return LeggiOpzioni({argomento});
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
