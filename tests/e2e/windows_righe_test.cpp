// The Windows program (under Wine, TORNEO_COMMAND) writes to a pipe the
// very bytes of plain lines the Linux program writes under a UTF-8 locale,
// every line ended with CR LF instead of LF, for the same seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// What `comando` writes to standard output, through sh, and its status.
std::pair<std::string, int> Uscita(const std::string &comando)
{
    std::string uscita;
    FILE *processo = popen(comando.c_str(), "r");
    if (!processo)
        return {"", -1};
    char blocco[4096];
    for (std::size_t letti; (letti = std::fread(blocco, 1, sizeof blocco, processo)) > 0;)
        uscita.append(blocco, letti);
    const int stato = pclose(processo);
    return {uscita, WIFEXITED(stato) ? WEXITSTATUS(stato) : -1};
}

TEST(WindowsPlainLines, TheLinuxBytesUnderAUtf8LocaleWithCrLf)
{
    const char *windows = std::getenv("TORNEO_COMMAND");
    if (!windows)
        GTEST_SKIP() << "needs the Windows program (TORNEO_COMMAND)";
    // Every stage, one shown again, refusals before their turn.
    const std::string partita = "printf '3 1 3 2 3 1 0\\n' | ";
    for (const char *seme : {"1", "2026", "1767225600"}) {
        SCOPED_TRACE(std::string("seed ") + seme);
        const auto [righeLinux, statoLinux] =
            Uscita(partita + "LANG=C.UTF-8 LC_ALL=C.UTF-8 " TORNEO_BINARY " --seed " + seme);
        const auto [righeExe, statoExe] = Uscita(partita + windows + " --seed " + seme);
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
