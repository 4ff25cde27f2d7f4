/*
 * Checks annotateNewFolders, which goes over the previews of a whole plan and takes out of a
 * create-folders step those folders that later moves or copies name as their destination without
 * bringing files. The previews are built by hand in the state the loop leaves them, so the cases
 * need no files; the last test runs a real plan to show that previewing one ends with this pass.
 * Other steps come back unchanged.
 */
#include "agent/preview/NewFolderAnnotation.h"

#include "PreviewFixture.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::stepOf;

// Follows the folder's name in `skipped`. It tells a folder left out as idle from one whose name
// was taken, which is listed bare.
const QString kIdle = u" (nothing goes into it)"_s;

// Previews as the loop leaves them: folders made in Downloads, and moves
// or copies into them with or without files.
class NewFolderAnnotationTest : public test::PreviewFixture {
protected:
    // Names in `existing` go to `skipped` as taken, the others to `newFolders`. The summary is a
    // marker: if it is still there afterwards, the pass didn't rewrite it.
    Preview made(const QStringList& names, const QStringList& existing = {}) const
    {
        Step step = stepOf(Tool::createFolders, Source::none);
        step.folders = names;
        Preview preview(step);
        preview.destination = dir(u"home/Downloads"_s);
        for (const QString& name : names) {
            if (existing.contains(name))
                preview.skipped.append(name);
            else
                preview.newFolders.append(dir(u"home/Downloads/"_s + name));
        }
        preview.summary = u"as the step wrote it"_s;
        return preview;
    }
    // With 0 files the step has a destination and no targets, which is what makes a folder idle.
    // The targets are URLs only; nothing is put on the disk.
    Preview into(const QString& folder, qsizetype files, Tool tool = Tool::move) const
    {
        Preview preview(stepOf(tool, Source::match));
        preview.destination = dir(u"home/Downloads/"_s + folder);
        for (qsizetype index = 0; index < files; ++index)
            preview.targets.append(url(u"home/Job/%1.jpg"_s.arg(index)));
        return preview;
    }
    // Builds the URLs the way made() does, so that the lists can be compared directly, order
    // included.
    QList<QUrl> downloads(const QStringList& names) const
    {
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(dir(u"home/Downloads/"_s + name));
        return urls;
    }
};

TEST_F(NewFolderAnnotationTest, AFolderEveryLaterMoveLeavesEmptyIsTakenOut)
{
    const QStringList rawEdits{u"Raw"_s, u"Edits"_s};
    // No targets, and marked as known only after a check. It still counts as bringing nothing.
    Preview checked = into(u"Raw"_s, 0);
    checked.afterCheck = true;
    // A folder goes only if a later step leads into it and none of those steps has files. With Raw
    // and Edits made and an empty move into Raw, Raw moves to `skipped` and the summary names
    // Edits, the one left. A folder no step leads into stays, one filled move outweighs an empty
    // one, and a step before the folder is made doesn't count. The summary is written anew also
    // when only a name was taken: with Final there already, 2 folders remain.
    const struct {
        const char* what;
        QList<Preview> previews;
        QList<QUrl> left;
        QStringList skipped;
        QString summary;
    } cases[] = {
        {"an empty move", {made(rawEdits), into(u"Raw"_s, 0)}, downloads({u"Edits"_s}), {u"Raw"_s + kIdle},
         u"Create folder “Edits” in Downloads"_s},
        {"a move with files", {made(rawEdits), into(u"Raw"_s, 2)}, downloads(rawEdits), {}, u"as the step wrote it"_s},
        {"no move at all", {made(rawEdits)}, downloads(rawEdits), {}, u"as the step wrote it"_s},
        {"a name taken", {made({u"Raw"_s, u"Edits"_s, u"Final"_s}, {u"Final"_s})}, downloads(rawEdits), {u"Final"_s},
         u"Create 2 folders in “Downloads”"_s},
        {"the only folder idle", {made({u"Raw"_s}), into(u"Raw"_s, 0, Tool::copy)}, {}, {u"Raw"_s + kIdle},
         u"No new folders needed"_s},
        {"an empty move, then one with files", {made({u"Raw"_s}), into(u"Raw"_s, 0), into(u"Raw"_s, 1)},
         downloads({u"Raw"_s}), {}, u"as the step wrote it"_s},
        {"an empty copy before it", {into(u"Raw"_s, 0, Tool::copy), made({u"Raw"_s})}, downloads({u"Raw"_s}), {},
         u"as the step wrote it"_s},
        {"files known only after a check", {made({u"Raw"_s}), checked}, {}, {u"Raw"_s + kIdle},
         u"No new folders needed"_s},
    };
    for (const auto& c : cases) {
        const QList<Preview> annotated = annotateNewFolders(c.previews);
        ASSERT_EQ(annotated.size(), c.previews.size()) << c.what;
        // Looked up by tool, as in one row the create step comes second. Each row has exactly one,
        // so the result can be dereferenced.
        const auto made = std::find_if(annotated.begin(), annotated.end(),
                                       [](const Preview& p) { return p.step.tool == Tool::createFolders; });
        EXPECT_EQ(made->newFolders, c.left) << c.what;
        EXPECT_EQ(made->skipped, c.skipped) << c.what;
        EXPECT_EQ(made->summary, c.summary) << c.what;
        for (qsizetype index = 0; index < annotated.size(); ++index) {
            if (annotated[index].step.tool != Tool::createFolders) {
                EXPECT_EQ(annotated[index], c.previews[index]) << c.what;
            }
        }
    }
}

