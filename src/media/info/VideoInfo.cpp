/*
 * Turns a video's size, frame rate and length into short display texts, with a dash for a value
 * that is not known. The functions are independent of one another and keep no state.
 */
#include "media/info/VideoInfo.h"

#include "platform/text/Localization.h"

#include <cmath>
#include <limits>

namespace tarnwick {

QString VideoInfo::dimensionsText(qint64 width, qint64 height)
{
    if (width < 1)
        return QStringLiteral("—");
    return QString::number(width) + QStringLiteral(" × ") + QString::number(height);
}

QString VideoInfo::fpsText(double fps)
{
    if (!(fps > 0) || !std::isfinite(fps))
        return QStringLiteral("—");
    // The comparison is exact, so 25.0 reads "25 fps" while 29.999 is not whole and reads "30.00
    // fps".
    const QString number = fps == std::round(fps) ? QString::number(fps, 'f', 0) : QString::number(fps, 'f', 2);
    return localized(QStringLiteral("%1 fps")).arg(number);
}

QString VideoInfo::durationText(double duration)
{
    // Tenths beyond a 64-bit count cannot be shown; such a file tells no
    // duration worth showing.
    if (!std::isfinite(duration) || duration <= 0
        || duration * 10 >= double(std::numeric_limits<qint64>::max()))
        return QStringLiteral("—");
    // Rounding once, before the split into fields, lets a carry reach all of them: 59.96 s becomes
    // 600 tenths and reads 1:00.0, not 0:60.0.
    const qint64 tenths = qint64(std::round(duration * 10));
    const qint64 hours = tenths / 36000;
    const qint64 minutes = ((tenths / 10) % 3600) / 60;
    const qint64 seconds = (tenths / 10) % 60;
    const qint64 tenth = tenths % 10;
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (tenths < 36000)
        return QStringLiteral("%1:%2.%3").arg(minutes).arg(two(seconds)).arg(tenth);
    return QStringLiteral("%1:%2:%3.%4").arg(hours).arg(two(minutes)).arg(two(seconds)).arg(tenth);
}

} // namespace tarnwick
