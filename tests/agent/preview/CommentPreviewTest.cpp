/*
 * Checks how a comment step words its summary, when it asks for the text instead, and which
 * targets it passes on. The table calls the preview stage directly with given targets, while the
 * last test runs the whole planning loop from `context.selection`, where a closing stage removes
 * links. The stage alone therefore settles the wording and the count, and the loop may shorten the
 * target list afterwards.
 */
#include "agent/preview/CommentPreview.h"
#include "MetadataStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Expected as the problem in the rows marked `asks`; in those rows the summary stays empty.
const QString kWhatComment = u"What should the comment say? Put it in quotes — «approved»."_s;

class CommentPreviewTest : public test::MetadataStageTest {
protected:
    // `mode` and `text` are passed as typed, so odd spellings and blank text reach the preview
    // unchanged.
    static Step commentStep(Source source, const QString& mode, const QString& text)
    {
        Step step = test::stepOf(Tool::comment, source);
        step.options.mode = mode;
        step.options.text = text;
        return step;
    }
};

// Only the exact word "clear" clears; every other mode needs the text,
// which is checked before "append" and "set" are told apart. Folders count
// as items and stay.
TEST_F(CommentPreviewTest, TheModeAndTheTextWordTheStepOrAskForTheText)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.jpg"_s);
    const QUrl shots = folder(u"home/Job/Shots"_s);
    const QUrl earlier = file(u"home/Job/earlier.txt"_s);
    // Gives the asking rows something to pass on, which shows that their own targets are not
    // handed over.
    run.previousOutputs = {earlier};
    // "Clear" with a capital is no clearing mode, so without text it asks. A missing or unknown
    // mode such as "replace" acts like "set". One space counts as text, since only empty text
    // asks, and the "%1" inside "50% off %1" must survive the filling in of the summary's own
    // placeholders.
    const struct {
        Source source;
        QString mode;
        QString text;
        QList<QUrl> targets;
        QString summary;
        bool asks;
    } table[] = {
        {Source::selection, u"clear"_s, {}, {a, shots}, u"Clear the comments of 2 items (selected)"_s, false},
        {Source::selection, u"Clear"_s, {}, {a}, {}, true},
        {Source::selection, u"append"_s, {}, {a}, {}, true},
        {Source::previous, u"set"_s, u"approved"_s, {a, b}, u"Comment “approved” on 2 items"_s, false},
        {Source::previous, {}, u"approved"_s, {a, b}, u"Comment “approved” on 2 items"_s, false},
        {Source::previous, u"replace"_s, u"approved"_s, {a, b}, u"Comment “approved” on 2 items"_s, false},
        {Source::previous, u"append"_s, u"approved"_s, {a}, u"Add “approved” to the comments of 1 item"_s, false},
        {Source::selection, u"set"_s, u" "_s, {shots}, u"Comment “ ” on 1 item (selected)"_s, false},
        {Source::selection, u"set"_s, u"50% off %1"_s, {a}, u"Comment “50% off %1” on 1 item (selected)"_s, false},
        {Source::selection, u"clear"_s, u"approved"_s, {}, u"Clear the comments of 0 items (selected)"_s, false},
        {Source::selection, u"set"_s, u"approved"_s, {}, u"Comment “approved” on 0 items (selected)"_s, false},
    };
    for (const auto& row : table) {
        const auto [preview, handed] = staged(previewComment, commentStep(row.source, row.mode, row.text), row.targets);
        const std::string what = (row.mode + u'/' + row.text).toStdString();
        EXPECT_EQ(preview.summary, row.summary) << what;
        EXPECT_EQ(preview.problem, row.asks ? std::optional(kWhatComment) : std::optional<QString>()) << what;
        EXPECT_EQ(preview.targets, row.targets) << what;
        // An asking step hands on `earlier` but keeps its targets in the preview; the other rows
        // hand on what they received, including an empty list.
        EXPECT_EQ(handed.outputs, row.asks ? QList<QUrl>{earlier} : row.targets) << what;
        EXPECT_FALSE(preview.destination);
    }
}

// Through the loop: the summary counts the link, the closing stage drops
// it; a folder stays.
TEST_F(CommentPreviewTest, ALinkIsCountedThenDroppedAndFoldersStay)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl shots = folder(u"home/Job/Shots"_s);
    const QUrl linked = link(u"home/Job/a.jpg"_s, u"home/Job/a link.jpg"_s);
    context.selection = {a, linked, shots};
    // `planned` takes the targets from `context.selection`, so the link passes through this stage
    // and then the closing one.
    const QList<Preview> previews = planned({commentStep(Source::selection, u"set"_s, u"approved"_s)});
    ASSERT_EQ(previews.size(), 1);
    // Three items were counted before the link was dropped, so the summary says 3 while two
    // targets remain.
    EXPECT_EQ(previews[0].summary, u"Comment “approved” on 3 items (selected)"_s);
    EXPECT_EQ(previews[0].targets, (QList<QUrl>{a, shots}));
    EXPECT_EQ(previews[0].outputs, (QList<QUrl>{a, shots}));
    EXPECT_EQ(previews[0].skipped, QStringList{u"1 link"_s + test::kLinksSkipped});
}

} // namespace
} // namespace tarnwick::Agent
