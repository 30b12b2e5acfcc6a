// What only the Windows program (under Wine) is asked.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

// The same seed plays the same tournament on Linux and on Windows: the
// Windows program (under Wine) prints the Linux program's lines.
TEST(WindowsNotATerminal, WindowsPrintsTheSameLinesForASeed)
{
    const std::string partita = "1 3 2 3 1 0\n";
    const auto linux = InUnaPipe("printf " + reale::Virgolette(partita) + " | LANG=C LC_ALL=C " +
                                     std::string(TORNEO_BINARY) + " --seed 1767225600",
                                 false);
    const auto windows = Esegui("--seed 1767225600", partita);
    EXPECT_EQ(windows.stato, 0);
    EXPECT_GT(linux.first.size(), 1000u);
    EXPECT_EQ(windows.uscita, linux.first);
}

} // namespace
} // namespace e2e
