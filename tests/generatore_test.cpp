// The random generator: the GNU C library's rand() after srand(seed), the
// same on every platform.
#include "tournament/stato.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The first values of the GNU C library's rand() after srand(seed), taken
// from it once. The library takes the seed as a signed word, and the
// Park-Miller steps work modulo 2^31 - 1: 2147483647 is that modulo, whose
// words after the first are all 0, and 2147483649 is its negative.
const struct {
    std::uint32_t seme;
    int valori[6];
} tabella[] = {
    {0u, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335}},
    {1u, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335}},
    {42u, {71876166, 708592740, 1483128881, 907283241, 442951012, 537146758}},
    {1767225600u, {575639922, 140812144, 1200143584, 1789523529, 270891516, 1510998473}},
    {2147483647u, {1065668062, 2142264300, 1066566375, 1064012770, 2141034222, 1065509725}},
    {2147483648u, {1336741213, 1210407648, 1447044896, 337392383, 82502902, 538660432}},
    {2147483649u, {1081815585, 5219348, 1080917272, 1083470877, 6449426, 1081973922}},
    {4294967294u, {553879721, 313352468, 1857133612, 707683845, 1285818207, 1122251995}},
    {4294967295u, {254925627, 1205188300, 366127624, 1401405153, 76053476, 1604170158}},
};

TEST(Generator, GivesTheGnuCLibrarysValuesForASeed)
{
    for (const auto &caso : tabella) {
        Semina(caso.seme);
        for (int valore : caso.valori)
            EXPECT_EQ(Casuale(), valore) << "seed " << caso.seme;
    }
}

#ifdef __GLIBC__
TEST(Generator, FollowsTheGnuCLibraryForLong)
{
    for (std::uint32_t seme : {7u, 2026u, 123456789u, 2147483648u}) {
        Semina(seme);
        std::srand(seme);
        for (int n = 0; n < 2000; ++n)
            ASSERT_EQ(Casuale(), std::rand()) << "seed " << seme << ", value " << n;
    }
}

// Seeds all over the range, each with the values a tournament draws.
TEST(Generator, FollowsTheGnuCLibraryForSeedsAllOver)
{
    for (std::uint64_t passo = 0; passo < 100000; ++passo) {
        const auto seme = static_cast<std::uint32_t>(passo * 42949u + passo % 7);
        Semina(seme);
        std::srand(seme);
        for (int n = 0; n < 40; ++n)
            ASSERT_EQ(Casuale(), std::rand()) << "seed " << seme << ", value " << n;
    }
}
#endif

} // namespace
