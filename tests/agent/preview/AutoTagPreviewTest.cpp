/*
 * Checks the preview that proposes tags for pictures by asking a vision model about each one. The
 * model is replaced by a table of answers by file name, which also records the requests, so a test
 * can compare what was asked with what was proposed, skipped and handed on. Most tests stage the
 * single step; the last runs a plan of two steps, where links are dropped after the tags have been
 * proposed. The table has to be installed with answering before the step is staged, since a
 * context without it stands for a missing model.
 */
#include "agent/preview/AutoTagPreview.h"
#include "MetadataStageFixture.h"

#include <QHash>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Compared letter for letter with the problem the preview reports, so a change of wording there
// has to be made here too.
const QString kNoSeer = u"Looking at pictures needs Qwen3-VL in Ollama — Settings ▸ AI Agent."_s;

// A coroutine of its own instead of a coroutine lambda: a parameter taken by value lives in the
// coroutine's frame, while a lambda's captures stay in the lambda object and may be gone when the
// coroutine resumes.
QCoro::Task<std::optional<VisionDescription>> answerOf(std::optional<VisionDescription> answer)
{
    co_return answer;
}

// The seer as a table of answers by file name; a name not in it gets none.
// Every request is recorded with the languages it came with.
class AutoTagPreviewTest : public test::MetadataStageTest {
protected:
    // Two languages in a fixed order, so that askedFiles can tell the passed list from an empty or
    // rearranged one.
    AutoTagPreviewTest() { context.languages = {u"cs"_s, u"ru"_s}; }

    void answering(QHash<QString, QStringList> table)
    {
        // The table is moved into the function, but asked is a shared pointer, so the function and
        // the fixture keep writing to and reading from one list even if the function is copied.
        context.tools.seer = [table = std::move(table), asked = asked](QUrl file, VisionLM::Languages languages) {
            // Recorded before the lookup, so a request that gets no answer is seen as well.
            asked->append({file, languages});
            std::optional<VisionDescription> answer;
            // A name missing from the table gives no answer at all; a name with an empty list
            // gives an answer without tags. The preview has to skip both.
            if (table.contains(file.fileName()))
                answer = VisionDescription{u"name"_s, u"a picture"_s, table.value(file.fileName())};
            return answerOf(std::move(answer));
        };
    }

    // Also checks on the way that each request carried the context's languages, so every test that
    // calls this covers them.
    QList<QUrl> askedFiles() const
    {
        QList<QUrl> files;
        for (const auto& [requested, languages] : *asked) {
            EXPECT_EQ(languages, context.languages);
            files.append(requested);
        }
        return files;
    }

    static Step autoTagStep(Source source) { return test::stepOf(Tool::autoTag, source); }

    std::shared_ptr<QList<std::pair<QUrl, VisionLM::Languages>>> asked =
        std::make_shared<QList<std::pair<QUrl, VisionLM::Languages>>>();
};

TEST_F(AutoTagPreviewTest, PicturesAreAskedInOrderAndOnlyTaggedOnesStay)
{
    QList<QUrl> items;
    QList<QUrl> pictures;
    QHash<QString, QStringList> table;
    // Twelve items: 3 and 8 are text files, which leaves ten pictures, and the pictures 5 and 10
    // get no entry in the table, which leaves eight to tag.
    for (int index = 0; index < 12; ++index) {
        const bool text = index == 3 || index == 8;
        const QString name = (text ? u"notes %1.txt"_s : u"photo %1.jpg"_s).arg(index);
        items.append(file(u"home/Job/"_s + name));
        if (text)
            continue;
        pictures.append(items.last());
        if (index != 5 && index != 10)
            table.insert(name, {u"beach"_s, QString::number(index)});
    }
    answering(table);
    const auto [preview, handed] = staged(previewAutoTag, autoTagStep(Source::selection), items);

    EXPECT_EQ(askedFiles(), pictures);
    // One line for each picture, answered or not. The count leaves out the text files, so photo 11
    // is reported as 10 of 10.
    ASSERT_EQ(progressLines.size(), 10);
    EXPECT_EQ(progressLines.first(), u"Looking at 1 of 10: photo 0.jpg"_s);
    EXPECT_EQ(progressLines.last(), u"Looking at 10 of 10: photo 11.jpg"_s);
    // Files that are no pictures come first, then the pictures without an answer, so this is not
    // the order of the selection.
    EXPECT_EQ(preview.skipped,
              (QStringList{u"notes 3.txt"_s, u"notes 8.txt"_s, u"photo 5.jpg"_s, u"photo 10.jpg"_s}));
    QList<QUrl> tagged = pictures;
    // The positions are those among the ten pictures, where the text files are missing: photo 10
    // is at 8 and photo 5 at 4. The higher one goes first, because removing it does not shift the
    // lower.
    tagged.removeAt(8); // photo 10
    tagged.removeAt(4); // photo 5
    ASSERT_EQ(preview.autoTags.size(), 8);
    for (qsizetype index = 0; index < tagged.size(); ++index) {
        EXPECT_EQ(preview.autoTags[index].url, tagged[index]);
        EXPECT_EQ(preview.autoTags[index].tags, table.value(tagged[index].fileName()));
    }
    // The targets shrink to the tagged pictures, and the same list is handed on as the outputs.
    EXPECT_EQ(preview.targets, tagged);
    EXPECT_EQ(preview.summary, u"Tag 8 items by what they show (selected)"_s);
    EXPECT_FALSE(preview.warning);
    EXPECT_FALSE(preview.problem);
    EXPECT_EQ(handed.outputs, tagged);
    EXPECT_FALSE(handed.afterCheck);
}

