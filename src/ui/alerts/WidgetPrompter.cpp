/*
 * Routes each question of an operation to the dialog that asks it: the question's type selects the
 * overload, which moves the question on and returns the dialog's task. No overload is a coroutine,
 * so nothing suspends at this level. The state they share is the window, which is read anew for
 * each question.
 */
#include "ui/alerts/WidgetPrompter.h"

#include "ui/alerts/ApplicationChooser.h"
#include "ui/alerts/ChoiceAlert.h"
#include "ui/alerts/ConfirmationAlert.h"
#include "ui/alerts/ContinueAlert.h"
#include "ui/alerts/DeleteConfirmation.h"
#include "ui/alerts/FolderChooser.h"
#include "ui/kit/ConflictDialog.h"

#include <utility>

namespace tarnwick {

// Held weakly: once the window is destroyed this reads as null, and a later question is asked
// without a parent window.
WidgetPrompter::WidgetPrompter(QWidget* window) : window_(window) {}

QCoro::Task<ConflictAnswer> WidgetPrompter::ask(ConflictQuestion question)
{
    return ConflictDialog::ask(std::move(question), window_);
}

QCoro::Task<bool> WidgetPrompter::ask(FileOps::ContinueQuestion question)
{
    return ContinueAlert::present(std::move(question.text), window_);
}

QCoro::Task<bool> WidgetPrompter::ask(FileOps::DeletionQuestion question)
{
    return DeleteConfirmation::present(std::move(question), window_);
}

QCoro::Task<int> WidgetPrompter::ask(FileOps::ChoiceQuestion question)
{
    return ChoiceAlert::present(std::move(question), window_);
}

QCoro::Task<bool> WidgetPrompter::ask(FileOps::ConfirmationQuestion question)
{
    return ConfirmationAlert::present(std::move(question), window_);
}

QCoro::Task<std::optional<QUrl>> WidgetPrompter::ask(FileOps::FolderQuestion question)
{
    return FolderChooser::present(std::move(question), window_);
}

QCoro::Task<std::optional<QUrl>> WidgetPrompter::ask(FileOps::ApplicationQuestion question)
{
    return ApplicationChooser::present(std::move(question), window_);
}

} // namespace tarnwick