TEST_F(NewFolderAnnotationTest, ADestinationInAnotherCaseIsTheFolderWhereTheVolumeFoldsCase)
{
    // Without folding, “raw” is another folder than “Raw”, so nothing leads into the new one and
    // it stays. The same previews give another result once Downloads folds case.
    const QList<Preview> previews{made({u"Raw"_s}), into(u"raw"_s, 0)};
    EXPECT_EQ(annotateNewFolders(previews), previews);
    test::VolumeFaults volumes;
    volumes.folding = temp / u"home/Downloads"_s;
    const QList<Preview> annotated = annotateNewFolders(previews);
    EXPECT_TRUE(annotated[0].newFolders.isEmpty());
    EXPECT_EQ(annotated[0].summary, u"No new folders needed"_s);
}

TEST_F(NewFolderAnnotationTest, FoldersMadeInsideEachFolderAreLeftAsTheyAre)
{
    // A create step with a selection as source and no single destination makes its folders inside
    // several places. The empty move into Downloads/Raw then says nothing about them, so the
    // preview stays equal.
    Preview inside = made({u"Raw"_s});
    inside.step.source = Source::selection;
    inside.destination.reset();
    const QList<Preview> previews{inside, into(u"Raw"_s, 0)};
    EXPECT_EQ(annotateNewFolders(previews), previews);
}

TEST_F(NewFolderAnnotationTest, ThePlanPreviewAnnotatesAfterItsLastStep)
{
    folder(u"home/Downloads"_s);
    file(u"home/Job/a.jpg"_s);
    Step make = stepOf(Tool::createFolders, Source::none);
    make.place = VoiceCommand::Place::downloads;
    make.folders = {u"Raw"_s, u"Edits"_s};
    // Job holds only a.jpg, so the pattern finds nothing and the move into Raw is empty. That is
    // known only after the second step, yet it changes the preview of the first, which is why the
    // pass has to wait for the end of the plan.
    Step move = stepOf(Tool::move, Source::match, [](Step& s) { s.match.names = {u"*.png"_s}; });
    move.place = VoiceCommand::Place::downloads;
    move.inside = u"Raw"_s;
    const QList<Preview> previews = previewed({make, move});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].newFolders, downloads({u"Edits"_s}));
    EXPECT_EQ(previews[0].skipped, QStringList{u"Raw"_s + kIdle});
    EXPECT_EQ(previews[0].summary, u"Create folder “Edits” in Downloads"_s);
}

} // namespace
} // namespace tarnwick::Agent
