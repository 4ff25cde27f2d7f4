/*
 * Translates between a header's sections, which include the room between columns, and column
 * widths, which do not. Reading a width takes the spacing off and setting one adds it back, so
 * both directions must use the same spacing. Limits come from the model when it states a usable
 * number and from the header otherwise, and clampedWidth brings them together for restoring and
 * fitting. Nothing is cached; each call reads the table as it is now.
 */
#include "ui/filelist/TableColumns.h"

#include "ui/filelist/TableHeaderView.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace tarnwick::TableColumns {
namespace {

// Larger widths would overflow the header's arithmetic.
constexpr int kWidest = QWIDGETSIZE_MAX / 2;

std::optional<double> limit(const QTableView& table, int column, int role)
{
    if (!table.model())
        return std::nullopt;
    // A missing model, a value that does not convert to a number, and NaN or infinity all count as
    // no limit stated, which sends the callers to the header's own limits.
    const QVariant value = table.model()->headerData(column, Qt::Horizontal, role);
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    return value.isValid() && isNumber && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

} // namespace

int spacing(const QTableView& table)
{
    const auto* header = qobject_cast<const TableHeaderView*>(table.horizontalHeader());
    return header ? header->columnSpacing() : 0;
}

QList<int> inOrder(const QTableView& table)
{
    const QHeaderView* header = table.horizontalHeader();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual)
        columns.append(header->logicalIndex(visual));
    return columns;
}

QList<int> shown(const QTableView& table)
{
    QList<int> columns = inOrder(table);
    columns.removeIf([&](int column) { return table.horizontalHeader()->isSectionHidden(column); });
    return columns;
}

int width(const QTableView& table, int column)
{
    const QHeaderView* header = table.horizontalHeader();
    // Floored at 0, since a section narrower than the spacing would give a negative width.
    return header->isSectionHidden(column) ? 0 : std::max(0, header->sectionSize(column) - spacing(table));
}

void setWidth(QTableView& table, int column, int width)
{
    // With a spacing of 6, a width of 100 makes a section of 106, which width() reads back as 100.
    table.horizontalHeader()->resizeSection(column, width + spacing(table));
}

int minimumWidth(const QTableView& table, int column)
{
    const int fallback = std::max(0, table.horizontalHeader()->minimumSectionSize() - spacing(table));
    const std::optional<double> stated = limit(table, column, minimumWidthRole);
    // Rounded up here and down in maximumWidth, so whole pixels stay within the stated limits: a
    // minimum of 80.2 becomes 81, a maximum of 120.9 becomes 120.
    return stated ? int(std::clamp(std::ceil(*stated), 0.0, double(kWidest))) : fallback;
}

int maximumWidth(const QTableView& table, int column)
{
    const int fallback = std::clamp(table.horizontalHeader()->maximumSectionSize() - spacing(table), 0, kWidest);
    const std::optional<double> stated = limit(table, column, maximumWidthRole);
    const int maximum = stated ? int(std::clamp(std::floor(*stated), 0.0, double(kWidest))) : fallback;
    // The minimum wins over a smaller maximum: 100 and 60 give 100 for both. std::clamp in
    // clampedWidth requires its bounds in this order.
    return std::max(maximum, minimumWidth(table, column));
}

int clampedWidth(const QTableView& table, int column, double width)
{
    return int(std::lround(std::clamp(width, double(minimumWidth(table, column)), double(maximumWidth(table, column)))));
}

bool userResizable(const QTableView& table, int column)
{
    return table.horizontalHeader()->sectionResizeMode(column) == QHeaderView::Interactive;
}

QString title(const QTableView& table, int column)
{
    return table.model() ? table.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

QString key(const QTableView& table, int column)
{
    const QString text = title(table, column);
    if (!text.isEmpty() && text != QStringLiteral("#"))
        return text;
    // Positions count from 0 and include hidden columns, so hiding a column does not change the
    // key, but moving one does.
    return QStringLiteral("#") + QString::number(std::max(0, table.horizontalHeader()->visualIndex(column)));
}

} // namespace tarnwick::TableColumns
