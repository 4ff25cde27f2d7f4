/*
 * Checks how OpenTarget turns text into a tool to open, and how that tool then settles what it
 * opens. Raw names and free wording are tested without any files. The fixture tests pass a list of
 * URLs, a step, the context and the simulation to resolve(), which answers with files or a folder,
 * plus a note, a warning or a problem. The context and the simulation are fixture members, so a
 * test changes them between calls to move from one case to the next.
 */
#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/planner/AgentStep.h"
#include "agent/planner/OpenTarget.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

TEST(OpenTargetTest, OnlyTheExactRawNamesAreTargets)
{
    EXPECT_EQ(OpenTarget::fromRawValue(u"size_map"_s), OpenTarget(OpenTarget::sizeMap));
    EXPECT_EQ(OpenTarget::fromRawValue(u"compare_content"_s), OpenTarget(OpenTarget::compareFiles));
    // Each text is one slip away from a raw name: capitals, a hyphen for the underscore, a leading
    // space. compareFiles is the enumerator, whose raw name is compare_content, so the C++
    // spelling must not be accepted.
    for (const QString& text : {u"Size_Map"_s, u"size-map"_s, u" size_map"_s, u"compareFiles"_s, u""_s})
        EXPECT_FALSE(OpenTarget::fromRawValue(text)) << text.toStdString();

    EXPECT_EQ(OpenTarget(OpenTarget::screenshot).title(), u"Capture Region"_s);
    EXPECT_EQ(OpenTarget(OpenTarget::compareFiles).title(), u"Compare by Content"_s);
    QStringList opening;
    // The expected list is compared in order, so it also pins the order of allCases. A new target
    // whose opensFiles() is true has to be added below at the matching position.
    for (const OpenTarget::Value target : OpenTarget::allCases) {
        if (OpenTarget(target).opensFiles())
            opening.append(OpenTarget(target).rawValue());
    }
    EXPECT_EQ(opening, (QStringList{u"visual_diff"_s, u"compare_content"_s, u"edit_image"_s, u"hex"_s,
                                    u"play_sequence"_s, u"slideshow"_s}));
}

