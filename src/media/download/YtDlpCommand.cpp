/*
 * Turns a download request into yt-dlp arguments, and yt-dlp's output lines back into numbers and
 * display text. arguments takes its format from formatSelector and adds options that put each
 * progress update on a plain line of its own, which progressFromLine relies on. progressText takes
 * a detail and fraction such as progressFromLine returns, and searches the detail again for the
 * speed, read by byteCount, and the time left. No call leaves anything behind that a later one
 * depends on.
 */
#include "media/download/YtDlpCommand.h"

#include "core/files/FileFormatting.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

const QString kTag = u"[download]"_s;
const QString kNoHls = u"[protocol!*=m3u8]"_s;

// No limit gives an empty filter, so callers append the result unconditionally; a limit of 720
// gives "[height<=720]".
QString heightFilter(Quality quality)
{
    const std::optional<int> limit = quality.heightLimit();
    return limit ? u"[height<=%1]"_s.arg(*limit) : QString();
}

// The whole text as a finite number, or none.
std::optional<double> number(QStringView text)
{
    bool read = false;
    const double value = text.toDouble(&read);
    if (!read || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A percentage's digits and point as a number, read without the locale
// machinery every line would otherwise pay for; digits of other scripts
// are no number, as they are for a number read as text.
std::optional<double> shareNumber(QStringView digits)
{
    char ascii[32];
    // The buffer takes at most 31 characters; longer text goes the slower way instead of being
    // cut.
    if (digits.size() >= qsizetype(sizeof ascii))
        return number(digits);
    for (qsizetype at = 0; at < digits.size(); ++at) {
        if (digits[at].unicode() > 0x7F)
            return std::nullopt;
        ascii[at] = char(digits[at].unicode());
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii, ascii + digits.size(), value);
    if (error != std::errc() || end != ascii + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The number of the leftmost "<digits>[.<digits>]%" in `text` (digits of
// any script, as a pattern's \d), without its "%"; none without one. Each
// run of digits is tried once, so a long line costs one pass.
std::optional<QStringView> firstPercentage(QStringView text)
{
    const auto digitsFrom = [&](qsizetype at) {
        while (at < text.size() && text[at].isDigit())
            ++at;
        return at;
    };
    for (qsizetype start = 0; start < text.size();) {
        if (!text[start].isDigit()) {
            ++start;
            continue;
        }
        const qsizetype whole = digitsFrom(start);
        // A fraction counts only when a digit follows the point. In "1.2.3%" the run "1" fails,
        // since "1.2" is not followed by "%"; the scan goes on at the point, and "2.3" is
        // returned.
        if (whole + 1 < text.size() && text[whole] == u'.' && text[whole + 1].isDigit()) {
            const qsizetype fraction = digitsFrom(whole + 1);
            if (fraction < text.size() && text[fraction] == u'%')
                return text.sliced(start, fraction - start);
        }
        if (whole < text.size() && text[whole] == u'%')
            return text.sliced(start, whole - start);
        // A start inside the same run of digits meets the same end.
        start = whole;
    }
    return std::nullopt;
}

} // namespace

QString formatSelector(Quality quality, bool hasFFmpeg)
{
    const QString height = heightFilter(quality);
    if (quality == Quality::audio)
        return hasFFmpeg ? u"ba[ext=m4a]/ba"_s
                         : u"ba[acodec^=mp4a]"_s + kNoHls + u"/ba[ext=m4a]"_s + kNoHls;
    // A slash separates fallbacks, tried from left to right. With a limit of 720 this reads
    // "bv*[height<=720]+ba/b[height<=720]": picture merged with sound, else one file that holds
    // both.
    if (hasFFmpeg)
        return u"bv*"_s + height + u"+ba/b"_s + height;
    // Two H.264 and AAC files to join, else one H.264 file, else any MP4.
    return u"(bv[vcodec^=avc1]"_s + height + kNoHls + u",ba[acodec^=mp4a]"_s + kNoHls + u")"_s
        + u"/b[vcodec^=avc1]"_s + height + kNoHls + u"/b[ext=mp4]"_s + height + kNoHls;
}

QStringList arguments(const QString& link, Quality quality, const QString& folder,
                      const std::optional<QString>& ffmpeg, const std::optional<QString>& browser)
{
    // progressFromLine depends on two of these: without --newline, updates would overwrite one
    // another on a single line, and without --no-colors, escape codes could stand in the text it
    // matches.
    QStringList list{u"--no-playlist"_s, u"--newline"_s, u"--no-colors"_s, u"--no-mtime"_s,
                     u"-f"_s, formatSelector(quality, ffmpeg.has_value()),
                     u"-S"_s, u"vcodec:h264,lang,quality,res,fps,hdr:12,acodec:aac"_s};
    if (browser)
        list << u"--cookies-from-browser"_s << *browser;
    if (ffmpeg) {
        list << u"--ffmpeg-location"_s << *ffmpeg;
        if (quality == Quality::audio)
            list << u"-x"_s << u"--audio-format"_s << u"m4a"_s;
        else
            list << u"--merge-output-format"_s << u"mp4"_s << u"--remux-video"_s << u"mp4"_s;
        list << u"-o"_s << folder + u"/%(title).200B.%(ext)s"_s;
    } else {
        // Without ffmpeg the selector may fetch picture and sound as two files with the same
        // title; a folder per format id keeps their names from meeting.
        list << u"-o"_s << folder + u"/%(format_id)s/%(title).200B.%(ext)s"_s;
    }
    list << u"--"_s << link.trimmed();
    return list;
}

std::optional<Progress> progressFromLine(QStringView line)
{
    if (!line.startsWith(kTag))
        return std::nullopt;
    const std::optional<QStringView> share = firstPercentage(line);
    if (!share)
        return std::nullopt;
    const std::optional<double> value = shareNumber(*share);
    if (!value)
        return std::nullopt;
    // Every tag dropped, then each pair of spaces made one (one pass).
    QString detail;
    detail.reserve(line.size());
    for (qsizetype at = 0; at < line.size();) {
        const qsizetype tag = line.indexOf(kTag, at);
        const qsizetype end = tag < 0 ? line.size() : tag;
        detail += line.sliced(at, end - at);
        at = tag < 0 ? end : end + kTag.size();
    }
    // Compacts in place, which works because the write position never passes the read position.
    // Spaces are taken in pairs, not whole runs: four in a row become two, and three also become
    // two.
    QChar* const chars = detail.data();
    const qsizetype size = detail.size();
    qsizetype kept = 0;
    for (qsizetype at = 0; at < size; ++at, ++kept) {
        chars[kept] = chars[at];
        if (chars[at] == u' ' && at + 1 < size && chars[at + 1] == u' ')
            ++at;
    }
    detail.truncate(kept);
    return Progress{std::clamp(*value / 100.0, 0.0, 1.0), trimmedOfSpacesAndTabs(detail)};
}

std::optional<qint64> byteCount(QStringView size)
{
    QString text = size.toString();
    text.remove(u'~');
    text = trimmedOfSpacesAndTabs(text);
    // The pattern demands one of K, M or G, so the search below is sure to find a letter and
    // text[unit] is valid. Plain bytes such as "512B" give none.
    static const IcuRegex shape(uR"(^([\d.]+)\s*([KMG])(i?)B$)"_s);
    if (!shape.matches(text))
        return std::nullopt;
    const auto letter = std::find_if(text.cbegin(), text.cend(),
                                     [](QChar c) { return c == u'K' || c == u'M' || c == u'G'; });
    const qsizetype unit = letter - text.cbegin();
    // The pattern lets "1.2.3" through, and this conversion refuses it. For "12.5MiB" the unit is
    // at index 4, the base 1024 and the exponent 2, which gives 13107200 bytes.
    const std::optional<double> value = number(trimmedOfSpacesAndTabs(text.first(unit)));
    if (!value)
        return std::nullopt;
    const double base = text.contains(u"iB"_s) ? 1024 : 1000;
    const int exponent = text[unit] == u'K' ? 1 : text[unit] == u'M' ? 2 : 3;
    const double bytes = std::trunc(*value * std::pow(base, exponent));
    // Written as a negated "less than" so that infinity, from a very long number, is refused
    // before the cast, which would be undefined for it.
    if (!(bytes < 0x1p63))
        return std::nullopt;
    return qint64(bytes);
}

QString progressText(const QString& detail, double fraction)
{
    // The negated test sends a NaN fraction this way too, before it could reach the conversion to
    // an integer.
    if (!(fraction > 0))
        return localized(detail);
    // Rounded down, so 99.9% still reads "99%".
    QStringList parts{QString::number(qint64(std::floor(std::min(fraction, 1.0) * 100))) + u'%'};
    static const IcuRegex speed(uR"(at\s+~?\s*([\d.]+)\s*([KMG]i?B)/s)"_s);
    if (const std::optional<IcuRegex::Match> match = speed.firstMatch(detail)) {
        // Group 0 is the whole match, so the words around the size are cut off: "at 3.24MiB/s"
        // leaves "3.24MiB", which byteCount reads as 3397386.
        QString size = match->groups[0];
        size.remove(u"at"_s).remove(u"/s"_s);
        if (const std::optional<qint64> bytes = byteCount(size))
            parts << formatBytes(*bytes) + u"/s"_s;
    }
    static const IcuRegex eta(uR"(ETA\s+(\d+:)?\d+:\d+)"_s);
    if (const std::optional<IcuRegex::Match> match = eta.firstMatch(detail)) {
        QString clock = match->groups[0];
        clock.remove(u"ETA"_s);
        qint64 seconds = 0;
        bool fits = true;
        // Each piece shifts the sum by a factor of 60, so hours are optional: "00:31" gives 31,
        // and "01:02:03" goes 1, 62, 3723.
        for (const QString& piece : trimmedOfSpacesAndTabs(clock).split(u':', Qt::SkipEmptyParts)) {
            bool read = false;
            const qint64 value = piece.toLongLong(&read);
            if (!read)
                continue;
            if (seconds > (std::numeric_limits<qint64>::max() - value) / 60) {
                fits = false;
                break;
            }
            seconds = seconds * 60 + value;
        }
        // From a minute on, the time is rounded to the nearest minute: 89 s shows 1 and 90 s shows
        // 2. A time too large for 64 bits is left out.
        if (fits && seconds < 60)
            parts << localizedNumbers(u"%lld s left"_s, {seconds});
        else if (fits)
            parts << localizedNumbers(u"%lld min left"_s, {qint64(std::llround(double(seconds) / 60))});
    }
    return parts.join(u" · "_s);
}

} // namespace tarnwick::VideoDownload
