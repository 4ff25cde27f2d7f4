/*
 * Turns section identifiers and the stored settings map into pins. storedPins calls defaultPin to
 * drop entries that merely repeat a default, so a section absent from its result has to be looked
 * up through defaultPin.
 */
#include "core/layout/SidebarPin.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString SidebarPin::label() const
{
    switch (value_) {
    case top: return localized(QStringLiteral("Top"));
    case scrolls: return localized(QStringLiteral("Scrolls"));
    case bottom: return localized(QStringLiteral("Bottom"));
    }
    Q_UNREACHABLE();
}

SidebarPin SidebarPin::defaultPin(const QString& section)
{
    if (section == u"pockets")
        return top;
    if (section == u"share" || section == u"weather")
        return bottom;
    return scrolls;
}

QHash<QString, SidebarPin> SidebarPin::storedPins(const std::optional<QVariantMap>& stored)
{
    QHash<QString, SidebarPin> pins;
    if (!stored)
        return pins;
    for (auto entry = stored->cbegin(); entry != stored->cend(); ++entry) {
        // Checked before toString, because QVariant would also convert a number or a boolean to
        // text.
        if (entry.value().typeId() != QMetaType::QString)
            continue;
        const std::optional<SidebarPin> pin = fromRawValue(entry.value().toString());
        // A stored "share" of "bottom" is dropped as the default, while "share" of "top" is kept.
        if (pin && *pin != defaultPin(entry.key()))
            pins.insert(entry.key(), *pin);
    }
    return pins;
}

} // namespace tarnwick
