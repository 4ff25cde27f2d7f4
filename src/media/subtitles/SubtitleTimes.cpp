/*
 * Turns the written times of subtitle files into seconds. A single figure is read strictly by
 * number; parseTime builds clock times from it, and parseTTMLTime tries suffixed and frame forms
 * before falling back on parseTime. Both return times within kLongestTime, while number itself
 * sets no such limit.
 */
#include "media/subtitles/SubtitleTimes.h"

#include "media/subtitles/SubtitleReading.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

std::optional<double> readable(std::optional<double> seconds)
{
    return seconds && isReadableTime(*seconds) ? seconds : std::nullopt;
}

} // namespace

bool isReadableTime(double seconds)
{
    // The finite check matters because from_chars also reads "inf" and "nan", which number then
    // passes on.
    return std::isfinite(seconds) && std::fabs(seconds) <= kLongestTime;
}

std::optional<double> number(QStringView text)
{
    // from_chars takes no "+"; the C library takes one sign of either kind.
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    // One sign has been taken already; from_chars would accept a second "-", so "+-5" is refused
    // here.
    if (text.isEmpty() || text.front() == u'+' || text.front() == u'-')
        return std::nullopt;
    std::string ascii;
    ascii.reserve(size_t(text.size()));
    for (const QChar c : text) {
        // Checked before the cast below, which would cut a wider character down to some unrelated
        // byte.
        if (c.unicode() > 0x7F)
            return std::nullopt;
        ascii.push_back(char(c.unicode()));
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> parseTime(QStringView text)
{
    QString decimal = withoutSpacesAndTabs(text).toString();
    decimal.replace(u',', u'.');
    const QList<QStringView> pieces = QStringView(decimal).split(u':', Qt::SkipEmptyParts);
    if (pieces.size() != 2 && pieces.size() != 3)
        return std::nullopt;
    double seconds = 0;
    for (const QStringView piece : pieces) {
        const std::optional<double> value = number(piece);
        if (!value)
            return std::nullopt;
        // "01:02:03.5" goes 1, then 62, then 3723.5.
        seconds = seconds * 60 + *value;
    }
    return readable(seconds);
}

std::optional<double> parseTTMLTime(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    const QStringView text(*value);
    // When the figure before a suffix can't be read, the later forms are tried in turn.
    if (text.endsWith(u"ms"_s))
        if (const std::optional<double> milliseconds = number(text.chopped(2)))
            return readable(*milliseconds / 1000);
    if (text.endsWith(u's'))
        if (const std::optional<double> seconds = number(text.chopped(1)))
            return readable(*seconds);
    if (text.endsWith(u't'))
        if (const std::optional<double> ticks = number(text.chopped(1)))
            return readable(*ticks / 10'000'000);
    const QList<QStringView> pieces = text.split(u':', Qt::SkipEmptyParts);
    // The last of four pieces counts frames: "00:00:01:12" is 1 + 12 / 25 = 1.48 seconds.
    if (pieces.size() == 4)
        if (const std::optional<double> frames = number(pieces[3]))
            if (const std::optional<double> clock
                = parseTime(pieces[0].toString() + u':' + pieces[1].toString() + u':' + pieces[2].toString()))
                return readable(*clock + *frames / 25);
    return parseTime(text);
}

} // namespace tarnwick::SubtitleConvert
