#include "core/fileops/NameConflicts.h"

#include "platform/RawValues.h"
#include "platform/text/Localization.h"

namespace tarnwick {
namespace {

constexpr RawValues<NameConflicts::Value, 2> kRawValues{{"keepBoth", "ask"}};

} // namespace

std::optional<NameConflicts> NameConflicts::fromRawValue(const QString& rawValue)
{
    return kRawValues.value(rawValue);
}

QString NameConflicts::rawValue() const
{
    return kRawValues.text(value_);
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
    if (policy == NameConflicts::keepBoth)
        answers.file = ConflictChoice::keepBoth;
    return answers;
}

std::optional<ConflictChoice>& RememberedAnswers::slotFor(const ConflictQuestion& question)
{
    return question.isFolder ? folder : file;
}

} // namespace tarnwick
