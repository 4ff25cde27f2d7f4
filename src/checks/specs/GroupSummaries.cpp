/*
 * Counts total, delivered and passing rows per group, giving the listed groups their places first
 * so that groups found only on rows follow them.
 */
#include "checks/specs/GroupSummaries.h"

#include <QHash>

#include <algorithm>

namespace tarnwick::SpecCheck {
namespace {

// A row with a file but no report passes; a row without a file never does, so passing cannot
// exceed delivered.
bool passes(const RowResult& row)
{
    return row.file
        && (!row.report || std::none_of(row.report->items.cbegin(), row.report->items.cend(), [](const Preflight::Item& item) {
               return item.status == Preflight::Status::fail;
           }));
}

} // namespace

QList<GroupSummary> groupSummaries(const QList<RowResult>& rows, const QStringList& groups)
{
    QList<GroupSummary> summaries;
    QHash<QString, qsizetype> places;
    const auto place = [&](const QString& name) {
        if (!places.contains(name)) {
            places.insert(name, summaries.size());
            summaries.append(GroupSummary{name, 0, 0, 0});
        }
    };
    for (const QString& name : groups)
        place(name);
    for (const RowResult& row : rows) {
        place(row.row.group);
        GroupSummary& summary = summaries[places.value(row.row.group)];
        ++summary.total;
        summary.delivered += row.file ? 1 : 0;
        summary.passing += passes(row) ? 1 : 0;
    }
    // Removal shifts the indices that places holds, so it has to wait until the last row is
    // counted.
    summaries.removeIf([](const GroupSummary& summary) { return summary.total == 0; });
    return summaries;
}

} // namespace tarnwick::SpecCheck
