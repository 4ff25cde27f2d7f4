#pragma once

#include "remote/google/DueDay.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tarnwick {

// One Google Tasks list: its id and its title, trimmed and never empty.
struct GoogleTaskList {
    QString id;
    QString title;

    bool operator==(const GoogleTaskList&) const = default;
};

// One task as Google Tasks sends it; the fields but `id` change with local
// edits made before the service confirms them. Plain value, any thread.
struct GoogleTask {
    QString id;
    QString title;                 // trimmed, never empty
    std::optional<QString> notes{}; // as received; none when blank
    std::optional<DueDay> due{};    // none when missing or malformed
    QString status = QStringLiteral("needsAction");
    std::optional<QString> parent{}; // none when missing or empty
    QString position{};              // the service's ordering key, as received
    int depth = 0;                 // 1 for a subtask, set by tree order
    std::optional<QString> completed{}; // RFC 3339, unchanged

    bool operator==(const GoogleTask&) const = default;

    bool isCompleted() const { return status == QLatin1StringView("completed"); }

    // One object of a reply's "items"; none without a text "id" or without
    // a title that is not blank. Values of the wrong type count as missing.
    static std::optional<GoogleTask> fromJson(const QJsonObject& object);
};

} // namespace tarnwick
