/*
 * Turns subtitle text into timed cues. The entry point, cues, makes the line ends uniform, picks
 * one reader by extension, then drops blank cues and sorts the rest, so readers can count on "\n"
 * alone and may return cues in file order. The readers here cut the text into lines or blocks, get
 * times from parseTime or number, and add through addCue, which refuses times out of range. A
 * piece that can't be read is skipped and the reading goes on. Patterns are static, built on first
 * use and shared by later calls.
 */
#include "media/subtitles/SubtitleReaders.h"

#include "media/subtitles/SubtitleReading.h"
#include "platform/text/IcuRegex.h"

#include <QStringList>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

// SubRip and WebVTT tags: <i>, <b>, <font …>, voices, classes, timestamps.
QString withoutTags(QStringView text)
{
    static const IcuRegex tags(u"<[^>]+>"_s);
    // Most cues hold no tag at all.
    if (!text.contains(u'<'))
        return text.toString();
    return tags.replaceAll(text.toString(), QString());
}

// The first line holding the separator decides for the whole block. Lines before it, such as a
// SubRip cue number, are passed over; if its times can't be read the block gives no cue, and later
// lines aren't tried.
std::optional<Cue> blockCue(QStringView block, QStringView separator)
{
    qsizetype lineStart = 0;
    while (lineStart <= block.size()) {
        const qsizetype newline = block.indexOf(u'\n', lineStart);
        const qsizetype lineEnd = newline < 0 ? block.size() : newline;
        const QStringView line = block.sliced(lineStart, lineEnd - lineStart);
        if (line.contains(separator)) {
            const QList<QStringView> parts = line.split(separator);
            if (parts.size() < 2)
                return std::nullopt;
            const std::optional<double> start = parseTime(parts[0]);
            if (!start)
                return std::nullopt;
            // Trimmed before the cut at a space: in "00:00:01.000 --> 00:00:03.000 align:start"
            // the second part begins with a space, and cutting there would leave no end time.
            QStringView endText = withoutSpacesAndTabs(parts[1]);
            // WebVTT cue settings ("align:start position:10%") follow the end.
            if (const qsizetype space = endText.indexOf(u' '); space >= 0)
                endText.truncate(space);
            const std::optional<double> end = parseTime(endText);
            if (!end)
                return std::nullopt;
            // A timing line that ends the block has no text after it; the cue is still returned,
            // empty, and cues drops it later.
            const QStringView text = newline < 0 ? QStringView() : block.sliced(newline + 1);
            return Cue{*start, *end, withoutTags(withoutLineBreaks(text))};
        }
        if (newline < 0)
            break;
        lineStart = newline + 1;
    }
    return std::nullopt;
}

// The first `count` - 1 comma-separated parts, then the rest in one.
QList<QStringView> splitAtCommas(QStringView text, qsizetype count)
{
    QList<QStringView> parts;
    qsizetype from = 0;
    // With a count of 3, "a,b,c,d" gives "a", "b" and "c,d", so commas in a last text field
    // survive. Too few commas give fewer parts than asked for, which readASS checks.
    while (parts.size() + 1 < count) {
        const qsizetype comma = text.indexOf(u',', from);
        if (comma < 0)
            break;
        parts.append(text.sliced(from, comma - from));
        from = comma + 1;
    }
    parts.append(text.sliced(from));
    return parts;
}

} // namespace

QString assText(QStringView part)
{
    static const IcuRegex overrides(u"\\{[^}]*\\}"_s);
    QString text = part.contains(u'{') ? overrides.replaceAll(part.toString(), QString()) : part.toString();
    text.replace(u"\\N"_s, u"\n"_s);
    text.replace(u"\\n"_s, u"\n"_s);
    text.replace(u"\\h"_s, u" "_s);
    // Trimming comes after the replacements, so a "\h" at either end goes as well.
    return withoutSpacesAndTabs(text).toString();
}

QList<Cue> cues(const QString& text, const QString& lowerExtension)
{
    QString normal = text;
    if (normal.contains(u'\r')) {
        // The pairs must go first: replacing each "\r" alone would turn "\r\n" into two line
        // feeds, and readBlocks would end a block at every line.
        normal.replace(u"\r\n"_s, u"\n"_s);
        normal.replace(u'\r', u'\n');
    }
    QList<Cue> read;
    if (lowerExtension == u"ass" || lowerExtension == u"ssa")
        read = readASS(normal);
    else if (lowerExtension == u"lrc")
        read = readLRC(normal);
    else if (lowerExtension == u"ttml" || lowerExtension == u"dfxp" || lowerExtension == u"xml")
        read = readTTML(normal);
    else if (lowerExtension == u"smi" || lowerExtension == u"sami")
        read = readSAMI(normal);
    else if (lowerExtension == u"sub")
        read = readMicroDVD(normal);
    else if (lowerExtension == u"sbv")
        read = readBlocks(normal, u","_s);
    else
        read = readBlocks(normal, u"-->"_s);
    read.removeIf([](const Cue& cue) { return cue.text.trimmed().isEmpty(); });
    std::stable_sort(read.begin(), read.end(), [](const Cue& a, const Cue& b) { return a.start < b.start; });
    return read;
}

// Three line feeds in a row leave a block that begins with one; blockCue passes that blank line on
// its way to the timing line.
QList<Cue> readBlocks(const QString& text, const QString& separator)
{
    QList<Cue> read;
    // Only two line feeds in a row end a block; a line of spaces does not.
    for (const QStringView block : QStringView(text).split(u"\n\n"_s))
        if (std::optional<Cue> cue = blockCue(block, separator))
            addCue(read, cue->start, cue->end, std::move(cue->text));
    return read;
}

