#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace tarnwick {

// One target the convert tool offers for its current group.
struct ConvertChoice {
    QString id;  // unique in one list; what is remembered and recalled
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> section;  // the menu's heading; video targets only
    bool selected = false;
    std::function<void()> pick;  // makes it the group's target
};

// A name split at its " · ": the first part, and the rest joined again;
// no rest gives no subtitle.
std::pair<QString, std::optional<QString>> splitTitle(const QString& text);

// The choices shown as tiles: all of four or fewer; else the first four,
// the fourth given up to the first selected choice past it.
QList<ConvertChoice> tileChoices(const QList<ConvertChoice>& choices);

} // namespace tarnwick
