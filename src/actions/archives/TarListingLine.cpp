/*
 * Turns the text of a verbose tar listing into entries. tarEntries splits it into lines and gives
 * each part of them to a LineReader of its own, then joins the results in listing order. The
 * reader matches a line against one shared pattern, parts a link's target from its name, undoes
 * the escapes and gets the date from tarDate through a cache. A line that does not fit is dropped
 * without notice, while an unreadable date just leaves its entry undated.
 */
#include "actions/archives/TarListingLine.h"

#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>

namespace tarnwick::Archive {
namespace {

constexpr qint64 kOneDay = 86400;

const IcuRegex& linePattern()
{
    // Group 0 is the whole match, then come size, month, day, time or year, and name: " 1234 Mar
    // 5 14:30 docs/a.txt" gives "1234", "Mar", "5", "14:30" and "docs/a.txt". The pattern is built
    // once and shared by every reader.
    static const IcuRegex pattern(
        QStringLiteral(R"(\s(\d+)\s+([A-Za-z]{3})\s+(\d+)\s+([\d:]+)\s+(.+)$)"));
    return pattern;
}

// The whole text must be a number that fits an int; "12x" and "" give none.
std::optional<int> integer(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

bool isOctal(QChar c)
{
    return c >= u'0' && c <= u'7';
}

// The name's bytes with bsdtar's escapes undone, as path text.
QString unescaped(const QString& name)
{
    if (!name.contains(u'\\'))
        return name;
    // Bytes are gathered before any decoding, because one character can be spread over several
    // escapes: "\303\251" gives the bytes C3 A9, which only together make “é”.
    QByteArray bytes;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (name[at] != u'\\' || at + 1 == name.size()) {
            bytes.append(name.sliced(at, 1).toUtf8());
            continue;
        }
        const QChar next = name[at + 1];
        if (at + 3 < name.size() && isOctal(next) && isOctal(name[at + 2]) && isOctal(name[at + 3])) {
            bytes.append(char(name.sliced(at + 1, 3).toInt(nullptr, 8)));
            // With the loop's own step this passes the backslash and its three digits.
            at += 3;
            continue;
        }
        static const QHash<QChar, char> controls{
            {u'\\', '\\'}, {u'a', '\a'}, {u'b', '\b'}, {u'f', '\f'},
            {u'n', '\n'},  {u'r', '\r'}, {u't', '\t'}, {u'v', '\v'},
        };
        if (const auto control = controls.constFind(next); control != controls.cend()) {
            bytes.append(*control);
            ++at;
        } else {
            // An unknown escape is kept as it stands: the position does not move past the next
            // character, so "\q" comes out as "\q".
            bytes.append('\\');
        }
    }
    return pathText(bytes);
}

// Reads the lines of one listing: the pattern's working state and the dates
// already formed (most members share a few) serve every line.
class LineReader {
public:
    explicit LineReader(const QDateTime& now) : now_(now), matcher_(linePattern()) {}

    std::optional<Entry> read(QStringView line)
    {
        // The permissions field is the line's first word.
        qsizetype first = 0;
        while (first < line.size() && line[first] == u' ')
            ++first;
        if (first == line.size())
            return std::nullopt;
        const std::optional<IcuRegex::Match> match = matcher_.firstMatch(line);
        if (!match || match->groups.size() != 6)
            return std::nullopt;
        QString name = match->groups[5];
        std::optional<QString> linkTarget;
        if (const qsizetype arrow = name.indexOf(QLatin1StringView(" -> "));
            arrow >= 0 && line[first] == u'l') {
            // The target has to be taken before the name is cut. In "cur -> v2" the arrow is at 3,
            // so the target starts at 7 and the name keeps its first 3 characters.
            linkTarget = unescaped(name.sliced(arrow + 4));
            name.truncate(arrow);
        } else if (arrow >= 0) {
            name.truncate(arrow);
        }
        if (name.isEmpty())
            return std::nullopt;
        Entry entry;
        // The closing slash is tested before it is chopped off, since it can be the one sign of a
        // folder: "docs/" becomes the folder "docs".
        entry.isDirectory = line[first] == u'd' || name.endsWith(u'/');
        if (name.endsWith(u'/'))
            name.chop(1);
        entry.path = unescaped(name);
        entry.linkTarget = linkTarget;
        entry.isLink = line[first] == u'l';
        if (!entry.isDirectory)
            entry.size = match->groups[1].toLongLong();
        entry.date = date(match->groups[2], match->groups[3], match->groups[4]);
        return entry;
    }

private:
    std::optional<QDateTime> date(const QString& month, const QString& day, const QString& timeOrYear)
    {
        // None of the three parts holds a space, so different dates cannot share a key. The cached
        // values stay right because now_ does not change during a reader's life.
        const QString key = month + u' ' + day + u' ' + timeOrYear;
        auto known = dates_.constFind(key);
        // A date that could not be read is cached as none, so it is not tried again either.
        if (known == dates_.cend())
            known = dates_.insert(key, tarDate(month, day, timeOrYear, now_));
        return *known;
    }

