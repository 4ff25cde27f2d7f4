/*
 * Runs the related-files preview over real files in a temporary home and checks what it finds, how
 * it pairs the finds, what it tells the user and what it hands to the next step. A test builds a
 * step with relatedStep() and passes the subjects as already resolved targets; for Source::match
 * it passes none, and the subjects come from the match, the selection or the open folder. Targets
 * hold the files found, while pairs keep the detail per subject or source, including empty results
 * in some relations. The likeness service is set just by the tests that need it, and its calls are
 * noted in `asked`.
 */
#include "agent/preview/PlanPreview.h"
#include "agent/preview/RelatedPreview.h"
#include "agent/preview/RelationServices.h"
#include "files/relations/RelationTables.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Relations::Pair;

class RelatedPreviewTest : public test::ToolStageTest {
protected:
    // A missing relation is passed on as such, so that the preview's own fallback can be tested.
    static Step relatedStep(Source source, std::optional<Relation> relation)
    {
        Step step = test::stepOf(Tool::related, source);
        step.relation = relation;
        return step;
    }

    // A likeness service that scores by candidate and notes what it was asked.
    void looksFrom(const QHash<QUrl, float>& scores)
    {
        // `scores` is copied into the closure because the table passed in may be a temporary. A
        // candidate outside the table gets no score at all, which differs from a score of 0.
        context.tools.looks = [this, scores](QUrl, QUrl candidate) -> QCoro::Task<std::optional<float>> {
            asked.append(candidate);
            co_return scores.contains(candidate) ? std::optional<float>(scores.value(candidate)) : std::nullopt;
        };
    }

    // The URLs the likeness service was asked about, in call order: candidates when looksFrom()
    // set it, sources in the walk-order test.
    QList<QUrl> asked;
};

TEST_F(RelatedPreviewTest, WithoutARelationNamesAreRelated)
{
    const QUrl poster = file(u"home/Job/poster.psd"_s, "p");
    const QUrl png = file(u"home/Job/poster.png"_s, "p");
    file(u"home/Job/other.png"_s, "o");
    // other.png lies in the same folder but shares no name with the poster, so it must stay out of
    // both targets and pairs.
    const auto [preview, handed] = previewed(previewRelated, relatedStep(Source::selection, std::nullopt), {poster});
    EXPECT_EQ(preview.targets, QList<QUrl>{png});
    EXPECT_EQ(preview.pairs, (QList<Pair>{{poster, {png}}}));
    EXPECT_EQ(preview.summary, u"Find files related to 1 item: 1 found"_s);
    EXPECT_EQ(handed.outputs, QList<QUrl>{png});
    EXPECT_FALSE(handed.afterCheck);
}

TEST_F(RelatedPreviewTest, ExportsAreFoundThroughTheSubfolder)
{
    // The three stems are "KV_final", "KV_v02" and "KV". They belong together although their
    // endings differ, and the last is found a folder deeper than the source.
    const QUrl psd = file(u"home/Job/KV_final.psd"_s, "layers");
    const QUrl jpg = file(u"home/Job/KV_v02.jpg"_s, "pixels");
    const QUrl png = file(u"home/Job/Sub/KV.png"_s, "pixels");
    const auto [preview, handed] = previewed(previewRelated, relatedStep(Source::selection, Relation::exports), {psd});
    // The order of the finds is not part of this check, so a sorted copy is compared. The pair's
    // exports must still equal the unsorted targets, order included.
    QList<QUrl> found = preview.targets;
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (QList<QUrl>{jpg, png}));
    ASSERT_EQ(preview.pairs.size(), 1);
    EXPECT_EQ(preview.pairs[0].source, psd);
    EXPECT_EQ(preview.pairs[0].exports, preview.targets);
    EXPECT_EQ(preview.summary, u"Find exports of 1 source: 2 found"_s);
    EXPECT_FALSE(preview.warning);
}

