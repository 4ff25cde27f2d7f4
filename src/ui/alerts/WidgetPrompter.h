#pragma once

#include "core/fileops/Prompter.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

namespace tarnwick {

// The prompter of the operations a window starts: every question opens
// window-modal over `window` (none: over the whole application) and its task
// resumes when the dialog has finished, never through a nested event loop.
// Name clashes are asked with ConflictDialog; failures with ContinueAlert,
// deletions with DeleteConfirmation, warnings with ConfirmationAlert, choices with ChoiceAlert, folders
// with FolderChooser and applications with ApplicationChooser. Main thread;
// it must outlive the questions it asks.
class WidgetPrompter final : public FileOps::Prompter {
public:
    explicit WidgetPrompter(QWidget* window);

    QCoro::Task<ConflictAnswer> ask(ConflictQuestion question) override;
    QCoro::Task<bool> ask(FileOps::ContinueQuestion question) override;
    QCoro::Task<bool> ask(FileOps::DeletionQuestion question) override;
    QCoro::Task<bool> ask(FileOps::ConfirmationQuestion question) override;
    QCoro::Task<std::optional<QUrl>> ask(FileOps::FolderQuestion question) override;
    QCoro::Task<std::optional<QUrl>> ask(FileOps::ApplicationQuestion question) override;
    QCoro::Task<int> ask(FileOps::ChoiceQuestion question) override;

private:
    QPointer<QWidget> window_;
};

} // namespace tarnwick
