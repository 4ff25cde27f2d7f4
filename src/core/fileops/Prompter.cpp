/*
 * Supplies the prompter used when nobody can answer: its coroutines finish without suspending,
 * each with the answer that declines or stops.
 */
#include "core/fileops/Prompter.h"

namespace tarnwick::FileOps {
namespace {

class Nobody final : public Prompter {
public:
    QCoro::Task<ConflictAnswer> ask(ConflictQuestion) override { co_return ConflictAnswer{ConflictChoice::stop}; }
    QCoro::Task<bool> ask(ContinueQuestion) override { co_return false; }
    QCoro::Task<bool> ask(DeletionQuestion) override { co_return false; }
    QCoro::Task<bool> ask(ConfirmationQuestion) override { co_return false; }
    QCoro::Task<std::optional<QUrl>> ask(FolderQuestion) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QUrl>> ask(ApplicationQuestion) override { co_return std::nullopt; }
    // The question itself says which index means cancel, so no fixed number is assumed.
    QCoro::Task<int> ask(ChoiceQuestion question) override { co_return question.cancel; }
};

} // namespace

Prompter& Prompter::nobody()
{
    // One stateless object serves every caller and is built on first use.
    static Nobody nobody;
    return nobody;
}

} // namespace tarnwick::FileOps
