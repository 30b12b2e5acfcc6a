// The random generator: the GNU C library's rand() after srand(seed), the
// same on every platform.
#include "tournament/stato.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The first values of the GNU C library's rand() after srand(seed), taken
// from it once.
const struct {
    std::uint32_t seme;
    int valori[6];
} tabella[] = {
    {0u, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335}},
    {1u, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335}},
    {42u, {71876166, 708592740, 1483128881, 907283241, 442951012, 537146758}},
    {1767225600u, {575639922, 140812144, 1200143584, 1789523529, 270891516, 1510998473}},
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
#endif

} // namespace
