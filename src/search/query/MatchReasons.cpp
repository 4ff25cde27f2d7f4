#include "search/query/MatchReasons.h"

#include "search/query/VisualQuery.h"

#include <cmath>

namespace tarnwick {
namespace MatchReasons {
namespace {

// 2^63, exactly representable: every finite double below it and at or above
// its negative converts to qint64 without overflow.
constexpr double kTwoTo63 = 9223372036854775808.0;

std::optional<qint64> converted(double whole)
{
    if (!std::isfinite(whole) || whole >= kTwoTo63 || whole < -kTwoTo63)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

} // namespace

std::optional<qint64> truncated(double value)
{
    return converted(std::trunc(value));
}

std::optional<qint64> rounded(double value)
{
    return converted(std::round(value));
}

QString cutPercent(double fraction)
{
    const std::optional<qint64> percent = truncated(fraction * 100);
    return percent ? QStringLiteral(" %1%").arg(*percent) : QString();
}

QString roundedPercent(double fraction)
{
    const std::optional<qint64> percent = rounded(fraction * 100);
    return percent ? QStringLiteral("%1%").arg(*percent) : QString();
}

} // namespace MatchReasons

QString VisualQuery::timeSuffix(std::optional<double> seconds)
{
    const std::optional<qint64> whole = seconds ? MatchReasons::truncated(*seconds) : std::nullopt;
    if (!whole)
        return {};
    // Division in C++ truncates like the cut toward zero, so a negative time
    // gives a negative minute and second, as the plain formula does.
    return QString::asprintf(" at %lld:%02lld", static_cast<long long>(*whole / 60), static_cast<long long>(*whole % 60));
}

} // namespace tarnwick
