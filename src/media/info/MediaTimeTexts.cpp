/*
 * Formats a length and a frame rate as text by plain arithmetic, with no shared state.
 */
#include "media/info/MediaTimeTexts.h"

#include "platform/text/FixedDecimals.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaTimeTexts {

QString timecode(double seconds, double fps)
{
    const double frames = std::isfinite(seconds) && seconds > 0 && fps > 0 ? seconds * fps : 0;
    const double nearest = std::round(frames);
    // 205.5 s at 25 fps is 5137.5 frames, rounded down to 5137; a product of 28.9999 becomes 29,
    // not 28.
    const qint64 count = qint64(std::abs(frames - nearest) <= 0.01 ? nearest : std::floor(frames));
    // A rate of 29.97 counts 30 frames to the second, and the lower bound of 1 keeps the divisions
    // below from dividing by zero.
    const qint64 perSecond = std::max<qint64>(1, std::llround(fps));
    const qint64 wholeSeconds = count / perSecond;
    const QString text = u"%1:%2:%3:%4"_s.arg(wholeSeconds / 3600, 2, 10, QChar(u'0'))
                             .arg(wholeSeconds / 60 % 60, 2, 10, QChar(u'0'))
                             .arg(wholeSeconds % 60, 2, 10, QChar(u'0'))
                             .arg(count % perSecond, 2, 10, QChar(u'0'));
    return text.mid(3);
}

QString frameRate(double rate)
{
    if (!std::isfinite(rate))
        return u"0"_s;
    // Neighbours lie more than 0.02 apart, so at most one matches and the order does not matter.
    static constexpr std::array kCommon{23.976, 24.0, 25.0, 29.97, 30.0, 48.0, 50.0, 59.94, 60.0, 120.0};
    for (double common : kCommon)
        if (std::abs(rate - common) < 0.01) {
            rate = common;
            break;
        }
    QString text = fixedDecimals(rate, 3);
    // The zeros stop at the decimal point, so "30.000" ends as "30", not "3".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace tarnwick::MediaTimeTexts
