/*
 * Feeds hand-built previews through Agent::run and checks what comes back: the report's lines,
 * journal, failures and result, and the calls that reached the pane. The fixture works in a
 * temporary folder, turns relative names into file URLs and shares one recording pane between the
 * runs of a test. Files must be on disk and the pane chosen before run() is called, because both
 * are read from there. Steps in one list can feed each other, so several tests depend on the order
 * of the previews.
 */
#include "agent/run/AgentRun.h"
#include "agent/run/NavigationSteps.h"
#include "agent/run/RecordingPane.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// A folder the run made that then reads as a file: it did not appear.
class VanishingFolder : public FileSystemFaults {
public:
    explicit VanishingFolder(QString path) : path_(std::move(path)) {}
    void adjust(const QString& path, EntryStatus& status) override
    {
        // Compares the whole path string and changes only the reported type; the folder on disk
        // stays as it is.
        if (path == path_)
            status.type = EntryStatus::Type::file;
    }

private:
    QString path_;
};

class NavigationStepsTest : public test::TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    // Lists full URLs for every name without looking at the disk: createIn(u"Work", {A, B}) asks
    // for Work/A and Work/B even when B is already there, so leaving out existing folders is up to
    // the run.
    Preview createIn(const QString& destination, const QStringList& names) const
    {
        Preview made{Step(Tool::createFolders)};
        made.step.source = Source::none;
        made.destination = url(destination);
        for (const QString& name : names)
            made.newFolders.append(url(destination + u'/' + name));
        return made;
    }

    // Unlike createIn, this passes bare names and no destination. The parents have to come from
    // the targets or, with Source::previous, from the step before.
    Preview inside(Source source, const QStringList& names, QList<QUrl> targets = {}) const
    {
        Preview made{Step(Tool::createFolders)};
        made.step.source = source;
        made.step.folders = names;
        made.targets = std::move(targets);
        return made;
    }

    Preview of(Tool tool, QList<QUrl> targets) const
    {
        Preview made{Step(tool)};
        made.step.source = Source::selection;
        made.targets = std::move(targets);
        return made;
    }

    // Passes the pane as it is at the time of the call, so a test that wants no pane must clear
    // the member first. Later runs in the same test see the folders earlier ones made.
    Report run(QList<Preview> previews)
    {
        return test::runTask(
            Agent::run(std::move(previews), pane, Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr));
    }

    // Shared with the run, so the recorded calls can still be read once it has finished.
    std::shared_ptr<test::RecordingPane> pane = std::make_shared<test::RecordingPane>();
};

TEST_F(NavigationStepsTest, NamesThatExistAreNeitherMadeNorJournalled)
{
    // B exists beforehand, so of the three names only A and C count as created.
    temp.folder(u"Work/B"_s);
    const Report report = run({createIn(u"Work"_s, {u"A"_s, u"B"_s, u"C"_s})});
    EXPECT_EQ(report.lines, QStringList{u"Created 2 folders"_s});
    EXPECT_EQ(report.journal, createdFolderEntries({url(u"Work/A"_s), url(u"Work/C"_s)}));
    EXPECT_TRUE(report.failures.isEmpty());
    // A is now left over from the first run and B from the setup: nothing remains to make, yet the
    // step still writes its line with a count of 0.
    EXPECT_EQ(run({createIn(u"Work"_s, {u"A"_s, u"B"_s})}).lines, QStringList{u"Created 0 folders"_s});
}

TEST_F(NavigationStepsTest, AMissingDestinationIsJournalledFirst)
{
    const Report report = run({createIn(u"New/Place"_s, {u"Raw"_s})});
    // The parent has to come before its child in the journal. It is journalled but not counted:
    // the line names Raw alone.
    EXPECT_EQ(report.journal, (Journal{Entry::createdFolder(url(u"New/Place"_s)),
                                       Entry::createdFolder(url(u"New/Place/Raw"_s))}));
    EXPECT_EQ(report.lines, QStringList{u"Created “Raw”"_s});
}

