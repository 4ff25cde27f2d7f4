/*
 * Tests what is found out about a plan before it runs: which copies would replace a newer file,
 * and which actions are blocked and for what reason. The counting tests work on hand-built actions
 * without any folders. BlockedActionsTest builds real files below temp, scripts locks, refusals
 * and owners through faults, and then compares the whole map from path to reason, so an action
 * that may go ahead has to be absent from it. The last test also calls folderProblem directly, to
 * see what its cache remembers.
 */
#include "files/compare/SyncChecks.h"

#include "core/fileops/FileCopierFixture.h"
#include "files/compare/ComparedPair.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::FolderCompare {
namespace {

using Kind = Action::Kind;
using Call = FileSystemFaults::Call;

// Leaves both URLs empty: the expectations built on it rest on the kind, the path and the flag
// alone.
Action action(Kind kind, const QString& relPath, bool overwritesNewer = false)
{
    return {.kind = kind, .relPath = relPath, .overwritesNewer = overwritesNewer};
}

TEST(ComparedPairTest, BelongsToTheSameTwoFoldersHoweverTheirPathsAreWritten)
{
    const ComparedPair pair{QUrl::fromLocalFile(u"/data/left"_s), QUrl::fromLocalFile(u"/data/right"_s), {}, {}};
    EXPECT_TRUE(pair.matches(QUrl::fromLocalFile(u"/data/left"_s), QUrl::fromLocalFile(u"/data/right"_s)));
    // Both spellings clean up to the pair's folders: “/data/./left/” to “/data/left” and
    // “/data//x/../right” to “/data/right”.
    EXPECT_TRUE(pair.matches(QUrl::fromLocalFile(u"/data/./left/"_s), QUrl::fromLocalFile(u"/data//x/../right"_s)));
    // The order of the sides counts, and so does the case of the names: swapped folders or “Right”
    // for “right” make another pair.
    EXPECT_FALSE(pair.matches(QUrl::fromLocalFile(u"/data/right"_s), QUrl::fromLocalFile(u"/data/left"_s)));
    EXPECT_FALSE(pair.matches(QUrl::fromLocalFile(u"/data/left"_s), QUrl::fromLocalFile(u"/data/Right"_s)));
}

TEST(SyncChecksTest, NewerFilesAboutToBeReplacedAreCountedOnTheReceivingSide)
{
    // Only a and b are to be counted. The copy c lacks the flag, and d and e carry it but replace
    // nothing, being a skip and a trash.
    const QList<Action> actions{action(Kind::copyRight, u"a"_s, true), action(Kind::copyLeft, u"b"_s, true),
                                action(Kind::copyRight, u"c"_s), action(Kind::skip, u"d"_s, true),
                                action(Kind::trash, u"e"_s, true)};
    EXPECT_EQ(newerOverwrites(actions), (QSet<QString>{u"a"_s, u"b"_s}));

    // Both ways the newer file wins, so there is nothing to warn about even though the list holds
    // flagged copies.
    EXPECT_EQ(newerWarning(actions, SyncDirection::bidirectional), std::nullopt);
    // The count stays 2 in either direction although one flagged copy goes right and one goes
    // left: the direction chooses the side that is named and does not filter the actions.
    EXPECT_EQ(newerWarning(actions, SyncDirection::leftToRight),
              u"2 files on the right are newer and will be replaced by older ones (the newer ones go to the Trash)"_s);
    EXPECT_EQ(newerWarning(actions, SyncDirection::rightToLeft),
              u"2 files on the left are newer and will be replaced by older ones (the newer ones go to the Trash)"_s);
    EXPECT_EQ(newerWarning({action(Kind::copyRight, u"c"_s)}, SyncDirection::leftToRight), std::nullopt);
}

TEST(SyncChecksTest, TheNotesSayOneOrTheCountAndNothingForNone)
{
    // The second argument names the side, true for the left. A count below one gives no note at
    // all, which covers negative numbers as well as zero.
    EXPECT_EQ(newerNote(0, true), std::nullopt);
    EXPECT_EQ(newerNote(-1, false), std::nullopt);
    EXPECT_EQ(newerNote(1, true),
              u"One file on the left is newer and will be replaced by an older one (the newer one goes to the Trash)"_s);
    EXPECT_EQ(newerNote(1, false),
              u"One file on the right is newer and will be replaced by an older one (the newer one goes to the Trash)"_s);
    EXPECT_EQ(newerNote(2, true),
              u"2 files on the left are newer and will be replaced by older ones (the newer ones go to the Trash)"_s);
    EXPECT_EQ(lockedNote(0), std::nullopt);
    EXPECT_EQ(lockedNote(1), u"One item is locked and will be skipped — unlock it with sudo chattr -i"_s);
    EXPECT_EQ(lockedNote(3), u"3 items are locked and will be skipped — unlock them with sudo chattr -i"_s);
}

// Receiving folders and their faults: locks, refusals and owners the tests'
// root user never meets by itself.
class BlockedActionsTest : public test::TempFolderTest {
protected:
    // The relative path is passed on its own because it becomes the key of the result. The place
    // on disk can therefore differ from it, and one file can appear under two keys.
    Action copyTo(const QString& from, const QString& to, const QString& relPath) const
    {
        return {.kind = Kind::copyRight, .relPath = relPath, .from = fileURL(temp / from), .to = fileURL(temp / to)};
    }
    // A trash names the same place as from and to.
    Action trashAt(const QString& path, const QString& relPath) const
    {
        return {.kind = Kind::trash, .relPath = relPath, .from = fileURL(temp / path), .to = fileURL(temp / path)};
    }

