/*
 * Maps each monitor card to its localised title. The switch has no default, so a new card needs a
 * case here as well as its entries in the header.
 */
#include "cards/monitor/MonitorCard.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString MonitorCard::title() const
{
    switch (value_) {
    case cpu: return localized(QStringLiteral("CPU"));
    case ram: return localized(QStringLiteral("Memory"));
    case gpu: return localized(QStringLiteral("GPU"));
    case storage: return localized(QStringLiteral("Storage"));
    case network: return localized(QStringLiteral("Network"));
    case fans: return localized(QStringLiteral("Fans"));
    case sensors: return localized(QStringLiteral("Sensors"));
    case battery: return localized(QStringLiteral("Battery"));
    case cores: return localized(QStringLiteral("CPU cores"));
    case processes: return localized(QStringLiteral("Top processes"));
    }
    // Reaching this is undefined behaviour in release builds, so value_ must hold a named
    // enumerator.
    Q_UNREACHABLE();
}

} // namespace tarnwick