TEST_F(NavigationStepsTest, AFolderThatDidNotAppearIsNotCountedAndSaysSo)
{
    temp.folder(u"Work"_s);
    // Never passed to run(); it only has to stay alive while the run reads the folder's status.
    const VanishingFolder faults(temp / u"Work/B"_s);
    const Report report = run({createIn(u"Work"_s, {u"A"_s, u"B"_s})});
    EXPECT_EQ(report.lines, QStringList{u"Created “A”"_s});
    EXPECT_EQ(report.failures, QStringList{u"Some folders didn't appear in “Work”."_s});
    // Two entries although the line names one folder: a folder that fails the check afterwards
    // drops out of the count, not out of the journal.
    EXPECT_EQ(report.journal.size(), 2);
}

TEST_F(NavigationStepsTest, AFailedCreationJournalsNothingAndTheRunGoesOn)
{
    temp.file(u"notes.txt"_s);
    temp.file(u"a.png"_s);
    // A plain file stands where the parent folder should be, so creation must fail; the select
    // step after it shows that the run carries on.
    const Report report = run({createIn(u"notes.txt/Sub"_s, {u"A"_s}), of(Tool::select, {url(u"a.png"_s)})});
    ASSERT_EQ(report.failures.size(), 1);
    // Only the start of the message is fixed; the reason after the colon is left open.
    EXPECT_TRUE(report.failures[0].startsWith(u"Couldn't create folders in “Sub”: "_s)) << report.failures[0].toStdString();
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_EQ(report.lines, QStringList{u"Selected 1 item"_s});
}

TEST_F(NavigationStepsTest, FoldersInsideTheFoldersTheStepBeforeMade)
{
    temp.folder(u"Work"_s);
    temp.file(u"a.png"_s);
    // The second step makes 2 names in each of 2 folders, so 4. The third makes 1 name in each of
    // A and B, so 2: it still works in the first step's folders, not in the four just made. The
    // a.png target must be ignored when the source is the previous step.
    const Report report = run({
        createIn(u"Work"_s, {u"A"_s, u"B"_s}),
        inside(Source::previous, {u"X"_s, u"Y"_s}, {url(u"a.png"_s)}),
        inside(Source::previous, {u"Z"_s}, {url(u"a.png"_s)}),
    });
    EXPECT_EQ(report.lines, (QStringList{u"Created 2 folders"_s, u"Created 4 folders inside 2 folders"_s,
                                         u"Created 2 folders inside 2 folders"_s}));
    for (const QString& made : {u"Work/A/X"_s, u"Work/B/Y"_s, u"Work/A/Z"_s, u"Work/B/Z"_s})
        EXPECT_TRUE(QFileInfo(temp / made).isDir()) << made.toStdString();
    // A selection holding only a file offers no folder to work in, which gives a count of zero and
    // no failure.
    EXPECT_EQ(run({inside(Source::selection, {u"X"_s}, {url(u"a.png"_s)})}).lines,
              QStringList{u"Created 0 folders inside 0 folders"_s});
}

TEST_F(NavigationStepsTest, SelectAcrossFoldersAndShowUnderTheMatchSummary)
{
    temp.file(u"One/a.png"_s);
    temp.file(u"Two/b.mov"_s);
    const QList<QUrl> both{url(u"One/a.png"_s), url(u"Two/b.mov"_s)};
    Preview show = of(Tool::show, both);
    show.step.match.kinds = {Kind::image, Kind::video};
    show.step.match.description = u"sunset"_s;
    // Three names go in but the expected title ends in “a, b”, so the third is dropped.
    show.step.match.names = {u"a"_s, u"b"_s, u"c"_s};
    const Report report = run({of(Tool::select, both), show});
    EXPECT_EQ(report.lines, (QStringList{u"Selected 2 items"_s, u"Showing 2 items"_s}));
    ASSERT_EQ(pane->calls.size(), 2);
    EXPECT_EQ(pane->calls[0], (test::RecordingPane::Call{u"showFiles"_s, both, {}}));
    EXPECT_EQ(pane->calls[1], (test::RecordingPane::Call{u"showList"_s, both, u"image, video · sunset · a, b"_s}));
    EXPECT_EQ(report.result, both);
}

