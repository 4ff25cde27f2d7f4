#pragma once

#include "core/journal/JournalEntry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarnwick {

// What the journal view lists: pure functions over the journal's entries.
namespace JournalRows {

// A run of consecutive entries of one day, newest first as the journal is.
struct DayGroup {
    QString title; // "Today", "Yesterday", else the locale's short date
    QList<JournalEntry> entries;
};

// The entries whose summary, or else one of whose full paths, holds the
// query (blanks at both ends dropped, letter case ignored); all of them for
// an empty query. Grouped by the local day of their date, a new group
// wherever the day's title differs from the last group's. `today` is the
// local date now.
QList<DayGroup> groups(const QList<JournalEntry>& entries, const QString& query, const QDate& today);

// The title of a day: "Today", "Yesterday", else the short date.
QString dayTitle(const QDate& day, const QDate& today);

// Every path line of the entry, item by item: "from → to", or the one path
// there is, each with the home folder shown as "~"; an item without paths
// adds none.
QStringList pathLines(const JournalEntry& entry, const QString& home);

// How many lines a row shows: 200 expanded, 2 collapsed, never more than
// there are.
qsizetype shownLines(qsizetype lines, bool expanded);
inline constexpr qsizetype kCollapsedLines = 2;
inline constexpr qsizetype kExpandedLines = 200;

// The symbol of an entry's kind.
QString symbol(JournalEntry::Kind kind);

} // namespace JournalRows

} // namespace tarnwick
