#include "core/fileops/FileOpsConflicts.h"

namespace tarnwick::FileOps {

ConflictPresenter conflictPresenter;
ConflictPresenter fallbackConflictPresenter;

ConflictChoice askConflict(const ConflictQuestion& question,
                           std::optional<ConflictChoice>& remembered)
{
    if (remembered)
        return *remembered;
    const ConflictPresenter& present = conflictPresenter ? conflictPresenter : fallbackConflictPresenter;
    if (!present)
        return ConflictChoice::stop;
    const ConflictAnswer answer = present(question);
    if (answer.applyToAll)
        remembered = answer.choice;
    return answer.choice;
}

} // namespace tarnwick::FileOps