QList<Cue> readASS(const QString& text)
{
    // The field order assumed until a Format line in the events section replaces it. Names are
    // kept in lower case, as the lookups below compare them exactly.
    QStringList fields{u"layer"_s, u"start"_s, u"end"_s,     u"style"_s,  u"name"_s,
                       u"marginl"_s, u"marginr"_s, u"marginv"_s, u"effect"_s, u"text"_s};
    bool inEvents = false;
    QList<Cue> read;
    for (const QStringView rawLine : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringView line = withoutSpacesAndTabs(rawLine);
        if (line.startsWith(u'[')) {
            inEvents = line.compare(u"[events]"_s, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The styles section has a Format line of its own, which would replace the event fields if
        // it were read here.
        if (!inEvents)
            continue;
        if (line.startsWith(u"format:"_s, Qt::CaseInsensitive)) {
            fields.clear();
            for (const QStringView field : line.sliced(7).split(u',', Qt::SkipEmptyParts))
                fields.append(withoutSpacesAndTabs(field).toString().toLower());
            continue;
        }
        if (!line.startsWith(u"dialogue:"_s, Qt::CaseInsensitive) || fields.isEmpty())
            continue;
        // The 9 is the length of "dialogue:". Splitting by the number of fields keeps the commas
        // of the spoken text, provided the text field is the last one.
        const QList<QStringView> parts = splitAtCommas(line.sliced(9), fields.size());
        const qsizetype startField = fields.indexOf(u"start"_s);
        const qsizetype endField = fields.indexOf(u"end"_s);
        const qsizetype textField = fields.indexOf(u"text"_s);
        // A line with too few parts, or a Format line that named no start, end or text, gives no
        // cue; the check also keeps the indexes below in range.
        if (parts.size() != fields.size() || startField < 0 || endField < 0 || textField < 0)
            continue;
        const std::optional<double> start = parseTime(parts[startField]);
        const std::optional<double> end = parseTime(parts[endField]);
        if (start && end)
            addCue(read, *start, *end, assText(parts[textField]));
    }
    return read;
}

QList<Cue> readLRC(const QString& text)
{
    struct Entry {
        double seconds;
        QString lyric;
    };
    QList<Entry> entries;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        QList<double> times;
        QStringView rest = line;
        // Takes the leading tags one at a time: "[00:10.00][00:50.00]La" leaves the times 10 and
        // 50 and the lyric "La", which becomes two entries.
        while (rest.startsWith(u'[')) {
            const qsizetype close = rest.indexOf(u']');
            if (close < 0)
                break;
            // [ti:Title], [ar:Artist] and [offset:+500] read as no time.
            if (const std::optional<double> time = parseTime(rest.sliced(1, close - 1)))
                times.append(*time);
            rest = rest.sliced(close + 1);
        }
        const QStringView lyric = withoutSpacesAndTabs(rest);
        // A time tag without words makes no entry, so the lyric before it lasts until the next one
        // that has words.
        if (lyric.isEmpty())
            continue;
        for (const double time : times)
            entries.append(Entry{time, lyric.toString()});
    }
    // Repeated lyrics put times out of file order, and each end below is taken from the next
    // entry, so the sort has to come before the cues are made.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.seconds < b.seconds; });
    QList<Cue> read;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const double end = index + 1 < entries.size() ? entries[index + 1].seconds : entries[index].seconds + 4;
        addCue(read, entries[index].seconds, end, entries[index].lyric);
    }
    return read;
}

QList<Cue> readMicroDVD(const QString& text)
{
    static const IcuRegex head(u"^\\{(\\d+)\\}\\{(\\d*)\\}"_s);
    static const IcuRegex codes(u"\\{[^}]*\\}"_s);
    IcuRegex::Matcher matcher(head);
    double rate = 25;
    bool firstLine = true;
    QList<Cue> read;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        // The flag is spent on the first non-empty line whether or not it matches, so a rate given
        // further down is read as ordinary text.
        const bool isFirst = std::exchange(firstLine, false);
        const std::optional<IcuRegex::Match> match = matcher.firstMatch(line);
        if (!match)
            continue;
        const QStringView rest = line.sliced(match->groups[0].size());
        // A first line whose text isn't a number between 1 and 120 falls through and is read as a
        // normal cue at 25 frames a second.
        if (isFirst) {
            // "{1}{1}23.976": the frame rate of the lines after it.
            if (const std::optional<double> given = number(rest); given && *given > 1 && *given < 120) {
                rate = *given;
                continue;
            }
        }
        const std::optional<double> first = number(match->groups[1]);
        // An empty end is reckoned in frames, to be divided by the rate like a given one: at 25,
        // "{100}{}Hi" ends at frame 175 and lasts from 4 to 7 seconds. The 0 for an unreadable
        // start is never used, as the check below drops that line.
        const std::optional<double> second
            = match->groups[2].isEmpty() ? std::optional<double>(first.value_or(0) + 3 * rate) : number(match->groups[2]);
        if (!first || !second)
            continue;
        QString cueText = rest.contains(u'{') ? codes.replaceAll(rest.toString(), QString()) : rest.toString();
        cueText.replace(u'|', u'\n');
        addCue(read, *first / rate, *second / rate, std::move(cueText));
    }
    return read;
}

} // namespace tarnwick::SubtitleConvert