TEST_F(RelatedPreviewTest, ExportsOfNoSourceWarn)
{
    const QUrl png = file(u"home/Job/KV.png"_s, "pixels");
    // This source lies beside the picture but is not a subject. The preview must warn about the
    // subjects it was given and not go looking for a source to use in their place.
    file(u"home/Job/KV.psd"_s, "layers");
    for (const Relation relation : {Relation::exports, Relation::missingExports}) {
        const auto [preview, handed] = previewed(previewRelated, relatedStep(Source::selection, relation), {png});
        EXPECT_EQ(preview.warning, u"None of these is a source file (PSD, AI, InDesign, After Effects…)."_s);
        EXPECT_TRUE(preview.targets.isEmpty());
        EXPECT_TRUE(preview.pairs.isEmpty());
    }
}

TEST_F(RelatedPreviewTest, MissingExportsAreTheSourcesNoExportBelongsTo)
{
    const QUrl a = file(u"home/Job/a poster.psd"_s, "a");
    const QUrl b = file(u"home/Job/b leaflet.psd"_s, "b");
    const QUrl c = file(u"home/Job/c card.psd"_s, "c");
    const QUrl aPng = file(u"home/Job/a poster.png"_s, "a");
    const auto [preview, handed] =
        previewed(previewRelated, relatedStep(Source::selection, Relation::missingExports), {a, b, c});
    // The pairs keep all three sources, even those with an empty export list, and that gives the
    // "of 3" in the summary. Targets and outputs take just the two whose list is empty.
    EXPECT_EQ(preview.targets, (QList<QUrl>{b, c}));
    EXPECT_EQ(preview.pairs, (QList<Pair>{{a, {aPng}}, {b, {}}, {c, {}}}));
    EXPECT_EQ(preview.summary, u"Sources without an export: 2 of 3"_s);
    EXPECT_EQ(handed.outputs, (QList<QUrl>{b, c}));
}

