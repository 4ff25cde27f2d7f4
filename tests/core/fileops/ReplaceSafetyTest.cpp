#include "core/fileops/CopyMoveFixture.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Choice = ConflictChoice;

// Replacing never loses the item in the way, whatever fails around it.
class ReplaceSafetyTest : public CopyMoveTest {
protected:
    static bool isAside(const QString& path) { return QFileInfo(path).fileName().startsWith(".vl-replaced-"); }
};

TEST_F(ReplaceSafetyTest, ItemInTheWayGoesAsideWhenTheTrashRefusesAndLeavesOnlyOnceTheCopyArrived)
{
    breakTrash();
    const struct {
        const char* name;
        bool copyFails;
        bool asideStays; // it cannot be removed
    } cases[] = {
        {"copy arrives", false, false},
        {"copy fails", true, false},
        {"copy arrives, aside item cannot be removed", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.file("src/a.txt", "new");
        temp.file("dst/a.txt", "old");
        QStringList asideWhileCopying;
        FaultHook faults;
        faults.onCall = [&](Call call, const QString& path) {
            if (call == Call::remove && isAside(path) && c.asideStays)
                return EACCES;
            if (call != Call::write || path != temp / "dst/a.txt")
                return 0;
            asideWhileCopying = asideNames("dst");
            return c.copyFails ? EIO : 0;
        };
        answers = {answer(Choice::replace)};
        run({"src/a.txt"}, "dst", false);
        faults.onCall = nullptr;

        ASSERT_EQ(asideWhileCopying.size(), 1);
        EXPECT_TRUE(QRegularExpression("^\\.vl-replaced-[0-9A-F]{8}$").match(asideWhileCopying[0]).hasMatch());
        EXPECT_EQ(read("dst/a.txt"), c.copyFails ? "old" : "new");
        EXPECT_EQ(asideNames("dst"), c.asideStays ? asideWhileCopying : QStringList());
        EXPECT_EQ(prompts.size(), c.copyFails ? 1u : 0u);
        ASSERT_EQ(journal.entries().size(), c.copyFails ? 0 : 1);
        if (!c.copyFails) {
            // Removed for good once the copy was checked, or else recorded.
            const JournalEntry entry = journal.entries()[0];
            const std::optional<QList<Item>> recorded = items({{"dst/a.txt", "dst/" + asideWhileCopying[0]}});
            EXPECT_EQ(entry.replaced, c.asideStays ? recorded : std::nullopt);
            repairTrash();
            EXPECT_EQ(undo(entry), std::nullopt);
            EXPECT_EQ(read("dst/a.txt"), c.asideStays ? "old" : "");
            EXPECT_TRUE(asideNames("dst").isEmpty());
            breakTrash();
        }
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        prompts.clear();
        journal.clear();
    }
}

TEST_F(ReplaceSafetyTest, ItemThatCanBeNeitherTrashedNorSetAsideIsAskedAboutAndKept)
{
    breakTrash();
    const struct {
        const char* name;
        QStringList items;
        std::deque<ConflictAnswer> answers;
        QString inTheWay;
        QString next; // copied when the batch goes on
    } cases[] = {
        {"batch", {"src/a.txt", "src/b.txt"}, {answer(Choice::replace)}, "dst/a.txt", "dst/b.txt"},
        {"merge", {"src/P"}, {answer(Choice::askEach), answer(Choice::replace)}, "dst/P/a.txt", "dst/P/b.txt"},
    };
    for (const auto& c : cases) {
        for (const bool continues : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (continues ? ", Continue" : ", Stop"));
            temp.file("src/a.txt", "new");
            temp.file("src/b.txt", "b");
            temp.file("src/P/a.txt", "new");
            temp.file("src/P/b.txt", "b");
            temp.file(c.inTheWay, "old");
            FaultHook faults(FaultHook::failing(Call::rename, temp / c.inTheWay, EACCES));
            answers = c.answers;
            goOn = {continues};
            run(c.items, "dst", false);

            ASSERT_EQ(prompts.size(), 1u);
            EXPECT_EQ(prompts[0], "“a.txt” wasn’t replaced: it could be moved neither to the Trash nor aside "
                                  "(Permission denied). It is untouched.");
            EXPECT_EQ(read(c.inTheWay), "old");
            EXPECT_EQ(has(c.next), continues);
            EXPECT_TRUE(asideNames(QFileInfo(c.inTheWay).path()).isEmpty());
            QDir(temp.path()).removeRecursively();
            QDir().mkpath(temp.path());
            prompts.clear();
        }
    }
}

