/*
 * Works out a row's verdict and problem lines, and a group's summary line, from the plain fields
 * at each call, so a report filled in later counts at once.
 */
#include "checks/specs/SpecCheckResult.h"

#include "core/files/FolderPaths.h"

using namespace Qt::StringLiterals;

namespace tarnwick::SpecCheck {

Preflight::Status RowResult::status() const
{
    if (!file)
        return Preflight::Status::fail;
    // Reached by a matched row that a stopped run never got to.
    if (!report)
        return Preflight::Status::info;
    return report->overallStatus();
}

QStringList RowResult::problems() const
{
    if (!file) {
        QString line = u"missing"_s;
        if (nearMiss)
            line += u" — "_s + displayName(nearMiss->url) + u": "_s + nearMiss->miss.suggestion();
        return {line};
    }
    // Stays empty both for a file without a report and for a report whose items are all pass or
    // info.
    QStringList lines;
    if (report) {
        for (const Preflight::Item& item : report->items)
            if (item.status == Preflight::Status::warn || item.status == Preflight::Status::fail)
                lines.append(item.name + u": "_s + item.value);
    }
    return lines;
}

QString GroupSummary::line() const
{
    return name + u" — "_s + QString::number(delivered) + u" of "_s + QString::number(total) + u" delivered, "_s
        + QString::number(passing) + u" passing"_s;
}

} // namespace tarnwick::SpecCheck
