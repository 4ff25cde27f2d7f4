/*
 * Tests how the entries of a comparison become an ordered list of actions, with the direction and
 * the mirror switch deciding whether an entry is copied, trashed, skipped or left out. The helpers
 * at the top build entries by hand; planned passes them to plan together with the two roots, and
 * lines turns the result into short strings that are compared in order. The roots are real
 * folders, because links on the receiving side change the plan. One test takes the whole way from
 * inventory through compare to plan, run as a user who may not list one folder.
 */
#include "files/compare/SyncPlan.h"

#include "files/compare/FolderCompare.h"
#include "platform/files/NativePath.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::FolderCompare {
namespace {

using Status = CompareEntry::Status;

constexpr qint64 kSecond = 1'000'000'000;
// Dates are counted in nanoseconds. This one is 1.7e18, and a qint64 reaches about 9.2e18, so
// offsets of some seconds cannot overflow.
constexpr qint64 kBase = 1'700'000'000 * kSecond;

// Sets only what every kind of entry needs; dates, sizes and the right side's folder flag are up
// to the callers.
CompareEntry entry(const QString& relPath, Status status, bool folder)
{
    CompareEntry made;
    made.relPath = relPath;
    made.status = status;
    made.isDirectory = folder;
    return made;
}

CompareEntry onlyLeft(const QString& relPath, bool folder = false)
{
    CompareEntry made = entry(relPath, Status::onlyLeft, folder);
    // Only the side that holds the item gets a date.
    made.leftDate = kBase;
    return made;
}

CompareEntry onlyRight(const QString& relPath, bool folder = false)
{
    CompareEntry made = entry(relPath, Status::onlyRight, folder);
    made.rightDate = kBase;
    return made;
}

// A folder on both sides.
CompareEntry bothFolders(const QString& relPath)
{
    // The status speaks of the folder itself, so it is identical even when the contents differ.
    // isDirectory describes the left side here, which is why the right side needs its own flag.
    CompareEntry made = entry(relPath, Status::identical, true);
    made.rightIsDirectory = true;
    return made;
}

// Two files of one path, dated kBase plus the offsets in seconds; a missing
// date is the distant past.
CompareEntry differs(const QString& relPath, double leftOffset, double rightOffset)
{
    CompareEntry made = entry(relPath, Status::differs, false);
    made.leftSize = 1;
    made.rightSize = 2;
    // The offset is multiplied before it is cut to an integer, so 1.4 becomes 1'400'000'000 ns.
    // Casting first would make it one whole second and the cases around the 1.5 second limit would
    // lose their meaning.
    made.leftDate = kBase + qint64(leftOffset * kSecond);
    made.rightDate = kBase + qint64(rightOffset * kSecond);
    made.rightIsDirectory = false;
    return made;
}

// A file on one side, a folder of the same path on the other.
CompareEntry mismatch(const QString& relPath, bool leftIsFolder)
{
    // isDirectory follows the left side and rightIsDirectory is its opposite. The dates are equal,
    // so neither side can win by being newer.
    CompareEntry made = entry(relPath, Status::differs, leftIsFolder);
    made.leftDate = kBase;
    made.rightDate = kBase;
    made.rightIsDirectory = !leftIsFolder;
    return made;
}

class SyncPlanTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        // The roots exist but stay empty. Most tests describe the contents through entries only
        // and never put those files on disk.
        temp.folder(u"L"_s);
        temp.folder(u"R"_s);
    }

    // An empty path gives the root itself, without a slash at its end.
    QUrl left(const QString& relPath = {}) const { return fileURL(relPath.isEmpty() ? temp / u"L"_s : temp / (u"L/"_s + relPath)); }
    QUrl right(const QString& relPath = {}) const { return fileURL(relPath.isEmpty() ? temp / u"R"_s : temp / (u"R/"_s + relPath)); }

    // The unreadable paths are relative to the roots, as the entries are; an empty string among
    // them stands for a root itself.
    QList<Action> planned(const QList<CompareEntry>& entries, SyncDirection direction, bool mirror = false,
                          const QStringList& unreadable = {}) const
    {
        return plan({left(), right(), entries, unreadable}, direction, mirror);
    }

    // "→ docs/a.txt", "→ a.txt (newer)", "· data: <note>" per action.
    static QStringList lines(const QList<Action>& actions)
    {
        // The order of the actions is kept, so comparing the lines also checks the order of the
        // plan. The two optional parts keep a flag or a note from going unnoticed in tests that
        // expect neither.
        QStringList result;
        for (const Action& action : actions) {
            QString line = symbol(action.kind) + u' ' + action.relPath;
            if (action.overwritesNewer)
                line += u" (newer)"_s;
            if (action.note)
                line += u": "_s + *action.note;
            result.append(line);
        }
        return result;
    }

    // The notes are UTF-8 constants and have to be decoded as such before they can be joined to a
    // QString.
    static QString note(const char* text) { return QString::fromUtf8(text); }
};

