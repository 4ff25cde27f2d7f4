/*
 * Checks how a run carries out a related step, whose files were already found by the preview. The
 * step lists the files that still exist in the pane, writes the preview's summary as its line,
 * sets the report's pairs and hands the files on. Tests see the first through the recording pane,
 * the handing on through the inputs recorded for a following trash or move step, and the rest in
 * the Report.
 */
#include "agent/run/StepRunFixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class RelatedStepsTest : public test::StepRunTest {
protected:
    // What was found goes in as the Preview's own inputs. The summary and pairs are free text and
    // data here, so a test can make them disagree with the disk.
    Preview related(std::optional<Relation> relation, QList<QUrl> found, const QString& summary,
                    QList<Relations::Pair> pairs = {}, Source source = Source::selection) const
    {
        Preview made = preview(Tool::related, std::move(found), source);
        made.step.relation = relation;
        made.summary = summary;
        made.pairs = std::move(pairs);
        return made;
    }

    using Call = tarnwick::test::RecordingPane::Call;
    // The title is recorded as the call's text, which is why it comes last here.
    static Call listing(const QString& title, const QList<QUrl>& urls) { return {u"showList"_s, urls, title}; }
};

TEST_F(RelatedStepsTest, EachRelationListsUnderItsOwnTitle)
{
    // A relation left unset and Relation::all share a title; the others have their own.
    const std::vector<std::pair<std::optional<Relation>, QString>> titles{
        {std::nullopt, u"Related files"_s},
        {Relation::all, u"Related files"_s},
        {Relation::exports, u"Exports"_s},
        {Relation::sources, u"Sources"_s},
        {Relation::missingExports, u"Sources without an export"_s},
        {Relation::missingSources, u"Exports without a source"_s},
        {Relation::duplicates, u"Duplicate copies"_s},
    };
    temp.file(u"cover.png"_s);
    for (const auto& [relation, title] : titles) {
        // The pane lives through all rounds. Without clearing it, the second round would find two
        // calls where one is expected.
        pane->calls.clear();
        run({related(relation, {url(u"cover.png"_s)}, u"Found 1 file"_s)});
        EXPECT_EQ(pane->calls, QList<Call>{listing(title, {url(u"cover.png"_s)})}) << title.toStdString();
    }
}

TEST_F(RelatedStepsTest, TheStepWritesTheReportAndHandsOnWhatWasFoundLessWhatIsGone)
{
    temp.file(u"cover.psd"_s);
    temp.file(u"cover.png"_s);
    temp.file(u"cover.jpg"_s);
    // Recording has to be set up before the run; receivedInputs then gets one list for each trash
    // step reached.
    recordInputsOf(Tool::trash);
    // cover.tif is named in the pairs and in the found files but is not created, so it is the one
    // that is gone.
    const QList<Relations::Pair> pairs{{url(u"cover.psd"_s), urls({u"cover.png"_s, u"cover.jpg"_s, u"cover.tif"_s})}};
    const Report report = run({
        related(Relation::exports, urls({u"cover.png"_s, u"cover.tif"_s, u"cover.jpg"_s}), u"3 exports of 1 source"_s,
                pairs),
        preview(Tool::trash, {}, Source::previous),
    });
    // cover.tif was deleted after the preview: the count of the line stays.
    const QList<QUrl> there = urls({u"cover.png"_s, u"cover.jpg"_s});
    EXPECT_EQ(pane->calls, QList<Call>{listing(u"Exports"_s, there)});
    EXPECT_EQ(report.result, there);
    EXPECT_EQ(report.lines, QStringList{u"3 exports of 1 source"_s});
    // The pairs come through unchanged, cover.tif included, while the list in the pane and the
    // result leave it out.
    EXPECT_EQ(report.pairs, pairs);
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{there});
}

TEST_F(RelatedStepsTest, NothingFoundShowsNothingYetSetsTheReport)
{
    temp.file(u"a.png"_s);
    recordInputsOf(Tool::trash);
    const Report report = run({
        preview(Tool::select, {url(u"a.png"_s)}),
        related(Relation::sources, {}, u"No sources found"_s),
        preview(Tool::trash, {url(u"a.png"_s)}, Source::previous),
    });
    EXPECT_EQ(pane->names(), QStringList{u"showFiles"_s}); // the select step's only
    // Finding nothing replaces the selection's result. Had a.png stayed, the trash step would have
    // been given a file that no one found.
    EXPECT_TRUE(report.result.isEmpty());
    EXPECT_EQ(report.lines.back(), u"No sources found"_s);
    // One empty list, not no list: the trash step was still reached, with nothing to work on.
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{}});
}