// Only the first 200 pictures are looked at; the rest leave no trace but
// the warning.
TEST_F(AutoTagPreviewTest, AStepLooksAtTwoHundredPicturesAtMost)
{
    QList<QUrl> pictures;
    QHash<QString, QStringList> table;
    for (int index = 0; index < 250; ++index) {
        // Padded to three digits, from IMG_000 to IMG_249, so the last picture within the limit is
        // IMG_199.
        const QString name = u"IMG_%1.png"_s.arg(index, 3, 10, QChar(u'0'));
        pictures.append(file(u"home/Job/"_s + name));
        table.insert(name, {u"sky"_s});
    }
    answering(table);
    // 201 is the first count over the limit and 200 the last within it; only the counts above 200
    // bring the warning.
    for (const qsizetype count : {250, 201, 200}) {
        // Both records outlast a pass of the loop. Without clearing them the second pass would
        // count 400 requests and lines.
        asked->clear();
        progressLines.clear();
        const auto [preview, handed] = staged(previewAutoTag, autoTagStep(Source::previous), pictures.mid(0, count));
        const QList<QUrl> first = pictures.mid(0, 200);
        EXPECT_EQ(askedFiles(), first) << count;
        ASSERT_EQ(progressLines.size(), 200);
        EXPECT_EQ(progressLines.last(), u"Looking at 200 of 200: IMG_199.png"_s);
        EXPECT_EQ(preview.targets, first);
        EXPECT_EQ(preview.autoTags.size(), 200);
        // The pictures over the limit are not listed as skipped.
        EXPECT_TRUE(preview.skipped.isEmpty()) << count;
        // The words "(selected)" are missing because this step takes its files from the previous
        // one and not from the selection.
        EXPECT_EQ(preview.summary, u"Tag 200 items by what they show"_s);
        if (count > 200)
            EXPECT_EQ(preview.warning, u"Only the first 200 are tagged in one go."_s) << count;
        else
            EXPECT_FALSE(preview.warning);
    }
}

TEST_F(AutoTagPreviewTest, AnAnswerGivesAtMostFourTagsAndOneWithoutTagsNone)
{
    const QUrl many = file(u"home/Job/many.heic"_s);
    const QUrl none = file(u"home/Job/none.heic"_s);
    // More tags than are kept. The first four stay in the order of the answer: a, b, c, d.
    const QStringList seven{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s};
    answering({{u"many.heic"_s, seven}, {u"none.heic"_s, {}}});
    const auto [preview, handed] = staged(previewAutoTag, autoTagStep(Source::selection), {many, none});
    ASSERT_EQ(preview.autoTags.size(), 1);
    EXPECT_EQ(preview.autoTags[0].tags, seven.mid(0, 4));
    // An answer came, but without tags it counts like no answer, so the file is skipped and the
    // summary speaks of one item.
    EXPECT_EQ(preview.skipped, QStringList{u"none.heic"_s});
    EXPECT_EQ(preview.summary, u"Tag 1 item by what they show (selected)"_s);
}

// Folders go whatever their names; videos, PDFs, SVGs and Illustrator files
// are looked at like pictures.
TEST_F(AutoTagPreviewTest, TheVisionModelsKindsAreAskedAndFoldersAreNot)
{
    // A folder with a picture's name, so a test of the extension alone would wrongly let it
    // through.
    const QUrl holiday = folder(u"home/Job/holiday.jpg"_s);
    const QUrl clip = file(u"home/Job/clip.mov"_s);
    const QUrl report = file(u"home/Job/report.pdf"_s);
    const QUrl logo = file(u"home/Job/logo.svg"_s);
    const QUrl art = file(u"home/Job/art.ai"_s);
    const QUrl song = file(u"home/Job/song.mp3"_s);
    answering({{u"clip.mov"_s, {u"street"_s}}, {u"report.pdf"_s, {u"chart"_s}}, {u"logo.svg"_s, {u"logo"_s}},
               {u"art.ai"_s, {u"poster"_s}}});
    const auto [preview, handed] =
        staged(previewAutoTag, autoTagStep(Source::selection), {holiday, clip, song, report, logo, art});
    // The unwanted items stand between the others in the selection, and those that remain keep
    // their order.
    EXPECT_EQ(askedFiles(), (QList<QUrl>{clip, report, logo, art}));
    EXPECT_EQ(preview.targets, (QList<QUrl>{clip, report, logo, art}));
    EXPECT_EQ(preview.skipped, (QStringList{u"holiday.jpg"_s, u"song.mp3"_s}));
}