TEST(SyncTextsTest, DirectionsAndKindsShowTheirOwnTexts)
{
    EXPECT_EQ(title(SyncDirection::leftToRight), u"Left to right"_s);
    EXPECT_EQ(title(SyncDirection::rightToLeft), u"Right to left"_s);
    EXPECT_EQ(title(SyncDirection::bidirectional), u"Both ways (newer wins)"_s);
    // The id is the path followed by the symbol of the kind, so two actions on one path differ in
    // their ids when their kinds differ.
    const Action trash{.kind = Action::Kind::trash, .relPath = u"docs/a.txt"_s};
    EXPECT_EQ(trash.id(), u"docs/a.txt✕"_s);
    EXPECT_EQ(symbol(Action::Kind::copyLeft) + symbol(Action::Kind::skip), u"←·"_s);
}

TEST_F(SyncPlanTest, AFileInAFolderOnlyOnTheLeftIsCopiedAndTheFolderComesWithIt)
{
    const QList<Action> actions =
        planned({onlyLeft(u"A"_s, true), onlyLeft(u"A/f.txt"_s)}, SyncDirection::leftToRight);
    // The entry for A yields no action of its own, since copying f.txt into it brings the folder
    // along.
    ASSERT_EQ(lines(actions), QStringList{u"→ A/f.txt"_s});
    EXPECT_EQ(actions[0].from, left(u"A/f.txt"_s));
    EXPECT_EQ(actions[0].to, right(u"A/f.txt"_s));
    EXPECT_EQ(actions[0].id(), u"A/f.txt→"_s);
}

TEST_F(SyncPlanTest, AnEmptyFolderOnlyOnTheLeftIsCopiedOrMirroredAway)
{
    // An item that only the giving side has is copied with or without the mirror. Seen from the
    // other direction it is extra: it stays without the mirror and is trashed with it. Both ways
    // nothing counts as extra, so the mirror changes nothing.
    const struct {
        SyncDirection direction;
        bool mirror;
        QStringList expected;
    } cases[] = {
        {SyncDirection::leftToRight, false, {u"→ E"_s}},
        {SyncDirection::leftToRight, true, {u"→ E"_s}},
        {SyncDirection::rightToLeft, false, {}},
        {SyncDirection::rightToLeft, true, {u"✕ E"_s}},
        {SyncDirection::bidirectional, false, {u"→ E"_s}},
        {SyncDirection::bidirectional, true, {u"→ E"_s}},
    };
    for (const auto& c : cases) {
        const QList<Action> actions = planned({onlyLeft(u"E"_s, true)}, c.direction, c.mirror);
        EXPECT_EQ(lines(actions), c.expected) << int(c.direction) << c.mirror;
        // In this direction the left side receives, so the folder to be trashed lies there and is
        // named as from and to alike.
        if (c.expected == QStringList{u"✕ E"_s}) {
            EXPECT_EQ(actions[0].from, left(u"E"_s));
            EXPECT_EQ(actions[0].to, left(u"E"_s));
        }
    }
}