TEST_F(NavigationStepsTest, MatchSummaries)
{
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*fill)(Match&);
        QString title;
    } table[] = {
        {"nothing", [](Match&) {}, u"Found: 7"_s},
        {"files alone", [](Match& m) { m.kinds = {Kind::file}; }, u"Files"_s},
        {"design kinds", [](Match& m) { m.kinds = {Kind::psd, Kind::pdf}; }, u"PSD, PDF"_s},
        {"colours and size", [](Match& m) { m.colors = {u"red"_s, u"blue"_s}; m.sizeMin = 10'000'000; },
         u"red and blue · over 10 MB"_s},
    };
    for (const auto& row : table) {
        // A fresh step for each row keeps one row's criteria out of the next. The count of 7 shows
        // up only in the row whose match is empty; 10'000'000 bytes reads as 10 MB, in decimal
        // units.
        Step step(Tool::show);
        row.fill(step.match);
        EXPECT_EQ(matchSummary(step, 7), row.title) << row.what;
    }
}

TEST_F(NavigationStepsTest, OpenWithoutAPaneStillWritesItsLine)
{
    temp.folder(u"Documents"_s);
    pane = nullptr;
    Preview open{Step(Tool::open)};
    open.destination = url(u"Documents"_s);
    // Has no destination and must add no line, so two steps give one.
    Preview nowhere{Step(Tool::open)};
    EXPECT_EQ(run({open, nowhere}).lines, QStringList{u"Opened “Documents”"_s});
}

TEST_F(NavigationStepsTest, OpenToolCompareAndAsk)
{
    temp.file(u"a.png"_s);
    temp.file(u"b.png"_s);
    const QList<QUrl> two{url(u"a.png"_s), url(u"b.png"_s)};
    const auto tool = [&](const QString& name, QList<QUrl> targets) {
        Preview made = of(Tool::openTool, std::move(targets));
        made.step.options.format = name;
        return made;
    };
    Preview compare = of(Tool::compare, two);
    compare.summary = u"2 items differ from “Backup”"_s;
    // Six steps give three lines. Visual_Diff and visualdiff show that a tool's name must match
    // exactly, in case and underscore; they and the ask step leave no line, pane call or failure.
    const Report report = run({tool(u"visual_diff"_s, two), tool(u"font_manager"_s, {}),
                               tool(u"Visual_Diff"_s, two), tool(u"visualdiff"_s, two), compare,
                               of(Tool::ask, two)});
    EXPECT_EQ(report.lines, (QStringList{u"Opened Visual Diff with 2 files"_s, u"Opened Font Manager"_s,
                                         u"2 items differ from “Backup”"_s}));
    ASSERT_EQ(pane->calls.size(), 3);
    EXPECT_EQ(pane->calls[0], (test::RecordingPane::Call{u"openTool"_s, two, u"visual_diff"_s}));
    EXPECT_EQ(pane->calls[1], (test::RecordingPane::Call{u"openTool"_s, {}, u"font_manager"_s}));
    // The compare preview sets no destination, and the title then speaks of “the other pane”. The
    // report line is the preview's summary word for word.
    EXPECT_EQ(pane->calls[2], (test::RecordingPane::Call{u"showList"_s, two, u"Differs from “the other pane”"_s}));
    EXPECT_EQ(report.result, two);
    EXPECT_TRUE(report.failures.isEmpty());
}

TEST_F(NavigationStepsTest, CompareWithoutAPaneHandsTheComparedFilesOn)
{
    temp.file(u"a.png"_s);
    pane = nullptr;
    Preview compare = of(Tool::compare, {url(u"a.png"_s)});
    compare.summary = u"1 item differs"_s;
    // Carries no targets of its own, so the one selected item can only have come from the compare
    // step.
    Preview select{Step(Tool::select)};
    select.step.source = Source::previous;
    const Report report = run({compare, select});
    EXPECT_EQ(report.lines, (QStringList{u"1 item differs"_s, u"Selected 1 item"_s}));
    EXPECT_EQ(report.result, QList<QUrl>{url(u"a.png"_s)});
}

} // namespace
} // namespace tarnwick::Agent
