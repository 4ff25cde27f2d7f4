#include "platform/store/ReferenceDate.h"

#include <cmath>

namespace tarnwick::ReferenceDate {
namespace {

// 2001-01-01T00:00:00Z in milliseconds since 1970.
constexpr qint64 kReferenceMSecs = 978'307'200'000;

} // namespace

double seconds(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch() - kReferenceMSecs) / 1000.0;
}

std::optional<QDateTime> date(double seconds)
{
    const double msecs = std::round(seconds * 1000.0) + double(kReferenceMSecs);
    // Keeps the conversion to an integer defined; QDateTime's own range is
    // checked by isValid() below.
    if (!std::isfinite(msecs) || std::fabs(msecs) >= 0x1p62)
        return std::nullopt;
    const QDateTime result = QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QJsonValue toJson(const QDateTime& date) { return seconds(date); }

std::optional<QDateTime> fromJson(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return date(value.toDouble());
}

} // namespace tarnwick::ReferenceDate
