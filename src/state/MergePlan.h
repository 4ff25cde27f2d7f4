#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace tarnwick {

// What merging a local folder into a server folder of the same name sends:
// every file below it except the skipped ones, those with an offset
// continued from it (paths relative to the folder).
struct MergePlan {
    QSet<QString> skip;
    QHash<QString, qint64> resume;

    friend bool operator==(const MergePlan&, const MergePlan&) = default;
};

} // namespace tarnwick
