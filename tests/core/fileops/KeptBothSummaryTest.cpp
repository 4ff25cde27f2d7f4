/*
 * Pins the sentence about items saved under another name: none for no renames, both names for a
 * single pair, otherwise a count with at most three new names, and an ellipsis when some are left
 * out.
 */
#include "core/fileops/KeptBothSummary.h"

#include <gtest/gtest.h>

namespace tarnwick::FileOps {
namespace {

Renames renamesOf(int count)
{
    Renames renames;
    for (int n = 1; n <= count; ++n)
        renames.append({QStringLiteral("f%1.txt").arg(n), QStringLiteral("f%1 2.txt").arg(n)});
    return renames;
}

TEST(KeptBothSummaryTest, NamesOnePairAndCountsSeveralShowingThreeAtMost)
{
    EXPECT_EQ(keptBothSummary({}), std::nullopt);
    EXPECT_EQ(keptBothSummary(renamesOf(1)), QStringLiteral("“f1.txt” was already there — saved as “f1 2.txt”"));
    EXPECT_EQ(keptBothSummary(renamesOf(3)),
              QStringLiteral("3 names were taken — saved as f1 2.txt, f2 2.txt, f3 2.txt"));
    EXPECT_EQ(keptBothSummary(renamesOf(5)),
              QStringLiteral("5 names were taken — saved as f1 2.txt, f2 2.txt, f3 2.txt…"));
}

TEST(KeptBothSummaryTest, APercentSignInANameStaysAsWritten)
{
    // “%1” is also a placeholder of QString::arg, so filling in the two names one after the other
    // would put the second inside the first.
    EXPECT_EQ(keptBothSummary({{QStringLiteral("50%1.txt"), QStringLiteral("50%1 2.txt")}}),
              QStringLiteral("“50%1.txt” was already there — saved as “50%1 2.txt”"));
}

} // namespace
} // namespace tarnwick::FileOps
