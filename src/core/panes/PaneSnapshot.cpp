/*
 * Turns a pane's tabs into compact JSON and back, and keeps the bytes in the settings under the
 * side's tabs key. Reading is all or nothing: each helper returns none for a value it can't use,
 * and fromJson passes that on instead of returning a partly filled snapshot. Writing and reading
 * share the member names below, so a changed name makes stored snapshots unreadable.
 */
#include "core/panes/PaneSnapshot.h"

#include "platform/store/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tarnwick {
namespace {

const QString kPath = QStringLiteral("path");
const QString kLock = QStringLiteral("lock");
const QString kLockedHome = QStringLiteral("lockedHome");
const QString kColor = QStringLiteral("color");
const QString kTabs = QStringLiteral("tabs");
const QString kActiveIndex = QStringLiteral("activeIndex");

std::optional<QString> text(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// A JSON number that is a whole number within range; 2.0 counts, 2.5 does not.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Without the range test, toInteger would turn a number such as 1e19 into its default of 0,
    // which looks like a valid index.
    if (std::trunc(number) != number || std::abs(number) >= 0x1p63)
        return std::nullopt;
    return value.toInteger();
}

std::optional<TabSnapshot> tabFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto path = text(object, kPath);
    const auto lock = text(object, kLock);
    const auto color = text(object, kColor);
    if (!path || !lock || !color)
        return std::nullopt;
    // An optional member may be absent or null, but not of another type.
    const QJsonValue home = object.value(kLockedHome);
    if (!home.isUndefined() && !home.isNull() && !home.isString())
        return std::nullopt;
    // Here lockedHome is a string, null or absent, and text gives none for the last two.
    return TabSnapshot{*path, *lock, text(object, kLockedHome), *color};
}

} // namespace

QByteArray PaneSnapshot::toJson() const
{
    QJsonArray tabArray;
    for (const TabSnapshot& tab : tabs) {
        QJsonObject object{{kPath, tab.path}, {kLock, tab.lock}, {kColor, tab.color}};
        // The member is left out when there is no home, while an empty string is still written, so
        // the two stay distinct after a round trip.
        if (tab.lockedHome)
            object.insert(kLockedHome, *tab.lockedHome);
        tabArray.append(object);
    }
    // A default snapshot gives {"activeIndex":0,"tabs":[]}, which reads back as an equal one.
    const QJsonObject object{{kTabs, tabArray}, {kActiveIndex, activeIndex}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PaneSnapshot> PaneSnapshot::fromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Text that fails to parse gives a null document, so it ends here just like a top-level array.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue tabArray = object.value(kTabs);
    const std::optional<qint64> activeIndex = wholeNumber(object.value(kActiveIndex));
    if (!tabArray.isArray() || !activeIndex)
        return std::nullopt;
    PaneSnapshot snapshot;
    snapshot.activeIndex = *activeIndex;
    for (const QJsonValue& value : tabArray.toArray()) {
        const std::optional<TabSnapshot> tab = tabFromJson(value);
        // Skipping a bad tab would shift the later ones: with three tabs and activeIndex 2, losing
        // the second would leave the index past the end.
        if (!tab)
            return std::nullopt;
        snapshot.tabs.append(*tab);
    }
    return snapshot;
}

void PaneSnapshot::save(Defaults& defaults, PaneSide side) const
{
    defaults.set(side.tabsKey(), toJson());
}

std::optional<PaneSnapshot> PaneSnapshot::load(const Defaults& defaults, PaneSide side)
{
    const std::optional<QByteArray> json = defaults.data(side.tabsKey());
    return json ? fromJson(*json) : std::nullopt;
}

} // namespace tarnwick
