#include "checks/preflight/PreflightReport.h"

#include <algorithm>

namespace tarnwick::Preflight {

Status Report::overallStatus() const
{
    Status worst = Status::pass;
    for (const Item& item : items)
        worst = std::max(worst, item.status);
    return worst;
}

} // namespace tarnwick::Preflight