TEST_F(RelatedStepsTest, WithoutAPaneOrWithItsStateGoneNothingIsShownAndTheReportIsTheSame)
{
    temp.file(u"a.png"_s);
    const Preview step = related(Relation::all, {url(u"a.png"_s)}, u"1 related file"_s);
    // The run with a working pane is the measure for the two runs below, compared as whole
    // reports.
    const Report shown = run({step});
    pane->calls.clear();
    // First the pane exists but says it is detached; after that there is no pane at all. The step
    // has to cope with both.
    pane->attached = false;
    EXPECT_EQ(run({step}), shown);
    EXPECT_TRUE(pane->calls.isEmpty());
    pane = nullptr;
    EXPECT_EQ(run({step}), shown);
}

TEST_F(RelatedStepsTest, ALaterStepsPairsReplaceTheEarlierOnesAndBothLinesStay)
{
    temp.file(u"a.psd"_s);
    temp.file(u"a.png"_s);
    temp.file(u"b.ai"_s);
    temp.file(u"b.pdf"_s);
    const QList<Relations::Pair> first{{url(u"a.psd"_s), {url(u"a.png"_s)}}};
    const QList<Relations::Pair> second{{url(u"b.ai"_s), {url(u"b.pdf"_s)}}};
    const Report report = run({
        related(Relation::exports, {url(u"a.png"_s)}, u"1 export"_s, first),
        related(Relation::exports, {url(u"b.pdf"_s)}, u"1 export, again"_s, second),
    });
    EXPECT_EQ(report.lines, (QStringList{u"1 export"_s, u"1 export, again"_s}));
    // Lines add up over the steps, whereas pairs and result are those of the last step.
    EXPECT_EQ(report.pairs, second);
    EXPECT_EQ(report.result, QList<QUrl>{url(u"b.pdf"_s)});
}

TEST_F(RelatedStepsTest, DuplicatesHandOnOnlyTheExtraCopies)
{
    temp.file(u"shot.jpg"_s, "same");
    temp.file(u"shot copy.jpg"_s, "same");
    temp.file(u"Old/shot.jpg"_s, "same");
    recordInputsOf(Tool::trash);
    // shot.jpg, the copy to keep, is the key of the pair below and is left out of this list. Were
    // it handed on too, the trash step would receive every copy.
    const QList<QUrl> copies = urls({u"shot copy.jpg"_s, u"Old/shot.jpg"_s});
    run({
        related(Relation::duplicates, copies, u"2 extra copies"_s, {{url(u"shot.jpg"_s), copies}}),
        preview(Tool::trash, {}, Source::previous),
    });
    EXPECT_EQ(pane->calls, QList<Call>{listing(u"Duplicate copies"_s, copies)});
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{copies});
}

TEST_F(RelatedStepsTest, APreviousSourceKeepsWhatThePreviewFoundFromThoseFiles)
{
    // The preview found the exports of the selected source; the loop would
    // hand the step the source itself.
    temp.file(u"poster.psd"_s);
    temp.file(u"poster.png"_s);
    temp.file(u"poster-web.jpg"_s);
    recordInputsOf(Tool::move);
    const QList<QUrl> exports = urls({u"poster.png"_s, u"poster-web.jpg"_s});
    // The selection hands on poster.psd, but the related step keeps its two exports, and the move
    // step gets those.
    const Report report = run({
        preview(Tool::select, {url(u"poster.psd"_s)}),
        related(Relation::exports, exports, u"2 exports of 1 source"_s, {}, Source::previous),
        preview(Tool::move, {}, Source::previous),
    });
    // The select step shows its files in the pane first, so the listing is the last call and not
    // the sole one.
    EXPECT_EQ(pane->calls.back(), listing(u"Exports"_s, exports));
    EXPECT_EQ(report.result, exports);
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{exports});
}

} // namespace
} // namespace tarnwick::Agent
