#pragma once

#include "core/fileops/FileCopierFixture.h"
#include "core/undo/UndoFixture.h"

#include "core/fileops/FileOpsCopyMove.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/jobs/OperationProgress.h"
#include "core/journal/OperationJournal.h"
#include "core/recordings/StudioTrack.h"
#include "core/undo/JournalUndo.h"
#include "platform/files/FileSystemFaults.h"
#include "support/ScriptedPrompter.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <functional>
#include <vector>

namespace tarnwick::test {

// Sets the modification time of the entry at `path` (not following a link)
// to `seconds` and `nanoseconds` after a fixed moment.
inline void setModifiedTime(const QString& path, qint64 seconds, long nanoseconds = 0)
{
    const timespec time{1'700'000'000 + seconds, nanoseconds};
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A copy and move batch on a temporary tree with a temporary home (whose
// Trash takes the replaced items), its own journal and progress, and
// scripted answers to the conflict question and the failure prompt.
class CopyMoveTest : public UndoTest {
protected:
    using Call = FileSystemFaults::Call;
    using Kind = JournalEntry::Kind;
    using Item = JournalEntry::Item;

    OperationJournal journal{home.path() + "/journal.json"};
    OperationProgress progress;
    // Answers the batch's questions; the names below are its scripts.
    ScriptedPrompter prompter;
    // The conflict answers, in order; a question without one fails the test.
    std::deque<ConflictAnswer>& answers = prompter.conflictAnswers;
    std::vector<ConflictQuestion>& asked = prompter.conflicts;
    // The failure prompt's answers, in order; "Continue" when none is left.
    std::deque<bool>& goOn = prompter.goOn;
    std::vector<QString>& prompts = prompter.failures;
    // Runs as each question is asked, before it is answered.
    std::function<void(const ConflictQuestion&)>& whileAsking = prompter.whileAsking;

    static ConflictAnswer answer(ConflictChoice choice, bool applyToAll = false)
    {
        return {choice, applyToAll};
    }

    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }

    FileOps::Renames run(const QStringList& items, const QString& destination, bool move,
                         NameConflicts conflicts = NameConflicts::ask)
    {
        QList<QUrl> urls;
        for (const QString& item : items)
            urls.append(url(item));
        return QCoro::waitFor(
            FileOps::copyOrMove(urls, url(destination), move, conflicts,
                                {.progress = progress, .journal = journal, .prompter = prompter}));
    }

    std::optional<QString> undo(const JournalEntry& entry)
    {
        return QCoro::waitFor(JournalUndo::undo(journal, entry, FileOps::trashWithOwnerWrite, nullptr,
                                                StudioTrack::followMove));
    }

    bool has(const QString& relative) const { return exists(temp / relative); }
    QByteArray read(const QString& relative) const { return contents(temp / relative); }

    // The names in `folder` that hold an item set aside.
    QStringList asideNames(const QString& folder) const
    {
        return QDir(temp / folder).entryList({".vl-replaced-*"},
                                             QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    // Makes the home Trash unusable, as a volume without one is.
    void breakTrash() const
    {
        QDir(homeTrash()).removeRecursively();
        QDir().mkpath(QFileInfo(homeTrash()).path());
        QFile file(homeTrash());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void repairTrash() const { QFile::remove(homeTrash()); }

    void setModified(const QString& relative, qint64 seconds) const { setModifiedTime(temp / relative, seconds); }

    QList<Item> items(std::initializer_list<std::pair<QString, QString>> pairs) const
    {
        QList<Item> list;
        for (const auto& [from, to] : pairs)
            list.append({.from = temp / from, .to = temp / to});
        return list;
    }
};

} // namespace tarnwick::test