TEST_F(SyncPlanTest, AMirrorTrashesAFolderOnlyOnTheRightAsAWhole)
{
    const QList<Action> actions = planned(
        {onlyRight(u"X"_s, true), onlyRight(u"X/a"_s), onlyRight(u"X/b"_s), onlyRight(u"top.txt"_s)},
        SyncDirection::leftToRight, true);
    // The files a and b get no lines of their own: the trash of X takes them with it, and separate
    // actions would find them gone.
    ASSERT_EQ(lines(actions), (QStringList{u"✕ X"_s, u"✕ top.txt"_s}));
    EXPECT_EQ(actions[0].from, right(u"X"_s));
    EXPECT_EQ(actions[0].to, right(u"X"_s));
    // Without the mirror, items found only on the receiving side are left alone.
    EXPECT_TRUE(lines(planned({onlyRight(u"X"_s, true), onlyRight(u"X/a"_s)}, SyncDirection::leftToRight)).isEmpty());
}

TEST_F(SyncPlanTest, OneWayADifferentFileIsCopiedAndSaysWhenItReplacesANewerOne)
{
    // Replacing a file that is ten seconds newer is marked, while a lead of one second is not. In
    // the rows for both ways the newer file is the one being copied, so there is nothing to mark.
    const struct {
        CompareEntry entry;
        SyncDirection direction;
        QString expected;
    } cases[] = {
        {differs(u"a.txt"_s, 0, 10), SyncDirection::leftToRight, u"→ a.txt (newer)"_s},
        {differs(u"a.txt"_s, 10, 0), SyncDirection::leftToRight, u"→ a.txt"_s},
        {differs(u"a.txt"_s, 0, 1), SyncDirection::leftToRight, u"→ a.txt"_s},
        {differs(u"a.txt"_s, 10, 0), SyncDirection::rightToLeft, u"← a.txt (newer)"_s},
        {differs(u"a.txt"_s, 0, 10), SyncDirection::rightToLeft, u"← a.txt"_s},
        {differs(u"a.txt"_s, 0, 10), SyncDirection::bidirectional, u"← a.txt"_s},
        {differs(u"a.txt"_s, 10, 0), SyncDirection::bidirectional, u"→ a.txt"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(planned({c.entry}, c.direction)), QStringList{c.expected})
            << int(c.direction) << *c.entry.leftDate << ' ' << *c.entry.rightDate;

    // The right file is ten seconds newer, so the copy must also run from right to left in its
    // URLs and not just in its symbol.
    const QList<Action> back = planned({differs(u"a.txt"_s, 0, 10)}, SyncDirection::bidirectional);
    EXPECT_EQ(back[0].from, right(u"a.txt"_s));
    EXPECT_EQ(back[0].to, left(u"a.txt"_s));
}

TEST_F(SyncPlanTest, BothWaysDatesCloserThanOneAndAHalfSecondsAreLeftToTheUser)
{
    // The limit itself already counts as a difference: 1.4 seconds apart is a tie and gives a
    // skip, exactly 1.5 is enough for a copy.
    const struct {
        double leftOffset;
        double rightOffset;
        QString expected;
    } cases[] = {
        {0, 1, u"· a.txt: "_s + note(kSameDateNote)},
        {1, 0, u"· a.txt: "_s + note(kSameDateNote)},
        {0, 1.4, u"· a.txt: "_s + note(kSameDateNote)},
        {0, 1.5, u"← a.txt"_s},
        {2, 0, u"→ a.txt"_s},
        {0, 2, u"← a.txt"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(planned({differs(u"a.txt"_s, c.leftOffset, c.rightOffset)}, SyncDirection::bidirectional)),
                  QStringList{c.expected})
            << c.leftOffset << " vs " << c.rightOffset;

    // A skip carries both places as well, here with the left as from, although nothing will be
    // copied.
    const QList<Action> tie = planned({differs(u"a.txt"_s, 0, 1)}, SyncDirection::bidirectional);
    EXPECT_EQ(tie[0].from, left(u"a.txt"_s));
    EXPECT_EQ(tie[0].to, right(u"a.txt"_s));
    // Two missing dates are a tie too.
    CompareEntry undated = differs(u"a.txt"_s, 0, 0);
    // With neither side dated, both fall back to the same distant past and no side is newer.
    undated.leftDate.reset();
    undated.rightDate.reset();
    EXPECT_EQ(lines(planned({undated}, SyncDirection::bidirectional)),
              QStringList{u"· a.txt: "_s + note(kSameDateNote)});
}

TEST_F(SyncPlanTest, AFileAgainstAFolderIsOneSkipInEveryDirectionWhicheverSideHoldsTheFolder)
{
    const QString expected = u"· data: "_s + note(kFileAndFolderNote);
    // The folder's contents lie only on its own side.
    const QList<CompareEntry> folderOnTheRight{mismatch(u"data"_s, false), onlyRight(u"data/x"_s),
                                               onlyRight(u"data/sub"_s, true), onlyRight(u"data/sub/y"_s)};
    const QList<CompareEntry> folderOnTheLeft{mismatch(u"data"_s, true), onlyLeft(u"data/x"_s),
                                              onlyLeft(u"data/empty"_s, true)};
    // Twelve rounds: two layouts, three directions, the mirror off and on. The entries below data
    // must vanish each time, because a copy or a trash of data/x would act beneath a name that is
    // a plain file on the other side.
    for (const auto& entries : {folderOnTheRight, folderOnTheLeft}) {
        for (SyncDirection direction :
             {SyncDirection::leftToRight, SyncDirection::rightToLeft, SyncDirection::bidirectional}) {
            for (bool mirror : {false, true}) {
                const QList<Action> actions = planned(entries, direction, mirror);
                ASSERT_EQ(lines(actions), QStringList{expected})
                    << entries[0].isDirectory << int(direction) << mirror;
                // Two-way, a tie goes from right to left, as between files.
                const bool leftward = direction != SyncDirection::leftToRight;
                EXPECT_EQ(actions[0].from, leftward ? right(u"data"_s) : left(u"data"_s));
                EXPECT_EQ(actions[0].to, leftward ? left(u"data"_s) : right(u"data"_s));
            }
        }
    }
}

TEST_F(SyncPlanTest, ALinkOnTheWayIsFoundBetweenTheRootAndTheTarget)
{
    const QString root = temp / u"root"_s;
    temp.folder(u"root/a/b"_s);
    temp.folder(u"elsewhere/b"_s);
    temp.file(u"elsewhere/c.txt"_s);
    // An ASSERT needs a function without a return value, and a failure leaves only this lambda;
    // the test itself would go on.
    const auto link = [&](const QString& target, const QString& at) {
        ASSERT_EQ(::symlink(nativePath(target).constData(), nativePath(at).constData()), 0);
    };
    const QUrl rootURL = fileURL(root);
    const QUrl target = fileURL(root + u"/a/b/c.txt"_s);
    EXPECT_FALSE(passesThroughLink(target, rootURL));
    // The last part of the path is now a link, but only the folders before it are on the way.
    link(temp / u"elsewhere/c.txt"_s, root + u"/a/b/c.txt"_s);
    EXPECT_FALSE(passesThroughLink(target, rootURL)) << "the target itself is never looked at";
    EXPECT_FALSE(passesThroughLink(fileURL(temp / u"elsewhere/b/c.txt"_s), rootURL)) << "outside the root";
    EXPECT_FALSE(passesThroughLink(fileURL(temp / u"rootless/a/b/c.txt"_s), rootURL))
        << "a name that only begins like the root";

    // The real folder has to go first, as symlink fails on a name that is taken.
    ASSERT_TRUE(QDir(root + u"/a/b"_s).removeRecursively());
    link(temp / u"elsewhere/b"_s, root + u"/a/b"_s);
    EXPECT_TRUE(passesThroughLink(target, rootURL));
    // The same place in an untidy spelling has to give the same answer.
    EXPECT_TRUE(passesThroughLink(fileURL(root + u"/./a//b/c.txt"_s), rootURL));

    // By now a holds the link b. Removing the tree deletes that link and leaves what it points to
    // alone.
    ASSERT_TRUE(QDir(root + u"/a"_s).removeRecursively());
    link(temp / u"elsewhere"_s, root + u"/a"_s);
    // The link has moved up to a, the first folder below the root, so the search must cover the
    // whole way and not just the parent of the target.
    EXPECT_TRUE(passesThroughLink(target, rootURL));
    EXPECT_FALSE(passesThroughLink(fileURL(root + u"/a"_s), rootURL)) << "the target itself is never looked at";

    // A root given through a link still finds the way below its target.
    link(root, temp / u"root link"_s);
    // The target is spelt by its real path and the root through the link. Comparing the two
    // spellings as text would put the target outside the root and miss the link at a.
    EXPECT_TRUE(passesThroughLink(target, fileURL(temp / u"root link"_s)));
}

TEST_F(SyncPlanTest, ACopyThroughALinkOnTheReceivingSideBecomesASkip)
{
    temp.folder(u"elsewhere"_s);
    // The link lies in the right root only, so it matters for copies to the right.
    ASSERT_EQ(::symlink(nativePath(temp / u"elsewhere"_s).constData(), nativePath(temp / u"R/docs"_s).constData()),
              0);
    CompareEntry entry = onlyLeft(u"docs/a.txt"_s);
    const QList<Action> actions = planned({entry, onlyLeft(u"b.txt"_s)}, SyncDirection::leftToRight);
    // The entry for docs/a.txt came first, but as a skip it moves behind the copy of b.txt.
    EXPECT_EQ(lines(actions), (QStringList{u"→ b.txt"_s, u"· docs/a.txt: "_s + note(kLinkNote)}));
    // The skip still names the place where the copy would have gone.
    EXPECT_EQ(actions[1].to, right(u"docs/a.txt"_s));
    // The left side has no link: copies to the left go ahead.
    EXPECT_EQ(lines(planned({onlyRight(u"docs/a.txt"_s)}, SyncDirection::rightToLeft)),
              QStringList{u"← docs/a.txt"_s});
}

TEST_F(SyncPlanTest, BothWaysAMirrorTrashesNothing)
{
    const QList<CompareEntry> entries{onlyLeft(u"a.txt"_s), onlyRight(u"b.txt"_s), onlyRight(u"F"_s, true)};
    // The mirror is switched on here and still b.txt and F are copied to the left instead of
    // trashed. The folder F comes ahead of the files.
    EXPECT_EQ(lines(planned(entries, SyncDirection::bidirectional, true)),
              (QStringList{u"← F"_s, u"→ a.txt"_s, u"← b.txt"_s}));
    // No entries give no actions, even with the mirror on.
    EXPECT_TRUE(planned({}, SyncDirection::leftToRight, true).isEmpty());
}

TEST_F(SyncPlanTest, CopiesComeFirstThenTrashesThenSkips)
{
    const QList<CompareEntry> entries{mismatch(u"a"_s, false), onlyRight(u"b"_s), onlyLeft(u"c"_s),
                                      onlyRight(u"d"_s, true), onlyLeft(u"e"_s, true), differs(u"f"_s, 0, 9)};
    // The entries are given out of order on purpose. Among the copies the folder e precedes the
    // files c and f; the trashes b and d follow; the skip for a comes last although its entry was
    // the first.
    EXPECT_EQ(lines(planned(entries, SyncDirection::leftToRight, true)),
              (QStringList{u"→ e"_s, u"→ c"_s, u"→ f (newer)"_s, u"✕ b"_s, u"✕ d"_s,
                           u"· a: "_s + note(kFileAndFolderNote)}));
}

TEST_F(SyncPlanTest, NothingAtOrBelowAnUnreadableFolderIsTrashed)
{
    // The left could not list X: what the right holds there only looks extra.
    const QList<CompareEntry> entries{
        bothFolders(u"X"_s), onlyRight(u"X/a"_s), onlyRight(u"X/sub"_s, true), onlyRight(u"X/sub/b"_s), onlyRight(u"Y"_s)};
    const QString unread = note(kUnreadableNote);
    // Only Y, outside X, may be trashed. X/a and X/sub become skips with the note, and X/sub/b has
    // no line because the skip of X/sub already covers it.
    EXPECT_EQ(lines(planned(entries, SyncDirection::leftToRight, true, {u"X"_s})),
              (QStringList{u"✕ Y"_s, u"· X/a: "_s + unread, u"· X/sub: "_s + unread}));
    // An unreadable root hides everything.
    EXPECT_EQ(lines(planned({onlyLeft(u"a"_s), onlyRight(u"Y"_s)}, SyncDirection::leftToRight, true, {QString()})),
              (QStringList{u"→ a"_s, u"· Y: "_s + unread}));
    // Under the other spelling of a case-insensitive comparison.
    CompareEntry folded = onlyRight(u"x/c"_s);
    // The path of the entry, x/c, does not lie below “X” when case counts. The left side's
    // spelling has to be looked at too, or the file would be trashed.
    folded.leftRelPath = u"X/c"_s;
    EXPECT_EQ(lines(planned({folded}, SyncDirection::leftToRight, true, {u"X"_s})),
              QStringList{u"· x/c: "_s + unread});
}

TEST_F(SyncPlanTest, AFolderTheLeftCouldNotListProtectsTheRightFromAMirror)
{
    temp.file(u"L/keep.txt"_s, "k");
    temp.file(u"L/X/a"_s, "a");
    temp.file(u"R/X/a"_s, "a");
    temp.file(u"R/X/b"_s, "b");
    temp.file(u"R/extra.txt"_s, "e");
    // The other user must be able to get through the test's own folder; otherwise the roots would
    // be out of reach and not just L/X.
    ASSERT_EQ(::chmod(nativePath(temp.path()).constData(), 0755), 0);
    // Only the owner may list this folder from here on.
    ASSERT_EQ(::chmod(nativePath(temp / u"L/X"_s).constData(), 0700), 0);
    // What comes back is a single byte string, so the lambda packs all its findings into one and
    // the expectations stand outside.
    const std::optional<QByteArray> seen = test::runAsNobody([&] {
        // Both inventories add to the same list, so a folder that either side could not list is
        // protected.
        QStringList unreadable;
        const Inventory leftItems = inventory(left(), false, &unreadable);
        const Inventory rightItems = inventory(right(), false, &unreadable);
        CompareOptions options;
        options.leftRoot = left();
        options.rightRoot = right();
        const ComparedPair pair{left(), right(), compare(leftItems, rightItems, options), unreadable};
        // The unreadable folders come first, then one part per action, all separated by bars.
        return (unreadable.join(u',') + u'|' + lines(plan(pair, SyncDirection::leftToRight, true)).join(u'|'))
            .toUtf8();
    });
    if (!seen)
        GTEST_SKIP() << "privileges cannot be dropped here";
    const QString unread = note(kUnreadableNote);
    // The file X/a exists on both sides, yet it looks as if only the right had it because the
    // left's listing is missing. It has to be kept from the Trash just as X/b is, while extra.txt
    // is trashed as usual.
    EXPECT_EQ(QString::fromUtf8(*seen), u"X|→ keep.txt|✕ extra.txt|· X/a: "_s + unread + u"|· X/b: "_s + unread);

    // A root nobody may list is unreadable as a whole.
    ASSERT_EQ(::chmod(nativePath(temp / u"L"_s).constData(), 0700), 0);
    const std::optional<QByteArray> root = test::runAsNobody([&] {
        QStringList unreadable;
        // The inventory has to run before the list is read, since the call fills it.
        const qsizetype items = inventory(left(), false, &unreadable).size();
        return QByteArray::number(items) + " items, unreadable: " + QByteArray::number(unreadable.size()) + " ("
            + unreadable.value(0, u"none"_s).toUtf8() + ')';
    });
    // Running as another user has worked above, so no answer is a failure here and not a reason to
    // skip. The empty brackets in the expected text show that the one entry is the empty path; a
    // list without entries would print “none”.
    ASSERT_TRUE(root);
    EXPECT_EQ(*root, "0 items, unreadable: 1 ()");
}

} // namespace
} // namespace tarnwick::FolderCompare
