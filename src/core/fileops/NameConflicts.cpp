/*
 * Gives the name-clash setting its label and turns it into the answers an operation starts with.
 */
#include "core/fileops/NameConflicts.h"

#include "platform/text/Localization.h"

namespace tarnwick {
QString NameConflicts::title() const
{
    switch (value_) {
    case keepBoth: return localized(QStringLiteral("Keep both"));
    case ask: return localized(QStringLiteral("Ask"));
    }
    Q_UNREACHABLE();
}

RememberedAnswers RememberedAnswers::starting(NameConflicts policy)
{
    RememberedAnswers answers;
    // With ask, the slots all stay empty.
    if (policy == NameConflicts::keepBoth)
        answers.file = ConflictChoice::keepBoth;
    return answers;
}

// Returns a reference, so the caller can read or fill the slot; mergeFile is never returned here.
std::optional<ConflictChoice>& RememberedAnswers::slotFor(const ConflictQuestion& question)
{
    return question.isFolder ? folder : file;
}

} // namespace tarnwick
