// The fit and hide passes of TableColumnMemory.

#include "ui/filelist/TableColumnMemory.h"

#include "core/columns/ListColumns.h"
#include "ui/filelist/FileListColumn.h"
#include "ui/filelist/HeaderCursorWatcher.h"
#include "ui/filelist/TableColumns.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTableView>

#include <cmath>

namespace tarnwick {
namespace {

// Passes leave tables this narrow alone.
constexpr int kNarrowestFitted = 50;

} // namespace

QHash<int, int>& TableColumnMemory::autoHidden(QTableView& table)
{
    static QHash<const QTableView*, QHash<int, int>> tables;
    if (!tables.contains(&table))
        QObject::connect(&table, &QObject::destroyed, [key = &table] { tables.remove(key); });
    return tables[&table];
}

void TableColumnMemory::autoHideColumns()
{
    // Hiding a column can resize the viewport, which asks for this pass again.
    if (!table_ || hiding_)
        return;
    const QScopedValueRollback hiding(hiding_, true);
    QTableView& table = *table_;
    const int visibleWidth = table.width();
    if (visibleWidth <= kNarrowestFitted)
        return;
    QHeaderView* header = table.horizontalHeader();
    QHash<int, int>& hidden = autoHidden(table);

    // The columns shown and those this pass hid; a column hidden by anyone
    // else neither shows nor needs room, as its width is not known.
    QList<int> columns;
    for (const int column : TableColumns::inOrder(table)) {
        if (!header->isSectionHidden(column) || hidden.contains(column))
            columns.append(column);
    }
    if (columns.isEmpty())
        return;
    const auto widthOf = [&](int column) {
        return header->isSectionHidden(column) ? hidden.value(column) : TableColumns::width(table, column);
    };

    const int gap = TableColumns::spacing(table);
    double shownWidths = 0;
    qsizetype shownCount = 0;
    double allWidths = 0;
    QStringList titles;
    QHash<QString, double> widths;
    for (const int column : std::as_const(columns)) {
        const bool isShown = !header->isSectionHidden(column);
        if (isShown) {
            shownWidths += widthOf(column);
            ++shownCount;
        }
        allWidths += column == columns.first() ? TableColumns::minimumWidth(table, column) : widthOf(column);
        const QString title = TableColumns::title(table, column);
        titles.append(title);
        if (!widths.contains(title))
            widths.insert(title, widthOf(column));
    }
    // What the table takes beyond its shown columns and the room between
    // them, plus all the columns with the first at its narrowest.
    const double tableWidth = header->length();
    const double needed = (tableWidth - shownWidths - std::max<qsizetype>(shownCount - 1, 0) * gap) + allWidths
                          + std::max<qsizetype>(columns.size() - 1, 0) * gap;

    const QSet<QString> hide = autoHiddenColumns(
        {titles, needed, false, widths, FileListColumn::mediaTitles(), double(visibleWidth), double(gap)});
    for (const int column : std::as_const(columns)) {
        if (hide.contains(TableColumns::title(table, column))) {
            if (!header->isSectionHidden(column)) {
                hidden.insert(column, TableColumns::width(table, column));
                header->hideSection(column);
            }
        } else if (hidden.contains(column)) {
            hidden.remove(column);
            header->showSection(column);
        }
    }

    const int contentWidth = table.viewport()->width();
    if (contentWidth > kNarrowestFitted)
        fitColumns(table, contentWidth);
}

void TableColumnMemory::fitColumns(QTableView& table, int width)
{
    const QList<int> shown = TableColumns::shown(table);
    if (shown.isEmpty())
        return;
    const QHeaderView* header = table.horizontalHeader();
    const int left = header->sectionPosition(shown.first());
    const int right = header->sectionPosition(shown.last()) + header->sectionSize(shown.last());
    // The left inset is mirrored on the right.
    const int delta = width - (right + left);
    if (std::abs(delta) <= 0.5)
        return;
    const bool firstByHand = HeaderCursorWatcher::handResizedColumn(table) == TableColumns::key(table, shown.first());
    const int column = firstByHand ? shown.last() : shown.first();
    const int current = TableColumns::width(table, column);
    const int fitted = TableColumns::clampedWidth(table, column, current + delta);
    if (std::abs(fitted - current) > 0.5)
        TableColumns::setWidth(table, column, fitted);
}

} // namespace tarnwick
