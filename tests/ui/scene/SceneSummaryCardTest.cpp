/*
 * Builds cards from Maya summaries and checks the texts and tooltips that end up in their widget
 * tree. Both tests read a card through one helper that gathers its ThemeText descendants. The
 * first feeds an empty info and counts the texts exactly; the second adds meshes and external
 * files and expects the extra sections.
 */
#include "ui/scene/SceneSummaryCard.h"

#include "ui/kit/ThemeText.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

QStringList texts(const QWidget& card)
{
    QStringList shown;
    // The search is recursive and finds hidden widgets too, so a label is missing here just when
    // its text was never created.
    for (const ThemeText* text : card.findChildren<ThemeText*>())
        shown.append(text->text());
    return shown;
}

TEST(SceneSummaryCardTest, SectionsShowOnlyWhatTheSummaryHolds)
{
    const SceneSummaryCard bare(SceneSummary::maya({}, u"rig.ma"_qs, false));
    const QStringList shown = texts(bare);
    EXPECT_TRUE(shown.contains(u"rig.ma"_qs));
    for (const QString& label : {u"FRAMES"_qs, u"OBJECTS"_qs, u"REFERENCES"_qs, u"RENDERER"_qs})
        EXPECT_TRUE(shown.contains(label)) << label.toStdString();
    EXPECT_FALSE(shown.contains(u"CONTENTS"_qs));
    EXPECT_FALSE(shown.contains(u"EXTERNAL FILES"_qs));
    // The title, four tiles of two texts, the footnote: no subtitle.
    EXPECT_EQ(shown.size(), 1 + 8 + 1);
}

TEST(SceneSummaryCardTest, ExternalFilesShowTheirStatusAndWhereTheyComeFrom)
{
    MayaInfo info;
    info.meshes = 2;
    info.files = {{u"/textures/wood.png"_qs, {}, HipScene::Reference::Status::found},
                  {u"C:/shots/a.abc"_qs, u"obj/cache1"_qs, HipScene::Reference::Status::elsewhere},
                  {u"gone.exr"_qs, {}, HipScene::Reference::Status::missing}};
    const SceneSummaryCard card(SceneSummary::maya(info, u"rig.ma"_qs, false));
    const QStringList shown = texts(card);
    EXPECT_TRUE(shown.contains(u"CONTENTS"_qs));
    EXPECT_TRUE(shown.contains(u"EXTERNAL FILES"_qs));
    for (const QString& word : {u"found"_qs, u"other machine"_qs, u"missing"_qs})
        EXPECT_TRUE(shown.contains(word)) << word.toStdString();
    QStringList tips;
    for (const ThemeText* text : card.findChildren<ThemeText*>())
        if (text->parentWidget() && !text->parentWidget()->toolTip().isEmpty())
            tips.append(text->parentWidget()->toolTip());
    // Texts with the same parent yield the same tooltip; removing duplicates keeps the first of
    // each, in order. The second file's tip is obj/cache1, not its path.
    tips.removeDuplicates();
    EXPECT_EQ(tips, (QStringList{u"/textures/wood.png"_qs, u"obj/cache1"_qs, u"gone.exr"_qs}));
}

} // namespace
} // namespace tarnwick::test