    QDateTime now_;
    IcuRegex::Matcher matcher_;
    QHash<QString, std::optional<QDateTime>> dates_;
};

} // namespace

std::optional<Entry> tarEntry(const QString& line, const QDateTime& now)
{
    return LineReader(now).read(line);
}

QList<Entry> tarEntries(const QString& listing, const QDateTime& now)
{
    // These views point into the listing's own text, which must outlive them. It does, because the
    // mapping below blocks until the last part is read.
    const QList<QStringView> lines = QStringView(listing).split(u'\n', Qt::SkipEmptyParts);
    // A long listing is read in parts on several threads: reading is most of
    // what listing an archive of many members costs beyond tar's own work.
    constexpr qsizetype kPartLines = 8192;
    QList<QList<QStringView>> parts;
    // 20000 lines make parts of 8192, 8192 and 3616.
    for (qsizetype first = 0; first < lines.size(); first += kPartLines)
        parts.append(lines.mid(first, kPartLines));
    const auto readPart = [&now](const QList<QStringView>& part) {
        // Matching and caching change the reader, so each part needs its own and threads never
        // share one.
        LineReader reader(now);
        QList<Entry> entries;
        entries.reserve(part.size());
        for (QStringView line : part) {
            if (std::optional<Entry> entry = reader.read(line))
                entries.append(std::move(*entry));
        }
        return entries;
    };
    // A short or empty listing is read on the calling thread, without the cost of handing it over.
    const QList<QList<Entry>> read = parts.size() > 1 ? QtConcurrent::blockingMapped(parts, readPart)
                                                      : QList<QList<Entry>>{readPart(lines)};
    QList<Entry> entries;
    entries.reserve(lines.size());
    for (const QList<Entry>& part : read)
        entries.append(part);
    return entries;
}

std::optional<QDateTime> tarDate(const QString& month, const QString& day,
                                 const QString& timeOrYear, const QDateTime& now)
{
    static const std::array<QLatin1StringView, 12> months{
        QLatin1StringView("jan"), QLatin1StringView("feb"), QLatin1StringView("mar"),
        QLatin1StringView("apr"), QLatin1StringView("may"), QLatin1StringView("jun"),
        QLatin1StringView("jul"), QLatin1StringView("aug"), QLatin1StringView("sep"),
        QLatin1StringView("oct"), QLatin1StringView("nov"), QLatin1StringView("dec"),
    };
    const auto found = std::find(months.cbegin(), months.cend(), month.toLower());
    const std::optional<int> dayNumber = integer(day);
    if (found == months.cend() || !dayNumber)
        return std::nullopt;
    const int monthNumber = int(found - months.cbegin()) + 1;
    const auto form = [&](int year, int hour, int minute) -> std::optional<QDateTime> {
        const QDateTime date(QDate(year, monthNumber, *dayNumber), QTime(hour, minute));
        // A day the month does not have, such as 31 February, gives none.
        return date.isValid() ? std::optional(date) : std::nullopt;
    };

    if (!timeOrYear.contains(u':')) {
        const std::optional<int> year = integer(timeOrYear);
        return year ? form(*year, 0, 0) : std::nullopt;
    }
    const QStringList parts = timeOrYear.split(u':', Qt::SkipEmptyParts);
    const int hour = integer(parts.value(0)).value_or(0);
    const int minute = integer(parts.value(1)).value_or(0);
    // The local year is used because the listed date is formed in local time too.
    const int year = now.toLocalTime().date().year();
    const std::optional<QDateTime> date = form(year, hour, minute);
    // A time without a year belongs to the recent past. On 2 January 2025 "Dec 31 23:50" first
    // becomes December 2025, far ahead, and so falls back to 2024. The day of slack lets a file
    // stamped a few hours ahead keep the current year.
    if (date && date->toSecsSinceEpoch() - now.toSecsSinceEpoch() > kOneDay)
        return form(year - 1, hour, minute);
    return date;
}

} // namespace tarnwick::Archive
