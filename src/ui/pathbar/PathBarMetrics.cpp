#include "ui/pathbar/PathBarMetrics.h"

#include "core/panes/PathCrumbs.h"
#include "core/theme/Typography.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tarnwick::PathBarMetrics {

double textWidth(const QString& text)
{
    return std::ceil(QFontMetricsF(Typography::contentFont(13)).horizontalAdvance(text));
}

bool showsFilter(double barWidth, bool showPaneFilter, bool revealed, bool filterTyped)
{
    return (showPaneFilter && barWidth >= kFilterFrom) || revealed || filterTyped;
}

double pathBudget(double barWidth, bool filterShown)
{
    if (!filterShown)
        return barWidth;
    return std::max(0.0, std::min(std::floor(0.75 * barWidth), barWidth - kFilterLeast - kSpacing));
}

double crumbWidth(const QString& title)
{
    if (title.isEmpty())
        return kEmptyCrumb;
    return textWidth(title) + 2 * kCrumbPadding + kChevron;
}

QList<double> crumbWidths(const QStringList& titles)
{
    QList<double> widths;
    widths.reserve(titles.size());
    for (qsizetype index = 0; index < titles.size(); ++index)
        widths.append(index == 0 ? 0 : crumbWidth(titles[index]));
    return widths;
}

double foldWidth() { return textWidth(QStringLiteral("…")) + 8 + kChevron; }

double naturalWidth(const QStringList& titles)
{
    double width = kRootCrumb + kSubfolderControl + 4;
    for (qsizetype index = 1; index < titles.size(); ++index)
        width += crumbWidth(titles[index]);
    return width;
}

std::pair<qsizetype, qsizetype> shownCrumbs(const QStringList& titles, qsizetype current, double areaWidth)
{
    return fitCrumbs(crumbWidths(titles), current, areaWidth - kRootCrumb, 0, foldWidth());
}

} // namespace tarnwick::PathBarMetrics