TEST_F(RelatedPreviewTest, MissingSourcesNeverCompareThePictures)
{
    const QUrl poster = file(u"home/Job/poster.png"_s, "p");
    const QUrl lone = file(u"home/Job/lone.png"_s, "l");
    const QUrl psd = file(u"home/Job/poster.psd"_s, "p");
    file(u"home/Job/other.psd"_s, "o");
    // A full score for lone.png would tie it to a source if the service were asked. It must still
    // be reported as lacking one, which shows that names alone decide here.
    looksFrom({{lone, 1.0f}});
    const auto [preview, handed] =
        previewed(previewRelated, relatedStep(Source::selection, Relation::missingSources), {poster, lone, psd});
    // poster.png drops out because poster.psd matches it by name. The selected poster.psd drops
    // out too, as it is a source and not an export.
    EXPECT_EQ(preview.targets, QList<QUrl>{lone});
    EXPECT_TRUE(preview.pairs.isEmpty());
    EXPECT_EQ(preview.summary, u"Exports without a source: 1"_s);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(RelatedPreviewTest, SourcesStopAtTheFirstLikeSourceInWalkOrder)
{
    // The photo shares no name with the three sources, so a match can come from likeness alone.
    const QUrl photo = file(u"home/Job/photo.png"_s, "p");
    file(u"home/Job/alpha.psd"_s, "a");
    file(u"home/Job/beta.psd"_s, "b");
    file(u"home/Job/gamma.psd"_s, "c");
    QList<QUrl> walk;
    // The expected order is taken from the same walk over the simulated files and not from the
    // names, since a directory listing need not be alphabetical.
    const QList<QUrl> candidates = filesUnder(run.simulation, context.current).value();
    for (const QUrl& candidate : candidates) {
        if (Relations::isSource(candidate))
            walk.append(candidate);
    }
    ASSERT_EQ(walk.size(), 3);
    // Scores by the source asked about: only the second and third look alike.
    context.tools.looks = [this, walk](QUrl source, QUrl) -> QCoro::Task<std::optional<float>> {
        asked.append(source);
        // 0.5 is too low to count and 0.95 is enough. The third source would score 0.95 as well,
        // so its absence from `asked` shows that the search ended at the second.
        co_return source == walk[0] ? 0.5f : 0.95f;
    };
    const auto [preview, handed] = previewed(previewRelated, relatedStep(Source::selection, Relation::sources), {photo});
    EXPECT_EQ(preview.targets, QList<QUrl>{walk[1]});
    // The pair is led by the source found, with the photo as its export, although the photo was
    // the subject.
    EXPECT_EQ(preview.pairs, (QList<Pair>{{walk[1], {photo}}}));
    EXPECT_EQ(asked, (QList<QUrl>{walk[0], walk[1]}));
    EXPECT_EQ(preview.summary, u"Find sources of 1 file: 1 found"_s);
}

TEST_F(RelatedPreviewTest, AllFindsEachRelatedFileOnceAndNoSubject)
{
    const QUrl a = file(u"home/Job/alpha.psd"_s, "a");
    const QUrl b = file(u"home/Job/beta.psd"_s, "b");
    // Two sources with unlike names have no relatives, but each keeps a pair with an empty list,
    // so the pairs still show every subject.
    auto [lonely, lonelyHanded] = previewed(previewRelated, relatedStep(Source::selection, Relation::all), {a, b});
    EXPECT_EQ(lonely.pairs, (QList<Pair>{{a, {}}, {b, {}}}));
    EXPECT_EQ(lonely.summary, u"Find files related to 2 items: 0 found"_s);

    const QUrl poster = file(u"home/Job/summer poster.psd"_s, "p");
    const QUrl posterV2 = file(u"home/Job/summer poster v2.psd"_s, "q");
    const QUrl png = file(u"home/Job/summer poster.png"_s, "r");
    const auto [preview, handed] =
        previewed(previewRelated, relatedStep(Source::selection, Relation::all), {poster, posterV2});
    // Both subjects are related to the picture, yet it is listed once. The second version is
    // related to the first too, but as a subject it stays out of the targets and shows up just in
    // the first one's pair.
    EXPECT_EQ(preview.targets, QList<QUrl>{png});
    ASSERT_EQ(preview.pairs.size(), 2);
    EXPECT_TRUE(preview.pairs[0].exports.contains(posterV2));
    EXPECT_EQ(preview.summary, u"Find files related to 2 items: 1 found"_s);
}

TEST_F(RelatedPreviewTest, DuplicatesHandOnOnlyTheExtraCopies)
{
    const QUrl a = file(u"home/Job/a.jpg"_s, "same pixels");
    const QUrl copy = file(u"home/Job/a copy.jpg"_s, "same pixels");
    const QUrl empty1 = file(u"home/Job/e1.txt"_s, "");
    const QUrl empty2 = file(u"home/Job/e2.txt"_s, "");
    // The copy is selected first, yet a.jpg leads the group, so the order of selection does not
    // decide which file counts as the original. The two empty files have equal content but form no
    // group.
    const auto [preview, handed] =
        previewed(previewRelated, relatedStep(Source::selection, Relation::duplicates), {copy, a, empty1, empty2});
    EXPECT_EQ(preview.targets, QList<QUrl>{copy});
    EXPECT_EQ(preview.pairs, (QList<Pair>{{a, {copy}}}));
    EXPECT_EQ(preview.summary, u"Duplicates: 1 extra copy in 1 group — the originals stay"_s);

    // In a plan, the trash step after it receives only the copy.
    context.selection = {copy, a};
    // This part calls previewPlan() directly, so it takes its own picture of the tree to show that
    // even a planned trash step leaves the disk alone.
    const QStringList before = test::tree(temp.path());
    const QList<Preview> previews = test::runTask(previewPlan(
        {relatedStep(Source::selection, Relation::duplicates), test::stepOf(Tool::trash, Source::previous)}, context));
    EXPECT_EQ(test::tree(temp.path()), before);
    ASSERT_EQ(previews.size(), 2);
    // If the originals were handed on as well, the trash step would take a.jpg and no copy would
    // remain.
    EXPECT_EQ(previews[1].targets, QList<QUrl>{copy});
}

TEST_F(RelatedPreviewTest, EmptyFilesAreNeverDuplicates)
{
    const QUrl e1 = file(u"home/Job/e1.txt"_s, "");
    const QUrl e2 = file(u"home/Job/e2.txt"_s, "");
    // With nothing but empty files the result is zero groups and not an error, and the summary
    // still gives both counts.
    const auto [preview, handed] =
        previewed(previewRelated, relatedStep(Source::selection, Relation::duplicates), {e1, e2});
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.summary, u"Duplicates: 0 extra copies in 0 groups — the originals stay"_s);
}

