/*
 * Settles a name clash from the caller's remembered slot or, while that is empty, by prompting.
 */
#include "core/fileops/FileOpsConflicts.h"

namespace tarnwick::FileOps {

QCoro::Task<ConflictChoice> askConflict(Prompter& prompter, ConflictQuestion question,
                                        std::optional<ConflictChoice>& remembered)
{
    if (remembered)
        co_return *remembered;
    // A named local keeps the task alive until the co_await below has finished.
    QCoro::Task<ConflictAnswer> asking = prompter.ask(std::move(question));
    const ConflictAnswer answer = co_await asking;
    // Otherwise the slot stays empty and the next clash asks again.
    if (answer.applyToAll)
        remembered = answer.choice;
    co_return answer.choice;
}

} // namespace tarnwick::FileOps