TEST_F(AutoTagPreviewTest, WithoutPicturesNothingIsAsked)
{
    const QUrl notes = file(u"home/Job/notes.txt"_s);
    // The model is present though its table is empty. That separates this case from a missing
    // model: here the targets are emptied and the summary counts 0 items.
    answering({});
    const auto [preview, handed] = staged(previewAutoTag, autoTagStep(Source::selection), {notes});
    EXPECT_TRUE(asked->isEmpty());
    EXPECT_TRUE(progressLines.isEmpty());
    EXPECT_TRUE(preview.autoTags.isEmpty());
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.skipped, QStringList{u"notes.txt"_s});
    EXPECT_EQ(preview.summary, u"Tag 0 items by what they show (selected)"_s);
    EXPECT_FALSE(preview.problem);
    EXPECT_FALSE(preview.warning);
    EXPECT_TRUE(handed.outputs.isEmpty());
}

// Without the seer a step with pictures cannot run: it says why, keeps its
// targets and hands on what it received; without pictures it says nothing.
TEST_F(AutoTagPreviewTest, WithoutTheSeerPicturesAreAProblem)
{
    // Three pictures and one document. The document is still listed as skipped, although the step
    // as a whole cannot run.
    const QList<QUrl> items{file(u"home/Job/a.jpg"_s), file(u"home/Job/b.png"_s), file(u"home/Job/memo.docx"_s),
                            file(u"home/Job/c.tif"_s)};
    const QUrl earlier = file(u"home/Job/earlier.txt"_s);
    // Must come out unchanged in the handed outputs, since the step produces nothing to replace
    // it.
    run.previousOutputs = {earlier};
    const auto [preview, handed] = staged(previewAutoTag, autoTagStep(Source::selection), items);
    EXPECT_EQ(preview.problem, kNoSeer);
    EXPECT_EQ(preview.skipped, QStringList{u"memo.docx"_s});
    // All four stay, the document included, because no tagging took place that could narrow them.
    EXPECT_EQ(preview.targets, items);
    EXPECT_TRUE(preview.summary.isEmpty());
    EXPECT_TRUE(preview.autoTags.isEmpty());
    EXPECT_TRUE(progressLines.isEmpty());
    EXPECT_EQ(handed.outputs, QList<QUrl>{earlier});

    // Only the document is left, so the missing model is not needed and no problem is reported.
    // The summary stays empty and the target is kept, unlike the run with a model present, which
    // reports 0 items.
    const auto [documents, documentsHanded] =
        staged(previewAutoTag, autoTagStep(Source::selection), {items[2]});
    EXPECT_FALSE(documents.problem);
    EXPECT_TRUE(documents.summary.isEmpty());
    EXPECT_EQ(documents.targets, QList<QUrl>{items[2]});
    EXPECT_EQ(documents.skipped, QStringList{u"memo.docx"_s});
}

// Through the loop: the next step receives only the tagged files, and a
// picture reached through a link is asked about and counted, then loses
// its proposal with the link, so the run never tags through it.
TEST_F(AutoTagPreviewTest, TheNextStepGetsTheTaggedFilesAndALinkLosesItsTags)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.jpg"_s);
    const QUrl c = file(u"home/Job/c.jpg"_s);
    // The link and its target are both selected. The table answers to the link's own name, so a
    // request for it is told apart from one for c.jpg.
    const QUrl linked = link(u"home/Job/c.jpg"_s, u"home/Job/linked.jpg"_s);
    answering({{u"a.jpg"_s, {u"cat"_s}}, {u"linked.jpg"_s, {u"dog"_s}}, {u"c.jpg"_s, {u"dog"_s}}});
    context.selection = {a, b, linked, c};
    const QList<Preview> previews =
        planned({autoTagStep(Source::selection), test::stepOf(Tool::tag, Source::previous)});
    ASSERT_EQ(previews.size(), 2);
    const Preview& tagged = previews[0];
    EXPECT_EQ(askedFiles(), (QList<QUrl>{a, b, linked, c}));
    // The count of three is a, the link and c; b got no answer. The summary is worded before the
    // link is taken out, so it is one more than the two targets below.
    EXPECT_EQ(tagged.summary, u"Tag 3 items by what they show (selected)"_s);
    EXPECT_EQ(tagged.targets, (QList<QUrl>{a, c}));
    EXPECT_EQ(tagged.outputs, (QList<QUrl>{a, c}));
    EXPECT_EQ(tagged.autoTags, (QList<AutoTags>{{a, {u"cat"_s}}, {c, {u"dog"_s}}}));
    // First the picture without an answer, then the note about the link, which is added when the
    // link is dropped.
    EXPECT_EQ(tagged.skipped, (QStringList{u"b.jpg"_s, u"1 link"_s + test::kLinksSkipped}));
    EXPECT_EQ(progressLines.size(), 4);
    // The tag step takes its files from the outputs above, so neither b nor the link reaches it.
    EXPECT_EQ(previews[1].targets, (QList<QUrl>{a, c}));
}

} // namespace
} // namespace tarnwick::Agent
