// The fixture of the view tests: a fresh in-memory console with the main
// screen drawn on it, an empty tournament, and goals drawn from a script.
#pragma once

#include "console/schermo.h"
#include "menu.h"
#include "tests/gol_scriptati.h"
#include "tests/schermata_attesa.h"
#include "tests/sessione_memoria.h"
#include "tournament/stato.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

// The seed every view test starts from; its goals are then scripted.
const std::uint32_t semeProva = 2026;

class Prova : public ::testing::Test {
protected:
    void SetUp() override
    {
        memoria::Azzera();
        Avvio(semeProva);
        Colore(colSchermo); // as the menu leaves it before running a choice
        scriptati::Usa({});
    }

    // The whole screen as 27 rows of UTF-8 text.
    static std::array<std::string, memoria::righe> Schermo()
    {
        std::array<std::string, memoria::righe> righe;
        for (int r = 0; r < memoria::righe; ++r)
            righe[r] = memoria::Testo(r);
        return righe;
    }
};

// Equal screens, or the rows that differ, each as found and as expected.
inline ::testing::AssertionResult StessoSchermo(const std::array<std::string, memoria::righe> &trovato,
                                                const std::array<std::string, memoria::righe> &atteso)
{
    ::testing::AssertionResult esito = ::testing::AssertionSuccess();
    for (int r = 0; r < memoria::righe; ++r)
        if (trovato[r] != atteso[r]) {
            if (esito)
                esito = ::testing::AssertionFailure();
            esito << "\nrow " << r << ":\n  found    [" << trovato[r] << "]\n  expected [" << atteso[r] << "]";
        }
    return esito;
}
