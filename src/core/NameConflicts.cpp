/*
 * Converts the name-conflict policy to and from fixed text, gives its localised title, and derives
 * the remembered answers it starts with.
 */
#include "core/NameConflicts.h"

#include "platform/Localization.h"

namespace tarnwick {

std::optional<NameConflicts> NameConflicts::fromRawValue(const QString& rawValue)
{
    for (const Value value : allCases) {
        // Compares with rawValue itself, so the spellings are kept in one place.
        if (NameConflicts(value).rawValue() == rawValue)
            return NameConflicts(value);
    }
    return std::nullopt;
}

QString NameConflicts::rawValue() const
{
    switch (value_) {
    case keepBoth: return QStringLiteral("keepBoth");
    case ask: return QStringLiteral("ask");
    }
    // Reaching this is undefined behaviour, so a new value needs its case in both switches.
    Q_UNREACHABLE();
}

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
    // Only the file answer is set in advance; the folder answer is left alone under either policy.
    if (policy == NameConflicts::keepBoth)
        answers.file = ConflictChoice::keepBoth;
    return answers;
}

// Returns a reference, so a caller can read or store the answer in place while this object lives.
std::optional<ConflictChoice>& RememberedAnswers::slotFor(const ConflictQuestion& question)
{
    return question.isFolder ? folder : file;
}

} // namespace tarnwick
