#pragma once

#include "agent/planner/AgentTools.h"
#include "agent/services/LinkLines.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>

namespace tarnwick::Agent {

// The link services a copy-link preview or run chooses its lines with: the
// LucidLink links given, the tools' share history, the time given, and the
// tools' Drive identifiers and dates where present (LinkServices' own
// otherwise). The LucidLink volumes are LinkServices' real ones.
LinkServices toolLinkServices(const Tools& tools, QHash<QUrl, QString> lucidLinks, QDateTime now);

} // namespace tarnwick::Agent
