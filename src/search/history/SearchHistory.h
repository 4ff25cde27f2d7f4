#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The recent searches of a search field and the chips offered under it:
// pure operations over texts, any thread. A history is newest first and
// never holds two entries equal but for letter case; its stored form is the
// entries joined by line feeds. The search view owns the stored text and the
// limits.
namespace tarnwick::SearchHistory {

struct Chip {
    QString text;
    // A recent search (removable from the history), not a suggestion.
    bool isHistory = false;

    bool operator==(const Chip&) const = default;
};

// The query's words joined by single spaces: no white space at the ends,
// none but single spaces inside, so an entry never holds a line feed.
QString normalized(const QString& query);

// The normalized query first, without the entries equal to it but for
// letter case, cut to `limit` entries (none for 0 or less). A blank query
// leaves the history as it is, even when it is longer than the limit.
QStringList adding(const QString& query, const QStringList& history, int limit);

// The history without the entries equal to `entry` but for letter case.
QStringList removing(const QString& entry, const QStringList& history);

// The entries of the stored form, empty lines left out.
QStringList entries(const QString& stored);

// A chip for every distinct history entry, whatever the limit; then the
// translated suggestions that are new, while there are fewer chips than
// `limit`.
QList<Chip> chips(const QStringList& history, const QStringList& suggestions, int limit);

} // namespace tarnwick::SearchHistory
