#include "remote/servers/ListingFormats.h"

#include "platform/text/IcuRegex.h"
#include "platform/text/TextLines.h"

#include <QHash>

#include <algorithm>

namespace tarnwick {
namespace {

QStringList lines(const QString& text)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        if (isLineBreak(c)) {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

// Decimal with an optional sign, the whole text or nothing.
std::optional<qint64> integer(const QString& text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<QDateTime> dateIn(const QTimeZone& timeZone, int year, int month, int day, int hour, int minute,
                                int second = 0)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime formed(date, time, timeZone);
    return formed.isValid() ? std::optional(formed) : std::nullopt;
}

const IcuRegex& unixPattern()
{
    static const IcuRegex pattern(
        QStringLiteral(R"(^([-dlcbps])\S{9}\S*\s+(?:\d+\s+)?(?:.*?\s)?(\d+)\s+)"
                       R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4})\s(.*)$)"),
        true);
    return pattern;
}

const IcuRegex& dosPattern()
{
    static const IcuRegex pattern(
        QStringLiteral(R"(^(\d{2})-(\d{2})-(\d{2,4})\s+(\d{1,2}):(\d{2})\s*([AP]M)?\s+(<DIR>|\d+)\s+(.+)$)"), true);
    return pattern;
}

bool acceptable(const QString& name, bool single)
{
    if (single)
        return !name.isEmpty() && name != u"." && name != u"..";
    return isSafeName(name);
}

RemoteEntry unixEntry(const QStringList& groups, const QString& name, const QDateTime& now,
                      const QTimeZone& timeZone)
{
    static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString type = groups[1].toLower();
    RemoteEntry entry{name, type == u"d", integer(groups[2]).value_or(0), std::nullopt, type == u"l"};
    const int month = 1 + int(months.indexOf(groups[3].toLower()));
    const int day = int(integer(groups[4]).value_or(0));
    const QString& timeOrYear = groups[5];
    if (timeOrYear.contains(u':')) {
        const int hour = timeOrYear.section(u':', 0, 0).toInt();
        const int minute = timeOrYear.section(u':', 1, 1).toInt();
        const int year = now.toTimeZone(timeZone).date().year();
        entry.modified = dateIn(timeZone, year, month, day, hour, minute);
        if (entry.modified && now.secsTo(*entry.modified) > 86400)
            entry.modified = dateIn(timeZone, year - 1, month, day, hour, minute);
    } else {
        entry.modified = dateIn(timeZone, int(integer(timeOrYear).value_or(0)), month, day, 0, 0);
    }
    return entry;
}

RemoteEntry dosEntry(const QStringList& groups, const QDateTime& now, const QTimeZone& timeZone)
{
    int year = int(integer(groups[3]).value_or(now.toTimeZone(timeZone).date().year()));
    if (year < 100)
        year += year < 70 ? 2000 : 1900;
    int hour = int(integer(groups[4]).value_or(0));
    const QString half = groups[6].toUpper();
    if (half == u"PM" && hour < 12)
        hour += 12;
    else if (half == u"AM" && hour == 12)
        hour = 0;
    const bool isDirectory = groups[7].toUpper() == u"<DIR>";
    return {groups[8], isDirectory, integer(groups[7]).value_or(0),
            dateIn(timeZone, year, int(integer(groups[1]).value_or(0)), int(integer(groups[2]).value_or(0)), hour,
                   int(integer(groups[5]).value_or(0))),
            false};
}

} // namespace

bool isSafeName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

QList<RemoteEntry> parseListing(const QString& text, const QDateTime& now, const QTimeZone& timeZone, bool single)
{
    IcuRegex::Matcher unixLine(unixPattern());
    IcuRegex::Matcher dosLine(dosPattern());
    QList<RemoteEntry> entries;
    // Carriage returns break lines too, so none is left at a line's ends.
    for (const QString& line : lines(text)) {
        if (const auto match = unixLine.firstMatch(line)) {
            const QString& field = match->groups[6];
            const QString name = match->groups[1].toLower() == u"l" ? field.section(QStringLiteral(" -> "), 0, 0)
                                                                     : field;
            if (acceptable(name, single))
                entries.append(unixEntry(match->groups, name, now, timeZone));
        } else if (const auto dos = dosLine.firstMatch(line)) {
            if (acceptable(dos->groups[8], single))
                entries.append(dosEntry(dos->groups, now, timeZone));
        }
    }
    return entries;
}

QList<RemoteEntry> parseMLSD(const QString& text)
{
    QList<RemoteEntry> entries;
    for (const QString& line : lines(text)) {
        const qsizetype blank = line.indexOf(u' ');
        if (blank < 0)
            continue;
        const QString name = line.mid(blank + 1);
        if (!isSafeName(name))
            continue;
        QHash<QString, QString> facts;
        for (const QString& piece : line.left(blank).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype equals = piece.indexOf(u'=');
            if (equals <= 0 || equals == piece.size() - 1)
                continue;
            facts.insert(piece.left(equals).toLower(), piece.mid(equals + 1));
        }
        const QString type = facts.value(QStringLiteral("type"), QStringLiteral("file")).toLower();
        if (type == u"cdir" || type == u"pdir")
            continue;
        const QString size = facts.contains(QStringLiteral("size")) ? facts.value(QStringLiteral("size"))
                                                                     : facts.value(QStringLiteral("sizd"));
        const auto modify = facts.constFind(QStringLiteral("modify"));
        entries.append({name, type == u"dir", integer(size).value_or(0),
                        modify == facts.constEnd() ? std::nullopt : mlsdDate(*modify),
                        type.startsWith(u"os.unix=slink") || type.startsWith(u"os.unix=symlink")});
    }
    return entries;
}

std::optional<QDateTime> mlsdDate(const QString& value)
{
    const QString digits = value.left(14);
    if (digits.size() != 14 || !std::ranges::all_of(digits, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const auto part = [&](int from, int length) { return digits.mid(from, length).toInt(); };
    return dateIn(QTimeZone::utc(), part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), part(12, 2));
}

} // namespace tarnwick
