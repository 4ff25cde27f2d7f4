/*
 * Checks the line of text that tells the user what a step is about to touch, and the cases where
 * there is no line at all. Previews are put together by hand, without the source stage, and passed
 * to `targetDescription` along with a context that supplies the home folder and the last command's
 * result. Most cases sit in tables that pair a preview with its expected line, where
 * `std::nullopt` means nothing needs saying. The last test covers `doesNothing` on bare previews.
 */
#include "agent/preview/TargetDescriptions.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The wording is spelled out here and not taken from the code under test, so a changed sentence
// fails the test.
const QString kAfterCheck = u"“them” are known only after the previous step runs — the list can't be checked now"_s;
const QString kNoCondition = u"no condition — everything in the folder"_s;

class TargetDescriptionsTest : public test::TempFolderTest {
protected:
    // The home folder matters for the text: paths below it are shortened to "~".
    TargetDescriptionsTest() : context(fileURL(temp.folder(u"home"_s))) {}

    // `count` files of a plain folder.
    static QList<QUrl> files(int count)
    {
        // The paths are only composed, never created, and numbered from 0: three files are
        // `f0.jpg` to `f2.jpg`.
        QList<QUrl> urls;
        for (int index = 0; index < count; ++index)
            urls.append(fileURL(u"/w/f%1.jpg"_s.arg(index)));
        return urls;
    }

    // Sets no criteria, so a preview with `Source::match` made here stands for everything in the
    // folder until a test adds a condition.
    static Preview preview(Tool tool, Source source, QList<QUrl> targets)
    {
        Step step(tool);
        step.source = source;
        Preview made(step);
        made.targets = std::move(targets);
        return made;
    }

    Context context;
};

TEST_F(TargetDescriptionsTest, NotesOfStepsThatChangeOrTrashFiles)
{
    const CloudOnly cloud{2, 0, u"Google Drive"_s, std::nullopt, false, 2};
    // The note comes from `CloudOnly` itself, so the cases below check when it is shown and not
    // how it is worded.
    const QString cloudNote = cloud.note();

    // The counts sit on both sides of the point where a number is worth a warning: 25 items to the
    // Trash are announced, 5 are not.
    Preview everything = preview(Tool::move, Source::match, files(150));
    Preview trash25 = preview(Tool::trash, Source::selection, files(25));
    Preview trash5 = preview(Tool::trash, Source::selection, files(5));
    Preview trashAfterCheck = trash5;
    // The five targets are still there, yet the line says "they" and gives no number, because the
    // check decides what remains.
    trashAfterCheck.afterCheck = true;
    // Copying leaves the originals alone, so even 150 items without a condition get no note.
    Preview copy = preview(Tool::copy, Source::match, files(150));
    Preview copyInCloud = copy;
    copyInCloud.cloudOnly = cloud;
    Preview failedMove = preview(Tool::move, Source::match, {});
    // A problem silences the notes about the targets, but the cloud note below is still given.
    failedMove.problem = u"The other pane has no folder to put files in."_s;
    Preview failedMoveInCloud = failedMove;
    failedMoveInCloud.cloudOnly = cloud;
    Preview organizeFiles = preview(Tool::organize, Source::match, files(5));
    organizeFiles.step.match.kinds = {Kind::file};
    organizeFiles.groups = {Group{fileURL(u"/w/Raw/"_s), files(5), false}};
    Preview pictures = preview(Tool::move, Source::match, files(2));
    // Description and version each add a note of their own, joined by "; ", and as conditions they
    // keep the "no condition" note away.
    pictures.step.match.description = u"red car"_s;
    pictures.step.match.version = Version::latest;
    Preview previous = preview(Tool::move, Source::previous, files(3));
    // Only `f2.jpg` is shared with the three targets of `previous`, so one common file is enough
    // for the note. Other cases contain it too, but their source is not the previous files, so
    // they stay silent about it.
    context.lastResult = {fileURL(u"/w/other.jpg"_s), fileURL(u"/w/f2.jpg"_s)};

    const struct {
        const char* what;
        Preview preview;
        std::optional<QString> line;
    } cases[] = {
        {"a move of everything", everything, kNoCondition + u"; 150 items at once"_s},
        {"25 to the Trash", trash25, u"25 items go to the Trash; 25 items at once"_s},
        {"5 to the Trash", trash5, std::nullopt},
        {"what a check finds to the Trash", trashAfterCheck, u"they go to the Trash; "_s + kAfterCheck},
        {"a copy", copy, std::nullopt},
        {"a copy of cloud-only files", copyInCloud, cloudNote},
        {"a move with a problem", failedMove, std::nullopt},
        {"a move with a problem, of cloud-only files", failedMoveInCloud, cloudNote},
        {"an organize step of files", organizeFiles, std::nullopt},
        {"pictures by description and version", pictures,
         u"chosen by what the pictures show — check the list; versions are told apart by name — check the list"_s},
        {"the previous command's files", previous, u"“them” are the files of the previous command"_s},
    };
    // The label is printed on failure, since the loop gives the same source line for each case.
    for (const auto& c : cases)
        EXPECT_EQ(targetDescription(c.preview, context), c.line) << c.what;
}

