/*
 * Maps each strip item to its localised title; a new item needs a case here too, since the switch
 * has no default.
 */
#include "cards/monitor/MonitorStripItem.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString MonitorStripItem::title() const
{
    switch (value_) {
    case cpuGraph: return localized(QStringLiteral("CPU graph"));
    case netGraph: return localized(QStringLiteral("Network graph"));
    case ram: return localized(QStringLiteral("Memory"));
    case ssd: return localized(QStringLiteral("Disk"));
    case netIn: return localized(QStringLiteral("Network in"));
    case netOut: return localized(QStringLiteral("Network out"));
    case cpuLoad: return localized(QStringLiteral("CPU load"));
    case temperature: return localized(QStringLiteral("Temperature"));
    }
    // Only a value outside the enum gets here, which is undefined behaviour in release builds.
    Q_UNREACHABLE();
}

} // namespace tarnwick
