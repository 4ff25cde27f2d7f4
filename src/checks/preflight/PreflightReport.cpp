#include "checks/preflight/PreflightReport.h"

#include "platform/text/Localization.h"

#include <algorithm>

namespace tarnwick::Preflight {

Status Report::overallStatus() const
{
    Status worst = Status::pass;
    for (const Item& item : items)
        worst = std::max(worst, item.status);
    return worst;
}

qsizetype Report::warnCount() const
{
    return std::count_if(items.begin(), items.end(), [](const Item& item) { return item.status == Status::warn; });
}

qsizetype Report::failCount() const
{
    return std::count_if(items.begin(), items.end(), [](const Item& item) { return item.status == Status::fail; });
}

QString Report::summary() const
{
    switch (overallStatus()) {
    case Status::pass:
    case Status::info:
        return QStringLiteral("PASS");
    case Status::warn:
        return QStringLiteral("PASS with ") + countPhrase(warnCount(), QStringLiteral("warning"));
    case Status::fail:
        return QStringLiteral("FAIL (") + countPhrase(failCount(), QStringLiteral("error")) + u')';
    }
    return {};
}

} // namespace tarnwick::Preflight
