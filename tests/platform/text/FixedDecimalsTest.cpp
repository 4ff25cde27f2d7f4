#include "platform/text/FixedDecimals.h"

#include <gtest/gtest.h>

#include <QRandomGenerator64>

#include <array>
#include <bit>
#include <cstdio>
#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// C's printf itself is the oracle (the process runs in the C locale): every
// text must be the one "%.*f" gives. Qt's own printf rounds exact halves
// away from zero, so it is no oracle.
QString printed(double value, int decimals)
{
    std::array<char, 400> text;
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return QString::fromLatin1(text.data());
}

TEST(FixedDecimalsTest, WritesWhatPrintfWrites)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int decimals;
        QString text;
    } cases[] = {
        // Exact binary halves round to the even digit, as C's printf does
        // (Qt's formatting writes "2.3" for the first).
        {2.25, 1, u"2.2"_s},
        {2.75, 1, u"2.8"_s},
        {0.125, 2, u"0.12"_s},
        {0.5, 0, u"0"_s},
        {1.5, 0, u"2"_s},
        {2.5, 0, u"2"_s},
        {-2.25, 1, u"-2.2"_s},
        // Decimal halves that are not binary ones round by the binary value.
        {0.35, 1, u"0.3"_s},
        {0.45, 1, u"0.5"_s},
        {1.005, 2, u"1.00"_s},
        // Signs kept on zero, as printf keeps them.
        {-0.04, 1, u"-0.0"_s},
        {-0.0, 1, u"-0.0"_s},
        {0.0, 3, u"0.000"_s},
        // The texts the checks write.
        {23.976, 3, u"23.976"_s},
        {10.0, 1, u"10.0"_s},
        {9.95, 1, u"9.9"_s},
        {-23.0, 1, u"-23.0"_s},
        {1.0005, 3, u"1.000"_s},
        {1.333, 3, u"1.333"_s},
        {59.94, 0, u"60"_s},
        // Large values with all their digits.
        {1e21, 1, u"1000000000000000000000.0"_s},
        {9007199254740993.0, 1, u"9007199254740992.0"_s},
        {-1.7976931348623157e308, 0, printed(-1.7976931348623157e308, 0)},
        {5e-324, 17, u"0.00000000000000000"_s},
        {kInfinity, 1, u"inf"_s},
        {-kInfinity, 1, u"-inf"_s},
        {std::numeric_limits<double>::quiet_NaN(), 1, u"nan"_s},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(fixedDecimals(each.value, each.decimals), each.text) << each.value;
        EXPECT_EQ(fixedDecimals(each.value, each.decimals), printed(each.value, each.decimals)) << each.value;
    }
}

TEST(FixedDecimalsTest, AgreesWithPrintfOverManyValues)
{
    QRandomGenerator64 random(245);
    for (int round = 0; round < 20000; ++round) {
        // Hundredths and thousandths near the halves, and any bit pattern.
        const double near = double(qint64(random.bounded(2'000'000)) - 1'000'000) / (round % 2 ? 100.0 : 1000.0);
        const double any = std::bit_cast<double>(random.generate());
        for (const double value : {near, any}) {
            for (const int decimals : {0, 1, 2, 3}) {
                ASSERT_EQ(fixedDecimals(value, decimals), printed(value, decimals))
                    << value << " with " << decimals;
            }
        }
    }
}

} // namespace
} // namespace tarnwick
