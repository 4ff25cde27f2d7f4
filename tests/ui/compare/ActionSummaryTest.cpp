/*
 * Checks the sentence that sums up a compare plan and the single line that names one action. The
 * cases build entries and actions by hand, with no files on disk, and pass both lists to
 * actionSummary, which takes sizes and the folder flag from the entry with the action's path. The
 * expected strings are exact, so wording, singular and plural, and the order of the parts are all
 * fixed here.
 */
#include "ui/compare/ActionSummary.h"

#include "files/compare/SyncPlan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::FolderCompare {
namespace {

using Kind = Action::Kind;
using Status = CompareEntry::Status;

CompareEntry entry(const QString& path, Status status, qint64 leftSize, qint64 rightSize, bool folder = false)
{
    CompareEntry made;
    made.relPath = path;
    made.status = status;
    made.isDirectory = folder;
    made.leftSize = leftSize;
    made.rightSize = rightSize;
    return made;
}

Action action(Kind kind, const QString& path)
{
    Action made;
    made.kind = kind;
    made.relPath = path;
    return made;
}

TEST(ActionSummaryTest, SentencesOfPlans)
{
    // The order of the parts in a summary does not follow the order of the actions: a copy to the
    // left listed first is still named after the copy to the right.
    struct Case {
        const char* name;
        QList<CompareEntry> entries;
        QList<Action> actions;
        QString summary;
    };
    // In the first case 1000 + 2000 + 500 bytes give 3.5 KB, so units are decimal, and the two
    // folders are counted apart. In "every part", x exists on both sides: its copy to the left
    // takes the right size, 20, and also counts as a replacement, while s1 and s2 are counted
    // although no entry has their paths.
    const QList<Case> cases{
        {"files and folders to the right",
         {entry(u"a"_s, Status::onlyLeft, 1000, 0), entry(u"b"_s, Status::onlyLeft, 2000, 0),
          entry(u"c"_s, Status::onlyLeft, 500, 0), entry(u"d"_s, Status::onlyLeft, 0, 0, true),
          entry(u"e"_s, Status::onlyLeft, 0, 0, true)},
         {action(Kind::copyRight, u"d"_s), action(Kind::copyRight, u"e"_s), action(Kind::copyRight, u"a"_s),
          action(Kind::copyRight, u"b"_s), action(Kind::copyRight, u"c"_s)},
         u"Copy 3 files (3.5 KB) to the right + 2 empty folders"_s},
        {"one folder to the left",
         {entry(u"d"_s, Status::onlyRight, 0, 0, true)},
         {action(Kind::copyLeft, u"d"_s)},
         u"Copy 0 files (0 B) to the left + 1 empty folder"_s},
        {"every part",
         {entry(u"x"_s, Status::differs, 10, 20), entry(u"gone"_s, Status::onlyLeft, 5, 0)},
         {action(Kind::copyLeft, u"x"_s), action(Kind::trash, u"gone"_s), action(Kind::skip, u"s1"_s),
          action(Kind::skip, u"s2"_s)},
         u"Copy 1 file (20 B) to the left · Replace 1 (old versions go to the Trash) · Move 1 extra item to the "
         u"Trash · Leave 2 conflicting as they are"_s},
        {"the right before the left",
         {entry(u"l"_s, Status::onlyRight, 0, 7), entry(u"r"_s, Status::onlyLeft, 3, 0)},
         {action(Kind::copyLeft, u"l"_s), action(Kind::copyRight, u"r"_s)},
         u"Copy 1 file (3 B) to the right · Copy 1 file (7 B) to the left"_s},
        {"a repeated path takes the first",
         {entry(u"p"_s, Status::differs, 40, 1), entry(u"p"_s, Status::onlyLeft, 999, 0, true)},
         {action(Kind::copyRight, u"p"_s)},
         u"Copy 1 file (40 B) to the right · Replace 1 (old versions go to the Trash)"_s},
        {"an action without its entry is a file of nothing",
         {},
         {action(Kind::copyRight, u"lost"_s)},
         u"Copy 1 file (0 B) to the right"_s},
        {"nothing", {}, {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(actionSummary(c.actions, c.entries), c.summary);
    }
}

TEST(ActionSummaryTest, LinesOfTheConfirmation)
{
    EXPECT_EQ(actionLine(action(Kind::copyRight, u"a/b.txt"_s)), u"→ a/b.txt"_s);
    EXPECT_EQ(actionLine(action(Kind::copyLeft, u"c"_s)), u"← c"_s);
    EXPECT_EQ(actionLine(action(Kind::trash, u"old"_s)), u"✕ old"_s);
    Action skip = action(Kind::skip, u"x"_s);
    // The note follows the path after a dash. The expected text spells the constant out, so a
    // change to kSameDateNote must be made here too.
    skip.note = QString::fromUtf8(kSameDateNote);
    EXPECT_EQ(actionLine(skip), u"· x — same date but different content — neither is newer, decide by hand"_s);
}

} // namespace
} // namespace tarnwick::FolderCompare
