#pragma once

#include "platform/threads/AnswerOnMainThread.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Questions to file systems that may stop answering - a network mount whose
// server went away, a FUSE daemon that hangs - asked on threads of their own
// with a deadline for the answers, so that the one asking never waits on a
// dead disk.
//
// Contract:
// - Every question runs on the disk pool. One blocked in a dead mount holds
//   a thread of that pool until the file system answers: never the caller,
//   the main thread, or the global pool and listing threads. The pool is
//   never destroyed, so such a thread cannot hold up the program's exit:
//   when the application object goes, the pool waits at most one deadline
//   for the questions running then.
// - A key asked twice in one round is asked once.
// - A question that has not answered by the deadline counts as "not
//   reachable now"; what happens to its late answer each call says.
namespace tarnwick::DiskQuestions {

// How long the answers of one round are waited for.
inline constexpr std::chrono::milliseconds kDeadline{1000};

QThreadPool& pool();

// Asks `question` about every key at once and waits, blocking, until all
// have answered or `deadline` has passed. A key that did not answer by then
// is missing from the result; its question runs on and its answer is
// dropped. Any thread.
template <class Key, class Answer>
QHash<Key, Answer> askAndWait(const QList<Key>& keys, std::function<Answer(const Key&)> question,
                              std::chrono::steady_clock::time_point deadline)
{
    struct Round {
        std::mutex mutex;
        std::condition_variable arrived;
        QHash<Key, Answer> answers;
    };
    const auto round = std::make_shared<Round>();
    const QSet<Key> asked(keys.cbegin(), keys.cend());
    for (const Key& key : asked) {
        pool().start([round, question, key] {
            Answer answer = question(key);
            {
                const std::lock_guard lock(round->mutex);
                round->answers.insert(key, std::move(answer));
            }
            round->arrived.notify_all();
        });
    }
    std::unique_lock lock(round->mutex);
    round->arrived.wait_until(lock, deadline, [&] { return round->answers.size() == asked.size(); });
    return round->answers;
}

// Asks `question` about every key at once and returns. `answered` runs on
// the main thread: once with every answer when all came by the deadline
// (`complete` true); otherwise at the deadline with those that came by then
// (`complete` false, the others missing) and again once all came. Nothing
// runs after `context`, an object of the main thread, is gone. No keys: one
// complete answer, from the event loop. Main thread.
template <class Key, class Answer>
void ask(const QList<Key>& keys, std::function<Answer(const Key&)> question, QObject* context,
         std::function<void(const QHash<Key, Answer>&, bool complete)> answered)
{
    struct Round {
        QHash<Key, Answer> answers;
        qsizetype waiting = 0;
    };
    const auto round = std::make_shared<Round>();
    const QSet<Key> asked(keys.cbegin(), keys.cend());
    round->waiting = asked.size();
    if (asked.isEmpty()) {
        QTimer::singleShot(0, context, [answered] { answered({}, true); });
        return;
    }
    // The answers come back through the application object, which outlives
    // every context; each checks that its context is still there.
    const QPointer<QObject> alive(context);
    for (const Key& key : asked) {
        answerOnMainThread(
            pool(), [question, key] { return question(key); },
            [alive, round, key, answered](Answer answer) {
                if (!alive)
                    return;
                round->answers.insert(key, std::move(answer));
                if (--round->waiting == 0)
                    answered(round->answers, true);
            });
    }
    QTimer::singleShot(kDeadline, context, [round, answered] {
        if (round->waiting > 0)
            answered(round->answers, false);
    });
}

} // namespace tarnwick::DiskQuestions