TEST_F(ReplaceSafetyTest, CancelJustAfterAnItemArrivedPutsWhatItReplacedBackAndJournalsWhatWasDone)
{
    const struct {
        const char* name;
        bool move;
        bool inTheWay;      // dst/a.txt exists and is replaced
        bool trashWorks;
        bool cannotTakeBack;
    } cases[] = {
        {"move, nothing in the way", true, false, true, false},
        {"move, original set aside", true, true, false, false},
        {"copy, original in the Trash", false, true, true, false},
        {"move that cannot be taken back, original set aside", true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        repairTrash();
        if (!c.trashWorks)
            breakTrash();
        temp.file("src/1.txt", "1");
        temp.file("src/a.txt", "new");
        temp.file("src/b.txt", "b");
        temp.folder("dst");
        if (c.inTheWay)
            temp.file("dst/a.txt", "old");

        // The cancel comes right after the engine has done its work on a.txt:
        // after the rename of a move, at the check of a copy.
        std::atomic<bool> copying = false;
        FaultHook faults;
        faults.onCall = [&](Call call, const QString& path) {
            if (call == Call::rename && path == temp / "src/a.txt" && c.move)
                progress.cancelFlag()->cancel();
            if (call == Call::create && path == temp / "dst/a.txt")
                copying = true;
            if (call == Call::rename && path == temp / "dst/a.txt" && c.cannotTakeBack
                && progress.cancelFlag()->isCancelled())
                return EACCES;
            return 0;
        };
        faults.onLook = [&](const QString& path, EntryStatus&) {
            if (copying && path == temp / "dst/a.txt")
                progress.cancelFlag()->cancel();
        };
        if (c.inTheWay)
            answers = {answer(Choice::replace)};
        run({"src/1.txt", "src/a.txt", "src/b.txt"}, "dst", c.move);

        const bool takenBack = c.inTheWay && !c.cannotTakeBack;
        EXPECT_EQ(read("dst/a.txt"), takenBack ? "old" : "new");
        EXPECT_EQ(has("src/a.txt"), !c.move || takenBack);
        EXPECT_EQ(asideNames("dst").size(), c.cannotTakeBack ? 1 : 0); // kept, never deleted
        EXPECT_TRUE(has("src/b.txt"));
        EXPECT_FALSE(has("dst/b.txt"));
        EXPECT_DOUBLE_EQ(progress.fraction(), 1.0);
        ASSERT_EQ(journal.entries().size(), 1);
        const JournalEntry entry = journal.entries()[0];
        EXPECT_EQ(entry.items, takenBack ? items({{"src/1.txt", "dst/1.txt"}})
                                         : items({{"src/1.txt", "dst/1.txt"}, {"src/a.txt", "dst/a.txt"}}));
        EXPECT_EQ(entry.replaced.has_value(), c.cannotTakeBack);

        faults.onCall = nullptr;
        faults.onLook = nullptr;
        EXPECT_EQ(undo(entry), std::nullopt);
        EXPECT_EQ(read("src/a.txt"), "new");
        EXPECT_EQ(read("src/1.txt"), "1");
        EXPECT_EQ(has("dst/a.txt"), c.inTheWay);
        if (c.inTheWay) {
            EXPECT_EQ(read("dst/a.txt"), "old");
        }
        EXPECT_TRUE(asideNames("dst").isEmpty());
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        journal.clear();
    }
}

// The copy engine checks a copy against its source for some seconds before
// it gives up, so each of these takes that long.
class SizeCheckTest : public ReplaceSafetyTest {
protected:
    void SetUp() override
    {
        breakTrash();
        temp.file("src/a.txt", "new");
        temp.file("dst/a.txt", "old");
        answers = {answer(Choice::replace)};
        // The volume misreports the copy's size.
        faults.onLook = [this](const QString& path, EntryStatus& status) {
            if (path == temp / "dst/a.txt")
                status.size = 1000;
        };
    }

    FaultHook faults;
};

TEST_F(SizeCheckTest, CopyThatFailsItsSizeCheckPutsTheItemInTheWayBack)
{
    run({"src/a.txt"}, "dst", false);
    faults.onLook = nullptr;
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].startsWith("a.txt: The copy of “a.txt” doesn't match"));
    EXPECT_EQ(read("dst/a.txt"), "old");
    EXPECT_TRUE(asideNames("dst").isEmpty());
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(SizeCheckTest, ItemThatCannotBePutBackIsNamedInThePromptAndTheJournal)
{
    faults.onCall = [this](Call call, const QString& path) {
        return call == Call::rename && isAside(path) ? EACCES : 0;
    };
    run({"src/a.txt"}, "dst", false);
    faults.onCall = nullptr;
    faults.onLook = nullptr;

    const QStringList aside = asideNames("dst");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(read("dst/" + aside[0]), "old");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].endsWith(" “a.txt” couldn’t be put back: it is kept as “" + aside[0]
                                    + "” in “" + temp / "dst" + "”."));
    ASSERT_EQ(journal.entries().size(), 1);
    const JournalEntry entry = journal.entries()[0];
    EXPECT_EQ(entry.kind, Kind::rename);
    EXPECT_EQ(entry.items, items({{"dst/a.txt", "dst/" + aside[0]}}));

    EXPECT_EQ(undo(entry), std::nullopt);
    EXPECT_EQ(read("dst/a.txt"), "old");
    EXPECT_TRUE(asideNames("dst").isEmpty());
}

} // namespace
