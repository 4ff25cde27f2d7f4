/*
 * Bundles what link lines are chosen with, from the agent's tools and the caller's values.
 */
#include "agent/services/ToolLinkServices.h"

namespace tarnwick::Agent {

LinkServices toolLinkServices(const Tools& tools, QHash<QUrl, QString> lucidLinks, QDateTime now)
{
    LinkServices services;
    services.lucidLinks = std::move(lucidLinks);
    services.history = tools.shareHistory;
    services.now = std::move(now);
    // An empty function assigned here would wipe out the default.
    if (tools.driveID)
        services.driveID = tools.driveID;
    if (tools.modified)
        services.modified = tools.modified;
    return services;
}

} // namespace tarnwick::Agent
