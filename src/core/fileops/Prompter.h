#pragma once

#include "core/fileops/ApplicationQuestion.h"
#include "core/fileops/ChoiceQuestion.h"
#include "core/fileops/ConfirmationQuestion.h"
#include "core/fileops/ConflictQuestion.h"
#include "core/fileops/ContinueQuestion.h"
#include "core/fileops/DeletionQuestion.h"
#include "core/fileops/FolderQuestion.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <optional>

// Whoever answers the questions of a file operation. The engine cannot draw,
// so whoever starts an operation passes its prompter in: the main window's
// shows its dialogs window-modal, tests pass a scripted one.
//
// Contract: a question is asked on the main thread and its task resumes
// there once the question has been answered, never through a nested event
// loop: the asking coroutine waits while the rest of the program goes on, so
// it must expect the world to have changed when it resumes. Questions are
// taken by value, as the asker's copy may be gone by then.
namespace tarnwick::FileOps {

class Prompter {
public:
    virtual ~Prompter() = default;

    // What to do about a name clash, and whether the answer settles every
    // later clash of the same kind in the operation.
    virtual QCoro::Task<ConflictAnswer> ask(ConflictQuestion question) = 0;
    // Whether the operation goes on after one of its items failed.
    virtual QCoro::Task<bool> ask(ContinueQuestion question) = 0;
    // Whether the items are to be deleted for good.
    virtual QCoro::Task<bool> ask(DeletionQuestion question) = 0;
    // Whether to go ahead despite the warning.
    virtual QCoro::Task<bool> ask(ConfirmationQuestion question) = 0;
    // The folder chosen; none when the chooser was cancelled.
    virtual QCoro::Task<std::optional<QUrl>> ask(FolderQuestion question) = 0;
    // The application entry chosen; none when the chooser was cancelled.
    virtual QCoro::Task<std::optional<QUrl>> ask(ApplicationQuestion question) = 0;
    // The index of the button chosen.
    virtual QCoro::Task<int> ask(ChoiceQuestion question) = 0;

    // The prompter of an operation that has nobody to ask: a clash answers
    // stop, a failure stops the operation, nothing is deleted, no warning is
    // gone past, no folder or application is chosen and a choice is cancelled, so nothing is ever decided by
    // guessing.
    static Prompter& nobody();
};

} // namespace tarnwick::FileOps
