// What only the Windows program (under Wine) is asked.
#include "tests/e2e/comune.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

// The same seed plays the same tournament on Linux and on Windows: the
// Windows program (under Wine) writes to a pipe the very bytes of plain
// lines the Linux program writes under a UTF-8 locale, every line ended
// with CR LF instead of LF.
TEST(WindowsNotATerminal, WindowsPrintsTheLinuxBytesWithCrLf)
{
    // Every stage, one shown again, refusals before their turn.
    const std::string partita = "printf '3 1 3 2 3 1 0\\n' | ";
    for (const char *seme : {"1", "2026", "1767225600"}) {
        SCOPED_TRACE(std::string("seed ") + seme);
        const auto [righeLinux, statoLinux] =
            InUnaPipe(partita + "LANG=C.UTF-8 LC_ALL=C.UTF-8 " TORNEO_BINARY " --seed " + seme, false);
        const auto [righeExe, statoExe] = InUnaPipe(partita + eseguibile + " --seed " + seme, false);
        ASSERT_EQ(statoLinux, 0);
        EXPECT_EQ(statoExe, 0);
        EXPECT_NE(righeLinux.find("(speriamo che cos\u00EC l'ITALIA"), std::string::npos) << "UTF-8";
        std::string crlf;
        for (char byte : righeLinux) {
            if (byte == '\n')
                crlf += '\r';
            crlf += byte;
        }
        EXPECT_EQ(righeExe, crlf);
    }
}

} // namespace
} // namespace e2e