    // Each test gets its own set of faults, because GoogleTest makes a new fixture object per
    // test. They have to be scripted before blockedActions is called.
    test::ScriptedFaults faults;
};

TEST_F(BlockedActionsTest, EachRuleGivesItsReason)
{
    temp.file(u"L/secret.txt"_s, "s");
    temp.file(u"L/a.txt"_s, "a");
    temp.file(u"R/locked.txt"_s, "l");
    temp.folder(u"R/theirs"_s);
    temp.folder(u"R/mine"_s);
    temp.folder(u"R/sealed"_s);
    temp.folder(u"R/closed"_s);
    temp.folder(u"L/dir"_s);
    faults.fail(Call::access, temp / u"L/secret.txt"_s, EACCES);
    faults.fail(Call::access, temp / u"L/dir"_s, EACCES);
    faults.lock(temp / u"R/locked.txt"_s);
    // The folders theirs and mine both get mode 0555. The owner claimed for theirs is what sets
    // them apart, so only that one is reported.
    ASSERT_EQ(::chmod(nativePath(temp / u"R/theirs"_s).constData(), 0555), 0);
    faults.claimOwner(temp / u"R/theirs"_s, 65534);
    ASSERT_EQ(::chmod(nativePath(temp / u"R/mine"_s).constData(), 0555), 0);
    // The folders sealed and closed both keep a file from coming in, one by a lock and one by a
    // refused access, and the two must give different reasons.
    faults.lock(temp / u"R/sealed"_s);
    faults.fail(Call::access, temp / u"R/closed"_s, EACCES);

    const QHash<QString, QString> blocked = blockedActions({
        copyTo(u"L/secret.txt"_s, u"R/secret.txt"_s, u"secret.txt"_s),
        copyTo(u"L/a.txt"_s, u"R/locked.txt"_s, u"locked.txt"_s),
        trashAt(u"R/locked.txt"_s, u"locked again"_s),
        trashAt(u"R/theirs"_s, u"theirs"_s),
        // The run gives the user's own folder owner write for the move.
        trashAt(u"R/mine"_s, u"mine"_s),
        copyTo(u"L/a.txt"_s, u"R/sealed/a.txt"_s, u"sealed/a.txt"_s),
        copyTo(u"L/a.txt"_s, u"R/closed/a.txt"_s, u"closed/a.txt"_s),
        copyTo(u"L/a.txt"_s, u"R/a.txt"_s, u"a.txt"_s),
        // A source folder is not asked about reading, and a skip is never blocked.
        copyTo(u"L/dir"_s, u"R/dir"_s, u"dir"_s),
        {.kind = Kind::skip, .relPath = u"skipped"_s, .from = fileURL(temp / u"L/secret.txt"_s),
         .to = fileURL(temp / u"R/sealed/x"_s)},
    });
    // Comparing the whole map also proves what is not blocked: mine, a.txt, dir and skipped would
    // show up here as surplus keys.
    EXPECT_EQ(blocked, (QHash<QString, QString>{
                           {u"secret.txt"_s, u"it can't be read"_s},
                           {u"locked.txt"_s, u"it is locked on the receiving side"_s},
                           {u"locked again"_s, u"it is locked on the receiving side"_s},
                           {u"theirs"_s, u"the folder has no write permission"_s},
                           {u"sealed/a.txt"_s, u"the folder it goes into is locked"_s},
                           {u"closed/a.txt"_s, u"the folder it goes into has no write permission"_s},
                       }));
}

TEST_F(BlockedActionsTest, MissingFoldersAreJudgedByTheNearestOneThatExistsLookedAtOnce)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.folder(u"R/locked"_s);
    temp.folder(u"R/closed"_s);
    faults.lock(temp / u"R/locked"_s);
    // Refused twice at most: a second question would find writing allowed.
    faults.fail(Call::access, temp / u"R/closed"_s, EACCES, 1);

