#pragma once

#include "core/fileops/ConflictQuestion.h"
#include "platform/RawValues.h"

#include <QString>

#include <array>
#include <optional>

namespace tarnwick {

// The setting "If the name is taken": what a copy or move does with a file
// whose name is already used at the destination.
class NameConflicts : public RawValueMembers<NameConflicts> {
public:
    enum Value { keepBoth, ask };

    static constexpr std::array<Value, 2> allCases{keepBoth, ask};

    constexpr NameConflicts(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "Keep both" or "Ask", localised.
    QString title() const;

private:
    Value value_;
};

// The stored form of the setting, also the case's identity.
template <>
struct RawValueTable<NameConflicts> {
    static constexpr std::array<RawValue<NameConflicts>, 2> entries{{
        {NameConflicts::keepBoth, "keepBoth"},
        {NameConflicts::ask, "ask"},
    }};
};

// The answers one copy or move operation remembers after "apply to all". An
// empty slot means the next question of that kind is asked. They live as long
// as the operation and are never saved.
struct RememberedAnswers {
    std::optional<ConflictChoice> file;
    std::optional<ConflictChoice> folder;
    // File clashes met inside a folder merge that asks about each file.
    std::optional<ConflictChoice> mergeFile;

    // The answers an operation starts with: with the policy keepBoth, file
    // clashes are settled without asking; folder clashes are always asked.
    static RememberedAnswers starting(NameConflicts policy);

    // The slot for the kind of `question`: folder or file.
    std::optional<ConflictChoice>& slotFor(const ConflictQuestion& question);
};

} // namespace tarnwick
