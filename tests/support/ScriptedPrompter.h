#pragma once

#include "core/fileops/FilesQuestion.h"
#include "core/fileops/Prompter.h"

#include <QCoro/QCoroTimer>
#include <QList>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tarnwick::test {

// Answers an operation's questions from scripts and records each question.
// Like a window-modal dialog, it answers on a later turn of the event loop,
// so the asking coroutine really waits.
class ScriptedPrompter final : public FileOps::Prompter {
public:
    // Answers to name clashes, in order; a clash with none left fails the
    // test and stops.
    std::deque<ConflictAnswer> conflictAnswers;
    std::vector<ConflictQuestion> conflicts;
    // Runs as each clash is asked, before it is answered.
    std::function<void(const ConflictQuestion&)> whileAsking;

    // Answers to "go on after this failure?", in order; "Continue" when none
    // is left.
    std::deque<bool> goOn;
    std::vector<QString> failures;

    // Answers to "delete for good?", in order; a question with none left
    // fails the test and cancels.
    std::deque<bool> deletes;
    std::vector<FileOps::DeletionQuestion> deletions;

    // Answers to warnings ("Replace", "Extract Anyway"), in order; a warning
    // with none left fails the test and cancels.
    std::deque<bool> confirms;
    std::vector<FileOps::ConfirmationQuestion> confirmations;

    // The buttons chosen for questions of several answers, in order; a
    // question with none left fails the test and cancels.
    std::deque<int> choices;
    std::vector<FileOps::ChoiceQuestion> choiceQuestions;

    // Answers to "which folder?", in order (none: cancelled); a question with
    // none left fails the test and cancels.
    std::deque<std::optional<QUrl>> folders;
    std::vector<FileOps::FolderQuestion> folderQuestions;

    // Answers to "which application?", in order (none: cancelled); a
    // question with none left fails the test and cancels.
    std::deque<std::optional<QUrl>> applications;
    std::vector<FileOps::ApplicationQuestion> applicationQuestions;

    // Answers to "which files?", in order (empty: cancelled); a question
    // with none left fails the test and cancels. Asked by the views that
    // take a files chooser (ask(FilesQuestion) stands in for it).
    std::deque<QList<QUrl>> files;
    std::vector<FileOps::FilesQuestion> filesQuestions;

    QCoro::Task<QList<QUrl>> ask(FileOps::FilesQuestion question)
    {
        filesQuestions.push_back(question);
        QCoro::Task<> turning = nextTurn();
        co_await turning;
        if (files.empty()) {
            ADD_FAILURE() << "unexpected files question " << question.confirmTitle.toStdString();
            co_return QList<QUrl>{};
        }
        const QList<QUrl> answer = files.front();
        files.pop_front();
        co_return answer;
    }

    QCoro::Task<ConflictAnswer> ask(ConflictQuestion question) override
    {
        conflicts.push_back(question);
        if (whileAsking)
            whileAsking(question);
        QCoro::Task<> turning = nextTurn();
        co_await turning;
        if (conflictAnswers.empty()) {
            ADD_FAILURE() << "unexpected question about " << question.dst.toLocalFile().toStdString();
            co_return ConflictAnswer{};
        }
        const ConflictAnswer answer = conflictAnswers.front();
        conflictAnswers.pop_front();
        co_return answer;
    }

    QCoro::Task<bool> ask(FileOps::ContinueQuestion question) override
    {
        failures.push_back(question.text);
        QCoro::Task<> turning = nextTurn();
        co_await turning;
        if (goOn.empty())
            co_return true;
        const bool answer = goOn.front();
        goOn.pop_front();
        co_return answer;
    }

    QCoro::Task<bool> ask(FileOps::DeletionQuestion question) override
    {
        deletions.push_back(question);
        QCoro::Task<> turning = nextTurn();
        co_await turning;
        if (deletes.empty()) {
            ADD_FAILURE() << "unexpected question " << question.message.toStdString();
            co_return false;
        }
        const bool answer = deletes.front();
        deletes.pop_front();
        co_return answer;
    }

    QCoro::Task<bool> ask(FileOps::ConfirmationQuestion question) override
    {
        confirmations.push_back(question);
        QCoro::Task<> turning = nextTurn();
        co_await turning;
        if (confirms.empty()) {
            ADD_FAILURE() << "unexpected warning " << question.message.toStdString();
            co_return false;
        }
        const bool answer = confirms.front();
        confirms.pop_front();
        co_return answer;
    }

    QCoro::Task<int> ask(FileOps::ChoiceQuestion question) override
    {
        choiceQuestions.push_back(question);
        QCoro::Task<> turning = nextTurn();
        co_await turning;
        if (choices.empty()) {
            ADD_FAILURE() << "unexpected choice " << question.message.toStdString();
            co_return question.cancel;
        }
        const int answer = choices.front();
        choices.pop_front();
        co_return answer;
    }

    QCoro::Task<std::optional<QUrl>> ask(FileOps::FolderQuestion question) override
    {
        folderQuestions.push_back(question);
        QCoro::Task<> turning = nextTurn();
        co_await turning;
        if (folders.empty()) {
            ADD_FAILURE() << "unexpected folder question " << question.confirmTitle.toStdString();
            co_return std::nullopt;
        }
        const std::optional<QUrl> answer = folders.front();
        folders.pop_front();
        co_return answer;
    }

    QCoro::Task<std::optional<QUrl>> ask(FileOps::ApplicationQuestion question) override
    {
        applicationQuestions.push_back(question);
        QCoro::Task<> turning = nextTurn();
        co_await turning;
        if (applications.empty()) {
            ADD_FAILURE() << "unexpected application question " << question.confirmTitle.toStdString();
            co_return std::nullopt;
        }
        const std::optional<QUrl> answer = applications.front();
        applications.pop_front();
        co_return answer;
    }

private:
    static QCoro::Task<> nextTurn() { return QCoro::sleepFor(std::chrono::milliseconds(0)); }
};

} // namespace tarnwick::test