TEST_F(TargetDescriptionsTest, ShareStepsSayWhatLeavesForWhereAndWhoCanOpenIt)
{
    Preview three = preview(Tool::share, Source::selection, files(3));
    Preview named = three;
    // A named destination replaces only the storage part of the sentence; the count and the remark
    // about the link stay.
    named.step.options.share = ShareDestination::dropbox;
    Preview everything = preview(Tool::share, Source::match, files(2));
    // Only a match with no criterion at all takes everything; for a share
    // step even "files" is a condition.
    Preview pictures = everything;
    pictures.step.match.kinds = {Kind::image};
    Preview justFiles = everything;
    justFiles.step.match.kinds = {Kind::file};
    // Empty targets mean two things: files of the previous step may still come and are described,
    // while an empty selection leaves nothing to say.
    Preview previous = preview(Tool::share, Source::previous, {});
    Preview nothing = preview(Tool::share, Source::selection, {});
    // The three targets remain, so it is the problem alone that removes the line.
    Preview failed = three;
    failed.problem = u"Sharing isn't available here."_s;

    // Starts with a space because each case puts its own subject in front.
    const QString rest = u" leave this computer — uploaded to the share shelf’s storage; anyone with the link can open them"_s;
    const struct {
        const char* what;
        Preview preview;
        std::optional<QString> line;
    } cases[] = {
        {"three selected items", three, u"3 items"_s + rest},
        {"a storage named", named,
         u"3 items leave this computer — uploaded to Dropbox; anyone with the link can open them"_s},
        {"everything in the folder", everything, u"2 items (no condition — everything in the folder)"_s + rest},
        {"pictures of the folder", pictures, u"2 items"_s + rest},
        {"files of the folder", justFiles, u"2 items"_s + rest},
        {"the previous step's files", previous, u"The files of the previous step (known once it has run)"_s + rest},
        {"nothing", nothing, std::nullopt},
        {"a problem", failed, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(targetDescription(c.preview, context), c.line) << c.what;
}

TEST_F(TargetDescriptionsTest, AFolderReachedThroughALinkIsNamedWhereItLeads)
{
    // One folder lies outside the home and one inside, so both spellings are covered: the full
    // path and the one starting with "~".
    const QString outside = temp.folder(u"Projects/Work"_s);
    const QString inside = temp.folder(u"home/Archive/2024"_s);
    // Without the links the expected notes could not appear, so a failure here ends the test at
    // once.
    ASSERT_TRUE(QFile::link(outside, temp / u"home/Work"_s));
    ASSERT_TRUE(QFile::link(inside, temp / u"home/Old"_s));
    const auto rename = [&](const QStringList& paths) {
        Preview made = preview(Tool::rename, Source::selection, {});
        for (const QString& path : paths)
            made.targets.append(fileURL(temp / path));
        // The list of paths must not be empty, since `first()` requires an element.
        made.renames = {Rename{made.targets.first(), u"b.jpg"_s}};
        return made;
    };
    // A plain folder first: the note comes from the first linked one.
    EXPECT_EQ(targetDescription(rename({u"home/plain/a.jpg"_s, u"home/Work/a.jpg"_s, u"home/Old/a.jpg"_s}), context),
              u"the folder is a link to "_s + outside);
    EXPECT_EQ(targetDescription(rename({u"home/Old/a.jpg"_s}), context), u"the folder is a link to ~/Archive/2024"_s);
    // An ordinary folder leads nowhere else, so there is no note.
    EXPECT_EQ(targetDescription(rename({u"home/plain/a.jpg"_s}), context), std::nullopt);
}

TEST(TargetDescriptionsDoingNothingTest, ADownloadAlwaysActsASelectOnlyWithTargetsOrAfterACheck)
{
    // A download has no targets beforehand and still does something, so its empty target list must
    // not count as idle.
    EXPECT_FALSE(Preview(Step(Tool::downloadVideo)).doesNothing());
    Preview select{Step(Tool::select)};
    EXPECT_TRUE(select.doesNothing());
    // The targets are still empty; the pending check alone makes the step count as doing
    // something.
    select.afterCheck = true;
    EXPECT_FALSE(select.doesNothing());
}

} // namespace
} // namespace tarnwick::Agent