    // None of new, deeper and other exists, so the check has to climb until it meets locked or
    // closed. Three copies end at closed by two different ways and must share one remembered
    // answer.
    const QHash<QString, QString> blocked = blockedActions({
        copyTo(u"L/a.txt"_s, u"R/locked/new/deeper/a.txt"_s, u"locked/new/deeper/a.txt"_s),
        copyTo(u"L/a.txt"_s, u"R/locked/new/b.txt"_s, u"locked/new/b.txt"_s),
        copyTo(u"L/a.txt"_s, u"R/closed/new/a.txt"_s, u"closed/new/a.txt"_s),
        copyTo(u"L/a.txt"_s, u"R/closed/new/b.txt"_s, u"closed/new/b.txt"_s),
        copyTo(u"L/a.txt"_s, u"R/closed/other/c.txt"_s, u"closed/other/c.txt"_s),
    });
    const QString locked = u"the folder it goes into is locked"_s;
    const QString closed = u"the folder it goes into has no write permission"_s;
    EXPECT_EQ(blocked, (QHash<QString, QString>{{u"locked/new/deeper/a.txt"_s, locked},
                                                {u"locked/new/b.txt"_s, locked},
                                                {u"closed/new/a.txt"_s, closed},
                                                {u"closed/new/b.txt"_s, closed},
                                                {u"closed/other/c.txt"_s, closed}}));

    FolderProblems cache;
    EXPECT_EQ(folderProblem(fileURL(temp / u"R/locked/x/y"_s), cache), locked);
    // The answer is filed under the folder that exists, not under the missing x or x/y. That is
    // what lets other paths below the same folder find it again.
    EXPECT_EQ(cache.keys(), QStringList{temp / u"R/locked"_s});
    EXPECT_EQ(folderProblem(fileURL(temp / u"R"_s), cache), std::nullopt);
    // A folder without a problem is remembered too, as a key with no reason. This has to be
    // asserted before the subscript below, which would insert an empty entry for a missing key and
    // so pass by itself.
    ASSERT_TRUE(cache.contains(temp / u"R"_s));
    EXPECT_EQ(cache[temp / u"R"_s], std::nullopt);
}

} // namespace
} // namespace tarnwick::FolderCompare
