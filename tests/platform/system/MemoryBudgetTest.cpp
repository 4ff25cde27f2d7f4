/*
 * Checks that a positive whole number in VL_MEMORY_GB replaces the physical memory as the budget,
 * that other texts are ignored, and that the choice of the small model follows the same variable.
 */
#include "platform/system/MemoryBudget.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Each factor is widened before multiplying, so the product is not cut to the width of a long.
quint64 physicalMemory()
{
    return quint64(sysconf(_SC_PHYS_PAGES)) * quint64(sysconf(_SC_PAGESIZE));
}

TEST(MemoryBudgetTest, AWholeNumberOfGibibytesOverridesThePhysicalMemory)
{
    const struct {
        QByteArray value;
        quint64 gibibytes;
    } cases[] = {{"8", 8}, {"+16", 16}, {"11", 11}, {"12", 12}, {"0012", 12}};
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        environment.set("VL_MEMORY_GB", c.value);
        EXPECT_EQ(effectiveMemoryBytes(), c.gibibytes << 30) << c.value.constData();
    }
}

TEST(MemoryBudgetTest, AnythingButAPositiveWholeNumberGivesThePhysicalMemory)
{
    // The last two values are too large: 18446744073709551616 is 2^64 and does not fit 64 bits,
    // while 17179869184 is 2^34, which fits but would come to 2^64 bytes once shifted by 30.
    for (const QByteArray value : {"0", "-4", "-0", "16GB", "1.5", " 8", "8 ", "", "+", "+-3", "0x10",
                                   "18446744073709551616", "17179869184"}) {
        ScopedEnvironment environment;
        environment.set("VL_MEMORY_GB", value);
        EXPECT_EQ(effectiveMemoryBytes(), physicalMemory()) << '"' << value.constData() << '"';
    }
    ScopedEnvironment environment;
    environment.unset("VL_MEMORY_GB");
    EXPECT_EQ(effectiveMemoryBytes(), physicalMemory());
}

TEST(MemoryBudgetTest, TwelveGibibytesIsTheFirstBudgetForTheLargeModel)
{
    ScopedEnvironment environment;
    environment.set("VL_MEMORY_GB", "11");
    EXPECT_TRUE(smallModelMemory());
    environment.set("VL_MEMORY_GB", "12");
    EXPECT_FALSE(smallModelMemory());
}

} // namespace
