/*
 * Turns journal entries into what a list can show: filtered day groups, path lines, line counts
 * and symbol names. groups() lowers the query once, drops the entries that matches() refuses and
 * cuts the rest into runs by dayTitle(). No state is kept between calls; the current day and the
 * home folder come in as arguments.
 */
#include "ui/journal/JournalRows.h"

#include "core/journal/JournalSummary.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"

#include <QLocale>

#include <algorithm>

namespace tarnwick {
namespace {

// `low` must already be in lower case, since only the entry's texts are lowered here.
bool matches(const JournalEntry& entry, const QString& low)
{
    if (summary(entry).toLower().contains(low))
        return true;
    const QStringList paths = entry.paths();
    return std::ranges::any_of(paths, [&](const QString& path) { return path.toLower().contains(low); });
}

QString abbreviated(const QString& path, const QString& home)
{
    // The slash keeps sibling folders apart: with home "/home/u", "/home/u/a" becomes "~/a" and
    // "/home/u" becomes "~", but "/home/u2/a" stays as it is.
    if (!home.isEmpty() && (path == home || path.startsWith(home + u'/')))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace

QString JournalRows::dayTitle(const QDate& day, const QDate& today)
{
    if (day == today)
        return localized(QStringLiteral("Today"));
    if (day == today.addDays(-1))
        return localized(QStringLiteral("Yesterday"));
    return QLocale().toString(day, QLocale::ShortFormat);
}

QList<JournalRows::DayGroup> JournalRows::groups(const QList<JournalEntry>& entries, const QString& query,
                                                 const QDate& today)
{
    const QString low = trimmedOfSpacesAndTabs(query).toLower();
    QList<DayGroup> made;
    for (const JournalEntry& entry : entries) {
        if (!low.isEmpty() && !matches(entry, low))
            continue;
        const QString title = dayTitle(entry.date.toLocalTime().date(), today);
        // Only the last group is compared, so the order of the entries is kept: days running
        // today, yesterday, today would make three groups, two of them with the same title.
        if (made.isEmpty() || made.last().title != title)
            made.append({title, {}});
        made.last().entries.append(entry);
    }
    return made;
}

QStringList JournalRows::pathLines(const JournalEntry& entry, const QString& home)
{
    QStringList lines;
    for (const JournalEntry::Item& item : entry.items) {
        if (item.from && item.to)
            lines.append(abbreviated(*item.from, home) + QStringLiteral(" → ") + abbreviated(*item.to, home));
        else if (item.from)
            lines.append(abbreviated(*item.from, home));
        else if (item.to)
            lines.append(abbreviated(*item.to, home));
    }
    // A path that is present but empty gives an empty line, which would otherwise take up one of
    // the few lines shown.
    lines.removeIf([](const QString& line) { return line.isEmpty(); });
    return lines;
}

qsizetype JournalRows::shownLines(qsizetype lines, bool expanded)
{
    return std::min(lines, expanded ? kExpandedLines : kCollapsedLines);
}

QString JournalRows::symbol(JournalEntry::Kind kind)
{
    switch (kind) {
    case JournalEntry::Kind::copy: return QStringLiteral("doc.on.doc");
    case JournalEntry::Kind::move: return QStringLiteral("arrow.right.doc.on.clipboard");
    case JournalEntry::Kind::rename: return QStringLiteral("pencil");
    case JournalEntry::Kind::trash: return QStringLiteral("trash");
    case JournalEntry::Kind::newFolder: return QStringLiteral("folder.badge.plus");
    case JournalEntry::Kind::duplicate: return QStringLiteral("plus.square.on.square");
    case JournalEntry::Kind::sync: return QStringLiteral("arrow.triangle.2.circlepath");
    case JournalEntry::Kind::undo: return QStringLiteral("arrow.uturn.backward");
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
