#include "agent/preview/TagPreview.h"
#include "MetadataStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class TagPreviewTest : public test::MetadataStageTest {
protected:
    static Step tagStep(Tool tool, Source source, const QString& word)
    {
        Step step = test::stepOf(tool, source);
        step.tag = word;
        return step;
    }
};

// The name the run writes is the one the summary shows: a colour word in
// any of its languages, letter cases and compositions names the colour, a
// word that only begins like one too; any other word stays as said.
TEST_F(TagPreviewTest, TagWordsNameTheColourOrStayAsSaid)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const struct {
        QString word;
        QString name;
    } table[] = {
        {u"  red\n\t"_s, u"Red"_s},        {u"RED"_s, u"Red"_s},
        {u"Красный"_s, u"Red"_s},          {u"červená"_s, u"Red"_s},
        {u"c\u030Cervená"_s, u"Red"_s},    {u"C\u030Cervená"_s, u"Red"_s},
        {u"жёлтый"_s, u"Yellow"_s},        {u"желтый"_s, u"Yellow"_s},
        {u"Zelená"_s, u"Green"_s},         {u"голубой"_s, u"Blue"_s},
        {u"Modrá"_s, u"Blue"_s},           {u"violet"_s, u"Purple"_s},
        {u"Fialová"_s, u"Purple"_s},       {u"grey"_s, u"Gray"_s},
        {u"Šedá"_s, u"Gray"_s},            {u"S\u030Cedá"_s, u"Gray"_s},
        {u"redo"_s, u"Red"_s},             {u"Blueprint"_s, u"Blue"_s},
        {u"сервер"_s, u"Gray"_s},          {u"  Client A  "_s, u"Client A"_s},
        {u"urgent"_s, u"urgent"_s},        {u" \n "_s, QString()},
    };
    for (const auto& row : table) {
        const auto [preview, handed] = staged(previewTag, tagStep(Tool::tag, Source::selection, row.word), {a});
        EXPECT_EQ(preview.step.tag, row.name) << row.word.toStdString();
        EXPECT_EQ(preview.summary, u"Tag 1 item (selected) “"_s + row.name + u"”"_s) << row.word.toStdString();
        EXPECT_FALSE(preview.problem);
    }
}

TEST_F(TagPreviewTest, KnownTargetsAreCountedAndHandedOn)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.psd"_s);
    const QUrl c = folder(u"home/Job/Shots"_s);
    const struct {
        Tool tool;
        Source source;
        const char* word;
        QList<QUrl> targets;
        QString summary;
    } table[] = {
        {Tool::tag, Source::selection, "green", {a}, u"Tag 1 item (selected) “Green”"_s},
        {Tool::tag, Source::previous, "Зелёный", {a, b}, u"Tag 2 items “Green”"_s},
        {Tool::untag, Source::selection, "red", {a, b, c}, u"Remove tag “Red” from 3 items (selected)"_s},
        {Tool::untag, Source::previous, "Client A", {a}, u"Remove tag “Client A” from 1 item"_s},
        {Tool::tag, Source::selection, "Red", {}, u"Tag 0 items (selected) “Red”"_s},
    };
    for (const auto& row : table) {
        const auto [preview, handed] =
            staged(previewTag, tagStep(row.tool, row.source, QString::fromUtf8(row.word)), row.targets);
        EXPECT_EQ(preview.summary, row.summary);
        EXPECT_EQ(preview.targets, row.targets) << row.summary.toStdString();
        EXPECT_EQ(handed.outputs, row.targets) << row.summary.toStdString();
        EXPECT_FALSE(handed.afterCheck);
        EXPECT_TRUE(preview.skipped.isEmpty());
        EXPECT_TRUE(run.simulation.created.isEmpty());
    }
}

// After a check the files handed on are its failures, known only once it
// has run: an untag step names them so, hands them on still unknown, and
// the step after it is worded the same way.
TEST_F(TagPreviewTest, StepsAfterACheckNameTheFilesThatFail)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    run.previousOutputs = {a};
    run.afterCheck = true;
    run.checkFailures = true;
    const auto [untag, handed] = staged(previewTag, tagStep(Tool::untag, Source::previous, u"red"_s), {a});
    EXPECT_EQ(untag.summary, u"Remove tag “Red” from the files that fail (known after the check)"_s);
    EXPECT_EQ(handed.outputs, QList<QUrl>{a});
    EXPECT_TRUE(handed.afterCheck);
    EXPECT_TRUE(run.checkFailures);

    run.previousOutputs = handed.outputs;
    run.afterCheck = handed.afterCheck;
    const auto [third, thirdHanded] = staged(previewTag, tagStep(Tool::tag, Source::previous, u"red"_s), {a});
    EXPECT_TRUE(third.afterCheck);
    EXPECT_EQ(third.summary, u"Tag the files that fail (known after the check) “Red”"_s);
    EXPECT_TRUE(thirdHanded.afterCheck);

    run.checkFailures = false;
    const auto [later, laterHanded] = staged(previewTag, tagStep(Tool::tag, Source::previous, u"blue"_s), {});
    EXPECT_EQ(later.summary, u"Tag the files of the previous step (known once it has run) “Blue”"_s);
    EXPECT_EQ(laterHanded.outputs, QList<QUrl>{a});
    EXPECT_TRUE(laterHanded.afterCheck);

    // Taking the selection, the same step counts what it has.
    const auto [selected, selectedHanded] = staged(previewTag, tagStep(Tool::tag, Source::selection, u"blue"_s), {});
    EXPECT_EQ(selected.summary, u"Tag 0 items (selected) “Blue”"_s);
    EXPECT_FALSE(selectedHanded.afterCheck);
}

// Through the loop: the summary counts the link, the closing stage drops
// it from the targets and from what the next step receives.
TEST_F(TagPreviewTest, ALinkAmongThreeItemsIsCountedThenDropped)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.jpg"_s);
    const QUrl linked = link(u"home/Job/a.jpg"_s, u"home/Job/a link.jpg"_s);
    context.selection = {a, linked, b};
    const QList<Preview> previews = planned({tagStep(Tool::tag, Source::selection, u" red "_s),
                                             tagStep(Tool::untag, Source::previous, u"Urgent"_s)});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].summary, u"Tag 3 items (selected) “Red”"_s);
    EXPECT_EQ(previews[0].step.tag, u"Red"_s);
    EXPECT_EQ(previews[0].targets, (QList<QUrl>{a, b}));
    EXPECT_EQ(previews[0].outputs, (QList<QUrl>{a, b}));
    EXPECT_EQ(previews[0].skipped, QStringList{u"1 link"_s + test::kLinksSkipped});
    EXPECT_EQ(previews[1].targets, (QList<QUrl>{a, b}));
    EXPECT_EQ(previews[1].summary, u"Remove tag “Urgent” from 2 items"_s);
    EXPECT_TRUE(previews[1].skipped.isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
