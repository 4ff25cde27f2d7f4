#pragma once

#include <QString>

namespace tarnwick::FileOps {

// The question asked before deleting for good.
struct DeletionQuestion {
    QString message;         // "Permanently delete 2 item(s)?"
    QString informativeText; // "Items will not go to the Trash and cannot be recovered."

    bool operator==(const DeletionQuestion&) const = default;
};

DeletionQuestion deletionQuestion(qsizetype count);

} // namespace tarnwick::FileOps
