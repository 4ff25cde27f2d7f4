/*
 * Measures the path bar's texts and turns a bar width into the share its path gets and the crumbs
 * that fit it, all in functions that keep no state.
 */
#include "ui/pathbar/PathBarMetrics.h"

#include "core/panes/PathCrumbs.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/strips/StripText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tarnwick::PathBarMetrics {

double textWidth(const QString& text, QFont::Weight weight)
{
    return std::ceil(QFontMetricsF(StripText::tracked(Typography::contentFont(13, weight))).horizontalAdvance(text));
}

bool showsFilter(double barWidth, bool showPaneFilter, bool revealed, bool filterTyped)
{
    return (showPaneFilter && barWidth >= kFilterFrom) || revealed || filterTyped;
}

double pathBudget(double barWidth, bool filterShown)
{
    if (!filterShown)
        return barWidth;
    // Up to a bar of 448 the field's least width decides, above it the three quarters: 400 gives
    // min(300, 400 − 104 − 8) = 288, 800 gives min(600, 688) = 600.
    return std::max(0.0, std::min(std::floor(0.75 * barWidth), barWidth - kFilterLeast - kSpacing));
}

double crumbWidth(const QString& title, bool isCurrent)
{
    if (title.isEmpty())
        return kEmptyCrumb;
    return textWidth(title, isCurrent ? Theme::emphasisWeight() : QFont::Normal) + 2 * kCrumbPadding + kChevron;
}

QList<double> crumbWidths(const QStringList& titles, qsizetype current)
{
    QList<double> widths;
    widths.reserve(titles.size());
    for (qsizetype index = 0; index < titles.size(); ++index)
        widths.append(index == 0 ? 0 : crumbWidth(titles[index], index == current));
    return widths;
}

double foldWidth() { return textWidth(QStringLiteral("…")) + 8 + kChevron; }

double naturalWidth(const QStringList& titles, qsizetype current)
{
    double width = kRootCrumb + kSubfolderControl + 4;
    for (qsizetype index = 1; index < titles.size(); ++index)
        width += crumbWidth(titles[index], index == current);
    return width;
}

std::pair<qsizetype, qsizetype> shownCrumbs(const QStringList& titles, qsizetype current, double areaWidth)
{
    // The root's width comes off the area here, matching its 0 in crumbWidths(), so that it is
    // counted once: an area of 300 leaves 270 for the other crumbs.
    return fitCrumbs(crumbWidths(titles, current), current, areaWidth - kRootCrumb, 0, foldWidth());
}

} // namespace tarnwick::PathBarMetrics
