#include "ui/compress/CompressTargetCard.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ThemeRoles.h"
#include "ui/compress/CompressDeckFixture.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using Form = CompressTargetCard::EstimateForm;
using test::CompressDeckTest;

TEST(CompressTargetText, TheBadgeCountsTheSavingInWholePercent)
{
    const std::pair<double, qint64> table[] = {{0.5, 50}, {0.95, 5}, {0.05, 95}, {0.7, 30}, {0.35, 65}};
    for (const auto& [ratio, percent] : table)
        EXPECT_EQ(CompressTargetCard::targetPercent(ratio), percent) << ratio;
    EXPECT_EQ(CompressTargetCard::targetBytes(0.5, 10'000'000), 5'000'000);
    EXPECT_EQ(CompressTargetCard::targetBytes(0.35, 0), 0);
}

TEST(CompressTargetText, TheSizeSplitsAtItsLastSpaceOfAnyKind)
{
    const struct {
        QString text, number, unit;
    } table[] = {
        {u"5 MB"_s, u"5"_s, u"MB"_s},
        {u"1.5\u00A0GB"_s, u"1.5"_s, u"GB"_s},
        {u"12\u202FKB"_s, u"12"_s, u"KB"_s},
        {u"1 234 B"_s, u"1 234"_s, u"B"_s},
        {u"870"_s, u"870"_s, QString()},
    };
    for (const auto& row : table)
        EXPECT_EQ(CompressTargetCard::splitSizeText(row.text), std::pair(row.number, row.unit)) << row.text.toStdString();
}

TEST(CompressTargetText, TheDeviationIsAgainstTheTargetOrOneByte)
{
    EXPECT_NEAR(CompressTargetCard::deviation(4'200'000, 5'000'000), 0.16, 1e-12);
    EXPECT_NEAR(CompressTargetCard::deviation(4'200'000, 4'500'000), 0.0667, 1e-4);
    EXPECT_EQ(CompressTargetCard::deviation(0, 0), 0);
    EXPECT_EQ(CompressTargetCard::deviation(3, 0), 3);
}

TEST_F(CompressDeckTest, TheCardShowsTheTargetThenTheEstimateOfThePictures)
{
    CompressDeck& page = open({jpeg(u"a.jpg"_s, 400), jpeg(u"b.jpg"_s, 400, 5)});
    CompressTargetCard& card = page.targetCard();
    const qint64 total = page.sheet().totalBytes();
    const auto [number, unit] = CompressTargetCard::splitSizeText(formatBytes(total / 2));
    EXPECT_EQ(card.size().value(), number);
    EXPECT_EQ(card.size().unit(), unit);
    EXPECT_EQ(card.badge().text(), u"50% SMALLER"_s);

    // Until the wait has passed the estimate is being worked out.
    EXPECT_EQ(card.form(), Form::working);
    EXPECT_EQ(card.estimateText().text(), u"From "_s + formatBytes(total) + u" · working out the real size…"_s);
    EXPECT_TRUE(card.spinner().isVisibleTo(&card));
    estimated();
    ASSERT_EQ(card.form(), Form::ready);
    const Compressor::CompressPreview::Estimate estimate = *page.sheet().estimate();
    EXPECT_EQ(card.estimateText().text(), u"From "_s + formatBytes(total) + u" · will be"_s);
    EXPECT_EQ(card.estimateValue().text(), u"≈ "_s + formatBytes(estimate.bytes));
    const bool far = CompressTargetCard::deviation(estimate.bytes, total / 2) > 0.15;
    EXPECT_EQ(card.estimateValue().ink(), far ? signalOrange() : Theme::text().resolve());
    EXPECT_FALSE(card.spinner().isVisibleTo(&card));
}

TEST_F(CompressDeckTest, NinePicturesOrAnotherGroupGetNoEstimate)
{
    CompressDeck& page = open(jpegs(9));
    EXPECT_EQ(page.targetCard().form(), Form::target);
    EXPECT_EQ(page.targetCard().estimateText().text(),
              u"From "_s + formatBytes(page.sheet().totalBytes()) + u" · target, not a guaranteed result"_s);
    delete deck;
    CompressDeck& paper = open({pdf(u"a.pdf"_s)});
    EXPECT_EQ(paper.targetCard().form(), Form::target);
}

TEST_F(CompressDeckTest, PicturesThatCannotShrinkSayWhyForOneAndInGeneralForMany)
{
    // A flat PNG kept lossless under Lock resolution, without the JPEG way.
    CompressDeck& one = open({png(u"flat.png"_s)});
    one.sheet().setAllowJPEG(false);
    estimated();
    ASSERT_EQ(one.targetCard().form(), Form::failed);
    EXPECT_TRUE(one.targetCard().estimateText().text().endsWith(u" · can’t be made smaller this way"_s));
    EXPECT_EQ(one.targetCard().estimateText().ink(), signalOrange());
    EXPECT_EQ(one.targetCard().estimateNote().text(), one.sheet().estimate()->note);
    EXPECT_FALSE(one.targetCard().estimateNote().text().isEmpty());
    delete deck;

    CompressDeck& three = open({png(u"a.png"_s), png(u"b.png"_s, 70), png(u"c.png"_s, 80)});
    three.sheet().setAllowJPEG(false);
    estimated();
    ASSERT_EQ(three.targetCard().form(), Form::unshrinkable);
    EXPECT_TRUE(three.targetCard().estimateText().text().endsWith(
        u" · these files can’t be made smaller this way — the run will say why for each"_s));
    EXPECT_FALSE(three.targetCard().estimateNote().isVisibleTo(&three));
}

TEST_F(CompressDeckTest, DraggingTheSliderSetsTheShareInSteps)
{
    CompressDeck& page = open({jpeg(u"a.jpg"_s)});
    ThemeSlider& slider = page.targetCard().slider();
    const int y = slider.height() / 2;
    const auto at = [&](double fraction) { return QPoint(int(8 + fraction * slider.usableWidth()), y); };
    QTest::mousePress(&slider, Qt::LeftButton, {}, at(0.5));
    QTest::mouseMove(&slider, at(0.2));
    QTest::mouseMove(&slider, at(0.05));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, at(0.05));
    settle();
    // 0.05 of the way along 0.05…0.95 is about 0.095, stored as 0.1.
    EXPECT_DOUBLE_EQ(page.sheet().ratio(), 0.1);
    EXPECT_EQ(page.targetCard().badge().text(), u"90% SMALLER"_s);

    hold = true;
    page.sheet().run();
    settle();
    EXPECT_FALSE(slider.isEnabled());
    QTest::mousePress(&slider, Qt::LeftButton, {}, at(0.9));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, at(0.9));
    EXPECT_DOUBLE_EQ(page.sheet().ratio(), 0.1);
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !page.sheet().job().running(); }, std::chrono::seconds(30)));
}

TEST_F(CompressDeckTest, ANarrowCardNeverSetsTheSizeAt60Points)
{
    ViewEnvironment::set<FormNarrowKey>(window, true);
    width = 360;
    CompressDeck& page = open({jpeg(u"a.jpg"_s)});
    EXPECT_EQ(page.targetCard().size().ladder(), (QList<double>{46, 36}));
    for (const double offered : {100.0, 300.0, 2000.0})
        EXPECT_NE(page.targetCard().size().sizeFor(offered), 60);
    ViewEnvironment::set<FormNarrowKey>(window, false);
    settle();
    EXPECT_EQ(page.targetCard().size().sizeFor(2000), 60);
}

} // namespace
} // namespace tarnwick