TEST_F(RelatedPreviewTest, AKindsOnlyMatchTakesTheSelectionForExportsAlone)
{
    const QUrl a = file(u"home/Job/alpha.psd"_s, "a");
    const QUrl b = file(u"home/Job/beta.psd"_s, "b");
    file(u"home/Job/gamma.psd"_s, "c");
    Step step = relatedStep(Source::match, Relation::exports);
    // The match names a kind and no words. With two files selected, the exports relation takes
    // those two as its subjects and leaves gamma.psd out.
    step.match.kinds = {Kind::psd};
    context.selection = {a, b};
    auto [selected, selectedHanded] = previewed(previewRelated, step, {});
    EXPECT_EQ(leadURLs(selected.pairs), (QList<QUrl>{a, b}));
    EXPECT_EQ(selected.summary, u"Find exports of 2 sources: 0 found"_s);

    // The same match and selection now cover all three sources in the folder, because a search for
    // missing exports does not narrow itself to the selection.
    step.relation = Relation::missingExports;
    auto [missing, missingHanded] = previewed(previewRelated, step, {});
    EXPECT_EQ(missing.pairs.size(), 3);
    EXPECT_EQ(missing.summary, u"Sources without an export: 3 of 3"_s);

    step.relation = Relation::exports;
    // With no selection to take, the exports relation falls back to every match in the folder,
    // gamma.psd included.
    context.selection.clear();
    auto [unselected, unselectedHanded] = previewed(previewRelated, step, {});
    EXPECT_EQ(unselected.pairs.size(), 3);
}

TEST_F(RelatedPreviewTest, WordsInsideDocumentsWithoutAnIndexLeaveNoSubjects)
{
    file(u"home/Job/invoice.pdf"_s, "words");
    file(u"home/Job/invoice.png"_s, "words");
    Step step = relatedStep(Source::match, Relation::all);
    step.match.text = u"kelmar"_s;
    // The selected file must not stand in for the failed search. The words cannot be looked up, so
    // the preview reports the problem and counts 0 items.
    context.selection = {url(u"home/Job/invoice.pdf"_s)};
    const auto [preview, handed] = previewed(previewRelated, step, {});
    EXPECT_EQ(preview.problem, u"Searching inside documents isn't available here."_s);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.summary, u"Find files related to 0 items: 0 found"_s);
}

TEST_F(RelatedPreviewTest, AnEmptyMatchFindsDuplicatesInSubfolders)
{
    const QUrl a = file(u"home/Job/a.jpg"_s, "same pixels");
    const QUrl copy = file(u"home/Job/Sub/Deeper/a.jpg"_s, "same pixels");
    // A match with neither kinds nor words covers every file below the open folder, here down to
    // two levels. The file nearer the top leads the pair, although both have the same name.
    const auto [preview, handed] = previewed(previewRelated, relatedStep(Source::match, Relation::duplicates), {});
    EXPECT_EQ(preview.pairs, (QList<Pair>{{a, {copy}}}));
    EXPECT_EQ(preview.targets, QList<QUrl>{copy});
}

TEST_F(RelatedPreviewTest, ASelectedFolderIsNoSubject)
{
    // The folder is named "poster" like the two files, so a comparison by name alone would relate
    // it. It is dropped before counting, which is why the summary says 1 item for two selected.
    const QUrl shots = folder(u"home/Job/poster"_s);
    const QUrl poster = file(u"home/Job/poster.psd"_s, "p");
    const QUrl png = file(u"home/Job/poster.png"_s, "q");
    const auto [preview, handed] = previewed(previewRelated, relatedStep(Source::selection, Relation::all), {shots, poster});
    EXPECT_EQ(preview.pairs, (QList<Pair>{{poster, {png}}}));
    EXPECT_EQ(preview.summary, u"Find files related to 1 item: 1 found"_s);
}

} // namespace
} // namespace tarnwick::Agent