TEST(OpenTargetTest, TheCommandsWordingNamesTheTool)
{
    // Rows with std::nullopt matter as much as the hits: a command about comparing folders or
    // renaming files must not be taken for a request to open one of these tools.
    const struct {
        QString command;
        std::optional<OpenTarget> target;
    } cases[] = {
        {u"сравни эти две картинки"_s, OpenTarget::visualDiff},
        // Comparing folders is the compare tool's, even with pictures named.
        {u"сравни папки"_s, std::nullopt},
        {u"сравни папки и картинки в них"_s, std::nullopt},
        {u"сравни файлы по содержимому"_s, OpenTarget::compareFiles},
        {u"запиши экран"_s, OpenTarget::recordScreen},
        {u"сделай скриншот"_s, OpenTarget::screenshot},
        {u"запиши звонок"_s, OpenTarget::callNotes},
        // The recording is tried before the screenshot.
        {u"запиши экран и сделай скриншот"_s, OpenTarget::recordScreen},
        {u"открой карту размеров"_s, OpenTarget::sizeMap},
        {u"what's taking up the space here"_s, OpenTarget::sizeMap},
        {u"show these bytes in hex"_s, OpenTarget::hex},
        {u"play the exr sequence"_s, OpenTarget::playSequence},
        {u"сделай слайд-шоу из всех картинок"_s, OpenTarget::slideshow},
        {u"открой журнал операций"_s, OpenTarget::journal},
        {u"open the font manager"_s, OpenTarget::fontManager},
        {u"sync this folder"_s, OpenTarget::syncFolder},
        {u"annotate this photo"_s, OpenTarget::editImage},
        {u"переименуй файлы по дате"_s, std::nullopt},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(OpenTarget::detect(entry.command), entry.target) << entry.command.toStdString();
}

class OpenTargetResolutionTest : public test::TempFolderTest {
protected:
    // temp comes from the base class, so it is already constructed when the context is given its
    // home folder.
    OpenTargetResolutionTest() : context(fileURL(temp.folder(u"home"_s))) {}

    // The size map test calls this for its effect alone and drops the URL. Where a folder should
    // be known to the simulation and nowhere else, the tests build the path with temp / name
    // instead.
    QUrl file(const QString& relative) const { return fileURL(temp.file(relative)); }
    // Folder results are compared as whole URLs, so the directory flag has to be set here for them
    // to equal what resolve() returns.
    QUrl folder(const QString& relative) const { return withDirectoryFlag(fileURL(temp.folder(relative)), true); }
    // The default step carries just the tool, with no folder named in inside. Tests that name a
    // folder pass their own step.
    OpenTarget::Resolution resolve(OpenTarget target, const QList<QUrl>& targets, const Step& step = Step(Tool::openTool)) const
    {
        return target.resolve(targets, step, context, simulation);
    }

    Context context;
    Simulation simulation;
};

TEST_F(OpenTargetResolutionTest, FileComparisonsTakeExactlyTwoFilesAndKeepAllThatArePicked)
{
    // Three files are one too many, yet all three come back in urls beside the problem; the list
    // is not cut down to two. The count in the message is the size of that list.
    const QList<QUrl> three{file(u"a.png"_s), file(u"b.png"_s), file(u"c.png"_s)};
    OpenTarget::Resolution result = resolve(OpenTarget::visualDiff, three);
    EXPECT_EQ(result.urls, three);
    EXPECT_EQ(result.problem, u"It compares two files — 3 are picked."_s);

    result = resolve(OpenTarget::compareFiles, three.first(1));
    EXPECT_EQ(result.urls, three.first(1));
    EXPECT_EQ(result.problem, u"Select the two files to compare."_s);

    // A folder among them is no file.
    result = resolve(OpenTarget::visualDiff, {three[0], folder(u"Refs"_s), three[1]});
    // The folder is dropped before the files are counted: three entries leave two files, a.png and
    // b.png, which is exactly the number needed, so there is no problem.
    EXPECT_EQ(result.urls, three.first(2));
    EXPECT_EQ(result.note, u": “a.png” and “b.png”"_s);
    EXPECT_FALSE(result.problem);
}

TEST_F(OpenTargetResolutionTest, TheSizeMapOpensTheNamedTheOneSelectedOrTheOpenFolder)
{
    // The cases below build on each other: the open folder, the selection and the files made so
    // far stay in place until a line changes them.
    const QUrl open = folder(u"Work"_s);
    const QUrl first = folder(u"Work/One"_s);
    const QUrl second = folder(u"Work/Two"_s);
    simulation.here = open;

    // Two folders are selected, so neither is the one meant and the open folder is taken.
    context.selection = {first, second, file(u"Work/a.txt"_s)};
    OpenTarget::Resolution result = resolve(OpenTarget::sizeMap, {});
    EXPECT_EQ(result.folder, open);
    EXPECT_EQ(result.note, u" of “Work”"_s);
    EXPECT_TRUE(result.urls.isEmpty());

    // One folder and one file: the file does not count, so the folder is the single choice and
    // wins over the open one.
    context.selection = {first, file(u"Work/b.txt"_s)};
    EXPECT_EQ(resolve(OpenTarget::sizeMap, {}).folder, first);

    Step named(Tool::openTool);
    // One is still selected here, so getting Two shows that a named folder goes before the
    // selection. The name matches in spite of its lower case.
    named.inside = u"two"_s;
    result = resolve(OpenTarget::sizeMap, {}, named);
    EXPECT_EQ(result.folder, second);
    EXPECT_EQ(result.note, u" of “Two”"_s);

    // A name that matches nothing is a problem of its own. Neither the selected folder nor the
    // open one is used in its place, since that would map a folder the user did not ask for.
    named.inside = u"Refs"_s;
    result = resolve(OpenTarget::sizeMap, {}, named);
    EXPECT_FALSE(result.folder);
    EXPECT_EQ(result.problem, u"There's no folder “Refs” here."_s);
    // A file of that name is no folder either.
    file(u"Work/refs"_s);
    EXPECT_EQ(resolve(OpenTarget::sizeMap, {}, named).problem, u"There's no folder “Refs” here."_s);
    // A folder an earlier step creates there is.
    const QUrl planned = withDirectoryFlag(fileURL(temp / u"Work/Plans"_s), true);
    simulation.noteCreated(planned);
    named.inside = u"plans"_s;
    EXPECT_EQ(resolve(OpenTarget::sizeMap, {}, named).folder, planned);

    // Both have to go: with One still selected, the size map would open that instead of asking for
    // a folder.
    simulation.here.reset();
    context.selection.clear();
    result = resolve(OpenTarget::sizeMap, {});
    EXPECT_FALSE(result.folder);
    EXPECT_EQ(result.problem, u"Open a folder first."_s);
}

TEST_F(OpenTargetResolutionTest, PictureAndFrameToolsPickTheirFiles)
{
    const QUrl pdf = file(u"brief.pdf"_s);
    const QUrl a = file(u"a.jpg"_s);
    const QUrl b = file(u"b.jpg"_s);
    // The PDF is skipped, which makes a.jpg the first picture. The second picture, b.jpg, is what
    // brings the warning.
    OpenTarget::Resolution result = resolve(OpenTarget::editImage, {pdf, a, b});
    EXPECT_EQ(result.urls, QList<QUrl>{a});
    EXPECT_EQ(result.note, u" for “a.jpg”"_s);
    EXPECT_EQ(result.warning, u"Opens the first one — the editor takes one picture."_s);
    EXPECT_EQ(resolve(OpenTarget::editImage, {pdf}).problem, u"Select a picture to edit."_s);

    const QUrl take1 = file(u"take1.mov"_s);
    // The capital extension checks that a video is recognised whatever its case; otherwise this
    // file could pass for a frame.
    const QUrl take2 = file(u"take2.MOV"_s);
    EXPECT_EQ(resolve(OpenTarget::playSequence, {take1, take2}).problem,
              u"Select a frame of an EXR or DPX sequence."_s);
    // A PNG is accepted as a frame although the message speaks of EXR and DPX. It stands between
    // two videos, so the choice goes by type and not by position.
    const QUrl frame = file(u"shot_0001.png"_s);
    result = resolve(OpenTarget::playSequence, {take1, frame, take2});
    EXPECT_EQ(result.urls, QList<QUrl>{frame});
    EXPECT_EQ(result.note, u" from “shot_0001.png”"_s);

    // A camera raw file is a picture beyond the written formats.
    result = resolve(OpenTarget::slideshow, {pdf, file(u"raw.CR3"_s)});
    EXPECT_EQ(result.urls.size(), 1);
    EXPECT_EQ(result.note, u" of 1 picture"_s);
    EXPECT_EQ(resolve(OpenTarget::slideshow, {pdf, take1}).problem, u"There are no pictures to show."_s);
    EXPECT_EQ(resolve(OpenTarget::slideshow, {a, b}).note, u" of 2 pictures"_s);
}

TEST_F(OpenTargetResolutionTest, AFolderAnEarlierStepCreatesIsNoFileForHex)
{
    const QUrl planned = fileURL(temp / u"Renders"_s);
    // The simulation gets the URL with the directory flag while resolve() below gets it without,
    // so the two must be matched regardless of the flag.
    simulation.noteCreated(withDirectoryFlag(planned, true));
    const QUrl data = file(u"data.bin"_s);
    const QUrl other = file(u"other.bin"_s);

    // Three entries go in. The planned folder is left out, data.bin is the first file, and
    // other.bin remains as the reason for the warning.
    OpenTarget::Resolution result = resolve(OpenTarget::hex, {planned, data, other});
    EXPECT_EQ(result.urls, QList<QUrl>{data});
    EXPECT_EQ(result.note, u" for “data.bin”"_s);
    EXPECT_EQ(result.warning, u"Opens the first one."_s);
    EXPECT_EQ(resolve(OpenTarget::hex, {planned}).problem, u"Select a file."_s);

    // The tools that start from their own state take nothing.
    EXPECT_EQ(resolve(OpenTarget::journal, {data}), OpenTarget::Resolution{});
}

TEST(OpenTargetTest, TheForPhraseNamesOneFileOrCountsThem)
{
    // These paths are not created by the test: the phrase is made from the URLs alone.
    EXPECT_EQ(OpenTarget::forPhrase({fileURL(u"/tmp/photo.jpg"_s)}), u" for “photo.jpg”"_s);
    EXPECT_EQ(OpenTarget::forPhrase({fileURL(u"/tmp/a"_s), fileURL(u"/tmp/b"_s), fileURL(u"/tmp/c"_s)}),
              u" for 3 files"_s);
}

} // namespace
} // namespace tarnwick::Agent
