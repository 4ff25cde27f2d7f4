/*
 * Previews steps that open a folder and steps that open a tool. Opening a folder moves the place
 * where later steps work, so those tests add a second step and look at where it finds its files;
 * when the folder can't be opened, the place stays and the problem tells why. Opening a tool hands
 * over to the user, so there the tests check which targets are kept and how summary, warning and
 * problem go together.
 */
#include "agent/preview/OpenPreview.h"
#include "agent/preview/OpenToolPreview.h"

#include "PreviewFixture.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::stepOf;
using OpenPreviewTest = test::PreviewFixture;

// Gives no place, so the name is looked for in the folder open at that point of the plan.
Step openInside(const QString& inside)
{
    Step step = stepOf(Tool::open, Source::none);
    step.inside = inside;
    return step;
}

// The tool's key travels in options.format, in the form “size_map” and not as the title “Size
// Map”.
Step openTool(const QString& name, Source source = Source::none)
{
    Step step = stepOf(Tool::openTool, source);
    step.options.format = name;
    return step;
}

TEST_F(OpenPreviewTest, LaterStepsWorkInTheOpenedFolder)
{
    file(u"home/Job/top.jpg"_s);
    const QUrl raw = file(u"home/Job/Raw/r.jpg"_s);
    // Would find top.jpg if it still worked in Job. Only r.jpg comes back, because the step before
    // opened Raw.
    const Step select = stepOf(Tool::select, Source::match, [](Step& s) { s.match.names = {u"*.jpg"_s}; });
    QList<Preview> previews = previewed({openInside(u"Raw"_s), select});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].summary, u"Open “Raw”"_s);
    EXPECT_EQ(previews[0].destination, dir(u"home/Job/Raw"_s));
    EXPECT_EQ(previews[1].targets, QList<QUrl>{raw});

    Step make = stepOf(Tool::createFolders, Source::none);
    // Planned is only in the simulation, and that is enough to open it.
    make.folders = {u"Planned"_s};
    previews = previewed({make, openInside(u"Planned"_s)});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_FALSE(previews[1].problem);
    EXPECT_EQ(previews[1].destination, dir(u"home/Job/Planned"_s));

    Step home = stepOf(Tool::open, Source::none);
    home.place = VoiceCommand::Place::home;
    EXPECT_EQ(previewedOne(home).summary, u"Open your home folder"_s);
}

TEST_F(OpenPreviewTest, AFolderThatIsNotThereLeavesTheOpenFolderWhereItWas)
{
    const QUrl notes = file(u"home/Job/notes.txt"_s);
    const QUrl projects = folder(u"home/Projects"_s);
    file(u"home/Projects/Other/x.txt"_s);
    // A match without names takes what the open folder holds. Getting notes.txt shows that the
    // failed open left the plan in Job.
    const Step select = stepOf(Tool::select, Source::match);
    QList<Preview> previews = previewed({openInside(u"notes.txt"_s), select});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].problem, u"There's no folder “notes.txt” in “Job”."_s);
    EXPECT_TRUE(previews[0].summary.isEmpty());
    EXPECT_FALSE(previews[0].destination);
    EXPECT_EQ(previews[1].targets, QList<QUrl>{notes});

    // The problem names the folder that was searched, so it changes along with the current folder.
    context.current = projects;
    EXPECT_EQ(previewedOne(openInside(u"Raw"_s)).problem, u"There's no folder “Raw” in “Projects”."_s);
    Step other = stepOf(Tool::open, Source::none);
    other.place = VoiceCommand::Place::otherPane;
    EXPECT_EQ(previewedOne(other).problem, u"The other pane has no folder to put files in."_s);
}

TEST_F(OpenPreviewTest, ATheToolOpensWithWhatItsServiceChooses)
{
    const QUrl raw = folder(u"home/Raw"_s);
    const QUrl a = file(u"home/Raw/a.png"_s);
    const QUrl b = file(u"home/Raw/b.png"_s);
    const QUrl c = file(u"home/Raw/c.png"_s);
    const QUrl sub = folder(u"home/Raw/Sub"_s);
    context.current = raw;

    // This tool works on the open folder: it becomes the destination, and there are no targets.
    Preview preview = previewedOne(openTool(u"size_map"_s));
    EXPECT_EQ(preview.summary, u"Open Size Map of “Raw” — you take it from there"_s);
    EXPECT_EQ(preview.destination, raw);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_FALSE(preview.problem);

    // Three files are too many for a comparison. The targets and the summary are kept beside the
    // problem, and nothing is cut down to two.
    context.selection = {a, b, c};
    preview = previewedOne(openTool(u"visual_diff"_s, Source::selection));
    EXPECT_EQ(preview.targets, (QList<QUrl>{a, b, c}));
    EXPECT_EQ(preview.problem, u"It compares two files — 3 are picked."_s);
    EXPECT_EQ(preview.summary, u"Open Visual Diff — you take it from there"_s);

    // The viewer shows one file, so here the list is cut to the first and a warning says so; there
    // is no need for a problem.
    context.selection = {a, b};
    preview = previewedOne(openTool(u"hex"_s, Source::selection));
    EXPECT_EQ(preview.targets, QList<QUrl>{a});
    EXPECT_EQ(preview.warning, u"Opens the first one."_s);
    EXPECT_EQ(preview.summary, u"Open Hex Viewer for “a.png” — you take it from there"_s);

    // A folder can't be shown, and it is dropped from the targets. With no file left the result is
    // a problem and no warning.
    context.selection = {sub};
    preview = previewedOne(openTool(u"hex"_s, Source::selection));
    EXPECT_EQ(preview.problem, u"Select a file."_s);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_FALSE(preview.warning);
}

TEST_F(OpenPreviewTest, ASourceProblemStaysAndAnUnknownToolIsAskedFor)
{
    // The problem of the empty selection is kept and not replaced by “Select a file.”; the summary
    // does without a file name.
    Preview preview = previewedOne(openTool(u"hex"_s, Source::selection));
    EXPECT_EQ(preview.problem, u"Nothing is selected."_s);
    EXPECT_EQ(preview.summary, u"Open Hex Viewer — you take it from there"_s);

    // An empty name and a title in place of the key both count as unknown, and then there is no
    // summary.
    for (const QString& name : {u""_s, u"Size Map"_s}) {
        preview = previewedOne(openTool(name));
        EXPECT_EQ(preview.problem, u"Which tool should open?"_s) << name.toStdString();
        EXPECT_TRUE(preview.summary.isEmpty()) << name.toStdString();
    }
}

} // namespace
} // namespace tarnwick::Agent
