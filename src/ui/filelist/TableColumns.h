#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QTableView;

// The columns of a table of a pane as its column memory, its fit and the
// header's divider handling see them. A column's width is its header
// section without the room between columns (the header's column spacing
// when it is a TableHeaderView, else none). Its limits are the model's
// horizontal header data under `minimumWidthRole` and `maximumWidthRole`
// (numbers, in widths without the spacing), else the header's section
// limits. A column the user may resize is one whose section resizes
// interactively. Columns are named by logical index; "in order" is the
// order the header shows them in. Main thread.
namespace tarnwick::TableColumns {

inline constexpr int minimumWidthRole = Qt::UserRole + 0x7C0;
inline constexpr int maximumWidthRole = Qt::UserRole + 0x7C1;

int spacing(const QTableView& table);
// Every column in order, hidden ones included.
QList<int> inOrder(const QTableView& table);
// The columns not hidden, in order.
QList<int> shown(const QTableView& table);

// A hidden column's width is 0: the header keeps no other.
int width(const QTableView& table, int column);
void setWidth(QTableView& table, int column, int width);
int minimumWidth(const QTableView& table, int column);
int maximumWidth(const QTableView& table, int column);
// A width within the column's limits, in whole pixels (halves away from zero).
int clampedWidth(const QTableView& table, int column, double width);
bool userResizable(const QTableView& table, int column);

QString title(const QTableView& table, int column);
// What the column's remembered width is stored under: its title, or, for
// an empty or "#" title, "#" followed by its position in order ("#2").
QString key(const QTableView& table, int column);

} // namespace tarnwick::TableColumns
