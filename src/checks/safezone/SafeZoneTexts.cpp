/*
 * Turns edges, times and zone margins into short English phrases, with no state kept between
 * calls. The small formatters feed the larger ones: timeLabel serves rangeLabel and the snapshot
 * caption, and the caption ends with the zone's description. Fractions print as whole percents, so
 * margins that differ by less than a percent can read alike.
 */
#include "checks/safezone/SafeZoneTexts.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::SafeZoneCheck {
namespace {

QString percent(double fraction)
{
    return QString::asprintf("%.0f%%", fraction * 100);
}

} // namespace

QString edgePhrase(const QList<Edge>& edges)
{
    QStringList names;
    // Walking allEdges and not the argument fixes the order and drops duplicates: an edge given
    // twice is named once.
    for (Edge edge : allEdges)
        if (edges.contains(edge))
            names.append(rawValue(edge));
    if (names.isEmpty())
        return u"the edge"_s;
    if (names.size() == 1)
        return u"the "_s + names.first() + u" zone"_s;
    const QString last = names.takeLast();
    return u"the "_s + names.join(u", "_s) + u" and "_s + last + u" zones"_s;
}

QString timeLabel(double seconds)
{
    // Not a cast of any double: a time past the whole numbers' reach, or
    // not a number, reads as the largest hour count instead of undefined.
    const double whole = std::floor(std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0));
    // The bound is tested before the cast, because converting a double beyond the reach of long
    // long is undefined. NaN has already become 0 and prints 00:00.
    const long long total = whole < 9.0e15 ? (long long)whole : 9'000'000'000'000'000LL;
    if (total < 3600)
        return QString::asprintf("%02lld:%02lld", total / 60, total % 60);
    return QString::asprintf("%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
}

QString rangeLabel(double start, double end)
{
    const QString first = timeLabel(start);
    const QString last = timeLabel(end);
    return first == last ? first : first + u'\u2013' + last;
}

QString zoneDescription(const PreflightProfile::SafeZone& zone)
{
    // The margins are compared exactly. Four of 0.05 with an action margin of 0.035 give 1 - 2 *
    // 0.05 = 90% and 1 - 2 * 0.035 = 93%.
    if (zone.action && zone.top == zone.bottom && zone.top == zone.left && zone.top == zone.right)
        return u"inside title safe "_s + percent(1 - 2 * zone.top) + u" (action safe "_s
            + percent(1 - 2 * *zone.action) + u')';
    const QString sides = zone.left == zone.right
        ? u"sides "_s + percent(zone.left)
        : u"left "_s + percent(zone.left) + u" · right "_s + percent(zone.right);
    return u"inside "_s + zone.name + u": top "_s + percent(zone.top) + u" · bottom "_s + percent(zone.bottom)
        + u" · "_s + sides;
}

QString snapshotCaption(const std::optional<double>& time, const PreflightProfile::SafeZone& zone)
{
    const QString where = time ? u"Frame at "_s + timeLabel(*time) : u"The picture"_s;
    return where + u" · "_s + zoneDescription(zone);
}

} // namespace tarnwick::SafeZoneCheck
