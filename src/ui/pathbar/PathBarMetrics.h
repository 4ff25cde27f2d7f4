#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The path bar's arithmetic: when its filter field shows, how much width
// its path gets, and the widths of its crumbs. Texts are measured as the
// bar draws them: the 13-point content font with the theme's letter
// tracking, the current crumb in the emphasis weight, rounded up to a whole
// point. Main thread (fonts).
namespace tarnwick::PathBarMetrics {

inline constexpr double kHeight = 28;
inline constexpr double kFilterFrom = 340; // a narrower bar is narrow
inline constexpr double kFilterLeast = 104;
inline constexpr double kSpacing = 8;
inline constexpr double kRootCrumb = 30;
inline constexpr double kSubfolderControl = 22;
inline constexpr double kChevron = 14;
inline constexpr double kCrumbPadding = 5;
inline constexpr double kEmptyCrumb = 30;

double textWidth(const QString& text, QFont::Weight weight = QFont::Normal);

// The filter field shows when the setting is on and the bar is wide
// enough, or it was revealed, or a filter is typed.
bool showsFilter(double barWidth, bool showPaneFilter, bool revealed, bool filterTyped);
// The width the path may take: all of it without the field, else three
// quarters of it while the field keeps at least its least width.
double pathBudget(double barWidth, bool filterShown);

// A crumb's width: 30 for an empty title, else its text with the padding
// and the chevron.
double crumbWidth(const QString& title, bool isCurrent);
// Every crumb's width, the root's budgeted apart (0); `current` is the
// tab's own folder's crumb.
QList<double> crumbWidths(const QStringList& titles, qsizetype current);
// The width of the fold and trail controls.
double foldWidth();
// The crumb row's own width: the root crumb, the subfolder control and 4
// to spare, and every crumb below the root.
double naturalWidth(const QStringList& titles, qsizetype current);

// The first and last crumb the row shows in a crumb area `areaWidth` wide
// (the subfolder control left out), the current crumb always among them.
std::pair<qsizetype, qsizetype> shownCrumbs(const QStringList& titles, qsizetype current, double areaWidth);

} // namespace tarnwick::PathBarMetrics
