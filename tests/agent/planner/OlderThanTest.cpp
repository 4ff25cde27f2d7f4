#include "agent/planner/OlderThan.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

TEST(OlderThanTest, DaysOfTheWordsAfterTheComparison)
{
    const struct {
        const char* command;
        std::optional<qint64> days;
    } table[] = {
        {"older than 3 weeks", 21},
        {"older than a year", 365},
        {"older than 2 years", 730},
        {"удали файлы старше двух недель", 14},
        {"старше недели", 7},
        {"старше 3 месяцев", 90},
        {"soubory starší než rok", 365},
        {"starší než 10 dní", 10},
        {"starsi nez 2 tydny", 14},
        {"старше 3 дней", 3},
        {"older than twelve months", 360},
        // "five" is no known number word, so no number stands before the unit.
        {"older than five days", 1},
        {"older than 0 days", 1},
        // The unit is the fifth word after the comparison.
        {"older than 2 or 3 days", std::nullopt},
        // "1.5" is one word, neither an integer nor a number word.
        {"older than 1.5 years", 365},
        {"holder files", std::nullopt},
        {"older files", std::nullopt},
        {"new files", std::nullopt},
        // Counts beyond 64 bits give nothing rather than a wrong age.
        {"older than 99999999999999999999 days", std::nullopt},
        {"older than 9223372036854775807 weeks", std::nullopt},
        {"older than 9223372036854775807 days", 9223372036854775807},
    };
    for (const auto& row : table)
        EXPECT_EQ(olderThanDays(QString::fromUtf8(row.command)), row.days) << row.command;
}

} // namespace
} // namespace tarnwick::Agent
