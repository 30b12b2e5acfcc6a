// Feeds arbitrary bytes to the menu loop as its standard input, on the
// in-memory screen, and checks the tournament's invariants at every prompt
// and at the end. An input whose first byte is odd is typed on a keyboard
// instead, through the line editor, in bursts cut at each 0xFE byte (an
// empty burst is a pause): then nothing may be drawn outside the field.
#include "console/schermo.h"
#include "menu.h"
#include "terminale/campo.h"
#include "tests/sessione_memoria.h"
#include "tournament/stato.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::uint32_t semeGol;

// Goals that vary from input to input without a clock: xorshift.
int GolDelFuzzer()
{
    semeGol ^= semeGol << 13;
    semeGol ^= semeGol >> 17;
    semeGol ^= semeGol << 5;
    return static_cast<int>(semeGol >> 1);
}

void Verifica(bool condizione, const char *cosa)
{
    if (!condizione) {
        std::fprintf(stderr, "invariant broken: %s\n", cosa);
        std::abort();
    }
}

bool Gol03(int gol) { return gol >= 0 && gol <= 3; }

int itaPrima;
bool conTastiera;
Cella intornoAlCampo[3][colonneSchermo]; // rows 22 to 24 of the main screen

void Invarianti()
{
    const Aspetto aspetto = AspettoSchermo();
    const int rigaCampo = aspetto.rigaCampo;
    const int colonnaCampo = aspetto.colonnaCampo;
    const int larghezzaCampo = aspetto.larghezzaCampo;
    if (conTastiera) {
        for (int r = 22; r <= 24; ++r)
            for (int c = 0; c < colonneSchermo; ++c)
                if (r != rigaCampo || c < colonnaCampo || c >= colonnaCampo + larghezzaCampo)
                    Verifica(memoria::schermo[r][c] == intornoAlCampo[r - 22][c], "drawn outside the input field");
        for (int c = colonnaCampo; c < colonnaCampo + larghezzaCampo; ++c) {
            const Cella &cella = memoria::schermo[rigaCampo][c];
            Verifica(cella.attributo == colSchermo, "the field not in the screen colours");
            // Printable ASCII, or a glyph above it (a character typed).
            Verifica(static_cast<unsigned char>(cella.byte) >= 0x20 && static_cast<unsigned char>(cella.byte) != 0x7F,
                     "the field shows a control character");
        }
    }

    Verifica(!fatto2 || fatto1, "semifinals played before the group round");
    Verifica(!fatto3 || fatto2, "final played before the semifinals");
    Verifica(ita >= itaPrima && ita <= 3, "ITALIA's progress fell or left 0-3");
    itaPrima = ita;
    Verifica(memoria::FuoriCornice() == 0, "a character written outside the frame");
    if (fatto1) {
        for (int k = 1; k <= 6; ++k)
            for (int colonna = 2; colonna <= 8; colonna += 2)
                Verifica(Gol03(girone[k][colonna]), "group score outside 0-3");
        for (int posto : {1, 2, 3, 5, 6, 7})
            Verifica(claqua[posto][2] >= claqua[posto + 1][2], "standings not sorted by points");
    }
    if (fatto2) {
        for (int posto = 1; posto <= 4; ++posto)
            Verifica(Gol03(semifi[posto][2]), "semifinal score outside 0-3");
        Verifica(semifi[1][2] != semifi[4][2] && semifi[2][2] != semifi[3][2], "level semifinal");
    }
    if (fatto3) {
        Verifica(Gol03(finale[1][2]) && Gol03(finale[2][2]), "final score outside 0-3");
        Verifica(finale[1][2] != finale[2][2], "level final");
        Verifica(vincitrice == finale[1][1] || vincitrice == finale[2][1], "winner not a finalist");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t quanti)
{
    memoria::Azzera();
    Avvio(0);
    semeGol = 0x9E3779B9u ^ static_cast<std::uint32_t>(quanti);
    generatore = GolDelFuzzer;
    itaPrima = 0;
    memoria::allAggiornamento = Invarianti;
    const std::string testo(reinterpret_cast<const char *>(dati), quanti);
    conTastiera = !testo.empty() && (testo[0] & 1);
    if (conTastiera) {
        for (int r = 22; r <= 24; ++r)
            for (int c = 0; c < colonneSchermo; ++c)
                intornoAlCampo[r - 22][c] = memoria::schermo[r][c];
        memoria::tastiera = true;
        std::size_t inizio = 1;
        for (std::size_t fine; (fine = testo.find('\xFE', inizio)) != std::string::npos; inizio = fine + 1)
            memoria::battute.push_back(testo.substr(inizio, fine - inizio));
        memoria::battute.push_back(testo.substr(inizio));
        Menu(Ingresso());
    } else {
        std::istringstream ingresso(testo);
        Menu(ingresso); // returning at all is the check that the loop ends
    }
    Invarianti();
    Verifica(scelta == 0, "menu ended on something other than 0");
    Congedo();
    Verifica(memoria::FuoriCornice() == 0, "exit wrote outside the frame");
    return 0;
}
