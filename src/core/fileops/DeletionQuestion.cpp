/*
 * Fills the two texts of the question; the count goes in after localized() has returned the
 * sentence.
 */
#include "core/fileops/DeletionQuestion.h"

#include "platform/text/Localization.h"

namespace tarnwick::FileOps {

DeletionQuestion deletionQuestion(qsizetype count)
{
    return {localized("Permanently delete %1 item(s)?").arg(count),
            localized("Items will not go to the Trash and cannot be recovered.")};
}

} // namespace tarnwick::FileOps
