/*
 * Checks the previews of steps that change no files: select, show and ask. Most go through the
 * preview loop, which finds the targets from the step's source before the tool's own stage words
 * the summary. Ask steps end in a problem, and the tests follow that problem on to canRunPlan,
 * where it blocks the plan.
 */
#include "agent/preview/AskPreview.h"
#include "agent/preview/RunnablePlan.h"
#include "agent/preview/SelectionPreview.h"

#include "PreviewFixture.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::stepOf;
using SelectionPreviewTest = test::PreviewFixture;

TEST_F(SelectionPreviewTest, TheSummaryCountsTheTargetsTheSourceStageLeft)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.png"_s);
    file(u"home/Job/c.txt"_s);
    context.selection = {a};
    Preview preview = previewedOne(stepOf(Tool::select, Source::selection));
    EXPECT_EQ(preview.summary, u"Select 1 item (selected)"_s);
    EXPECT_EQ(preview.outputs, QList<QUrl>{a});

    // A match without any criteria takes everything in the open folder, hence the warning that
    // names the folder and the count.
    preview = previewedOne(stepOf(Tool::show, Source::match));
    EXPECT_EQ(preview.summary, u"Show 3 items"_s);
    EXPECT_EQ(preview.warning, u"All 3 items in “Job”."_s);

    // The patterns find a.jpg and b.png, and the excluded names then remove both; c.txt never
    // matched. A step left with no targets still gets a summary, with the source spelled out after
    // the count.
    const Step excluded = stepOf(Tool::select, Source::match, [](Step& s) {
        s.match.names = {u"*.jpg"_s, u"*.png"_s};
        s.match.excludeNames = {u"a.jpg"_s, u"b.png"_s};
    });
    preview = previewedOne(excluded);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.summary, u"Select 0 items"_s + excluded.sourcePhrase());
    // With an empty phrase the check above would pass without showing that the phrase is appended.
    EXPECT_FALSE(excluded.sourcePhrase().isEmpty());
    (void)b;
}

TEST_F(SelectionPreviewTest, SelectAndShowDifferOnlyInTheirFirstWord)
{
    file(u"home/Job/a.jpg"_s);
    file(u"home/Job/b.jpg"_s);
    const auto fill = [](Step& s) { s.match.names = {u"*.jpg"_s}; };
    Preview select = previewedOne(stepOf(Tool::select, Source::match, fill));
    Preview show = previewedOne(stepOf(Tool::show, Source::match, fill));
    ASSERT_TRUE(select.summary.startsWith(u"Select "_s));
    ASSERT_TRUE(show.summary.startsWith(u"Show "_s));
    // Cuts off “Select ” with its 7 characters and “Show ” with its 5, leaving the part that must
    // agree.
    EXPECT_EQ(select.summary.mid(7), show.summary.mid(5));
    // Evens out the two known differences, so that comparing the whole previews covers the
    // remaining fields.
    select.step.tool = Tool::show;
    select.summary = show.summary;
    EXPECT_EQ(select, show);
}

TEST_F(SelectionPreviewTest, AnAskStepOnlySaysTheCommandNeedsClarifying)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QList<Preview> previews = previewed({stepOf(Tool::ask, Source::none), stepOf(Tool::select, Source::match)});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].problem, u"The command needs clarifying."_s);
    EXPECT_TRUE(previews[0].targets.isEmpty());
    EXPECT_TRUE(previews[0].summary.isEmpty());
    EXPECT_FALSE(previews[0].destination);
    // The open folder is the same for the step after it.
    EXPECT_EQ(previews[1].targets, QList<QUrl>{a});
    // Its problem keeps a plan of it alone from running, and one where
    // another step acts.
    EXPECT_FALSE(canRunPlan({previews[0]}));
    EXPECT_FALSE(canRunPlan(previews));

    // It replaces a problem the step had.
    const Step ask = stepOf(Tool::ask, Source::none);
    PreviewRun run;
    // Calls the branch directly, since the problem has to be in the preview before the ask stage
    // sees it.
    Preview preview(ask);
    preview.problem = u"Nothing is selected."_s;
    branch(previewAsk, ask, preview, run);
    EXPECT_EQ(preview.problem, u"The command needs clarifying."_s);
}

} // namespace
} // namespace tarnwick::Agent
