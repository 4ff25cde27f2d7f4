#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The columns of the table file list: the extra columns a user may add, the
// preferences that say which columns show in which order for one pane side
// and layout, and the columns that give way when the table is narrow.
//
// Column identifiers are texts; the built-in columns of a layout come from
// the table itself. "name" is special throughout: it never hides and always
// leads a stored order. Titles are the texts shown in the header, so they
// are compared after localisation. Main thread.
namespace tarnwick {

class Defaults;

// One extra column; `sortKey` is absent for a column that cannot sort.
struct ListColumnOption {
    QString id;
    QString title;
    std::optional<QString> sortKey;

    bool operator==(const ListColumnOption&) const = default;
};

// One entry of the header's column menu.
struct ListColumnMenuItem {
    QString id;
    QString title;
    bool checked = false; // the column shows
    bool enabled = false; // the entry can be toggled

    bool operator==(const ListColumnMenuItem&) const = default;
};

// A user's columns for one pane side and layout.
struct ColumnPrefs {
    QStringList added;  // extra columns switched on
    QStringList hidden; // built-in columns switched off
    QStringList order;  // the user's order; may name columns not shown now

    bool operator==(const ColumnPrefs&) const = default;
};

// The width a new extra column gets, in points.
struct ColumnWidthRange {
    double preferred = 0;
    double maximum = 0;

    bool operator==(const ColumnWidthRange&) const = default;
};

// The extra columns in menu-table order, with localised titles.
QList<ListColumnOption> extraListColumns();
std::optional<ListColumnOption> listColumnOption(const QString& id);
// Any identifier has widths: unknown ones, "comment" among them, 160/400.
ColumnWidthRange extraColumnWidths(const QString& id);

// The settings key the preferences live under, and the key of one entry.
inline constexpr const char* kListColumnsKey = "listColumns";
QString columnPrefsKey(const QString& side, const QString& layout);

// The entry of side + "." + layout, else the one of the layout alone (never
// another side's), else empty preferences. A stored value of another shape
// reads as empty; unknown extra identifiers and "name" in hidden are dropped.
ColumnPrefs loadColumnPrefs(const QString& side, const QString& layout, const Defaults& defaults);
// Replaces the entry under `key`, keeping the others (a stored value of
// another shape is replaced whole). The caller then posts the change.
void saveColumnPrefs(const ColumnPrefs& prefs, const QString& key, Defaults& defaults);

// The identifiers to show, left to right.
QStringList visibleColumns(const QStringList& base, const ColumnPrefs& prefs);
// Shows or hides one column; "name" and unknown identifiers change nothing.
void toggleColumn(const QString& id, const QStringList& base, ColumnPrefs& prefs);
// Hides one column: a built-in one joins hidden (once), any other leaves
// added wherever it stands; "name" changes nothing.
void hideColumn(const QString& id, const QStringList& base, ColumnPrefs& prefs);
// Stores the order after a drag, keeping columns of the old order not shown now.
void reorderColumns(const QStringList& shown, ColumnPrefs& prefs);
// The menu: built-in and extra columns sorted by title, case ignored.
QList<ListColumnMenuItem> columnMenuItems(const QList<std::pair<QString, QString>>& base,
                                          const ColumnPrefs& prefs);

// The titles that hide for the width alone: "Comment" below 640 points,
// "Modified" below 480.
QSet<QString> narrowHiddenColumns(const QStringList& titles, double width);

// What the table knows when it fits its columns to its width.
struct ColumnFit {
    QStringList shown;              // titles, left to right
    double neededWidth = 0;         // all shown columns with the spacing between them
    bool fittingOff = false;
    QHash<QString, double> widths;  // the current width of each column by title
    QSet<QString> mayGiveWay;       // further titles that may hide
    double availableWidth = 0;
    double spacing = 0;
};
// The titles to hide: the narrow-width ones, then while more than half a
// point overflows, the comment, the extra columns from the right, the
// caller's columns from the right and the modification date.
QSet<QString> autoHiddenColumns(const ColumnFit& fit);

// The one process-wide announcement that a pane's column preferences
// changed, carrying the preference key ("right.images"). The table that
// saved posts it; every table of that key reloads.
class ListColumnPrefs : public QObject {
    Q_OBJECT
public:
    static ListColumnPrefs& shared();
    void post(const QString& key) { Q_EMIT changed(key); }

Q_SIGNALS:
    void changed(const QString& key);
};

} // namespace tarnwick
