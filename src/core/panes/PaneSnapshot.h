#pragma once

#include "core/panes/PaneSide.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tarnwick {

class Defaults;

// The saved form of one folder tab. The fields are also the JSON members.
struct TabSnapshot {
    QString path;                      // the tab's folder
    QString lock;                      // TabModel::Lock raw value
    std::optional<QString> lockedHome; // the folder the lock keeps the tab in
    QString color;                     // TabColor raw value

    bool operator==(const TabSnapshot&) const = default;
};

// The saved form of one pane: its folder tabs in tab-strip order and which
// was active. Kept as compact JSON in the settings, one value per pane side
// under the side's tabs key ("leftTabs", ...).
struct PaneSnapshot {
    QList<TabSnapshot> tabs;
    qint64 activeIndex = 0;

    bool operator==(const PaneSnapshot&) const = default;

    QByteArray toJson() const;
    // None when the text is no JSON object, or a member a snapshot needs
    // ("tabs", "activeIndex", and a tab's "path", "lock", "color") is missing
    // or of the wrong type; other members are ignored.
    static std::optional<PaneSnapshot> fromJson(const QByteArray& json);

    // Stores the JSON bytes as data under the side's tabs key.
    void save(Defaults& defaults, PaneSide side) const;
    // The snapshot stored for the side; none when absent or unreadable.
    static std::optional<PaneSnapshot> load(const Defaults& defaults, PaneSide side);
};

} // namespace tarnwick
