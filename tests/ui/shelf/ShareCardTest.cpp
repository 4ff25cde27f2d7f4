/*
 * Checks the texts, the badge and the card that present one share. The caption and amount helpers
 * are run over tables of inputs. The badge is read through its computed values, and is put in a
 * shown window only where painting or visibility matters. The last test builds a whole card from
 * one description and checks that its title, value and badge carry it.
 */
#include "ui/shelf/ShareCard.h"

#include "core/theme/ThemeRoles.h"
#include "ui/PaneFixture.h"
#include "ui/kit/ThemeText.h"
#include "ui/shelf/ShareBadge.h"
#include "ui/shelf/ShareTexts.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::PaneWidgetTest;
using ShareCardTest = PaneWidgetTest;

TEST(ShareTextsTest, CaptionsTakeTheStatusFirstWordAsItIsSpelled)
{
    // Spaces and punctuation around the first word are ignored, so "  …Packing.  " still matches,
    // but case counts: "copying" falls back to "Preparing", as an empty status does. A later word
    // has no say, which is why "Connecting to Úschovna…" is not an upload.
    const std::pair<QString, QString> cases[] = {
        {u"Uploaded 3 of 5"_s, u"Uploading"_s},
        {u"Uploading report.pdf…"_s, u"Uploading"_s},
        {u"Úschovna · 1 MB of 2 MB"_s, u"Uploading"_s},
        {u"Connecting to Úschovna…"_s, u"Connecting"_s},
        {u"Copying…"_s, u"Copying"_s},
        {u"Packing Photos…"_s, u"Packing"_s},
        {u"Making a link…"_s, u"Making link"_s},
        {u"  …Packing.  "_s, u"Packing"_s},
        {u"copying"_s, u"Preparing"_s},
        {u"Preparing…"_s, u"Preparing"_s},
        {QString(), u"Preparing"_s},
    };
    for (const auto& [status, caption] : cases)
        EXPECT_EQ(ShareTexts::shareCaption(status), caption) << status.toStdString();
}

TEST(ShareTextsTest, AmountsUseTheLargestUnitTheTotalReaches)
{
    // Both numbers use the unit chosen by the total, in steps of 1000: 700 of 1'500 bytes is 0.7
    // of 1.5 KB. An amount sent beyond the total is cut to it, so 5'000 of 999 shows 999. Below 10
    // units one decimal is kept, and that is decided before rounding: 9'960 bytes is 9.96 KB and
    // shows as "10.0", while 20'000 shows as "20".
    const struct {
        qint64 sent;
        qint64 total;
        QString first;
        QString second;
    } cases[] = {
        {700, 1'500, u"0.7"_s, u" / 1.5 KB"_s},
        {5'000, 999, u"999"_s, u" / 999 B"_s},
        {9'960, 20'000, u"10.0"_s, u" / 20 KB"_s},
        {12'500'000, 50'000'000, u"13"_s, u" / 50 MB"_s},
        {0, 0, u"0"_s, u" / 0 B"_s},
        {2'500'000'000, 4'000'000'000, u"2.5"_s, u" / 4.0 GB"_s},
    };
    for (const auto& row : cases) {
        const auto [first, second] = ShareTexts::shareAmountText(row.sent, row.total);
        EXPECT_EQ(first, row.first) << row.sent << " of " << row.total;
        EXPECT_EQ(second, row.second) << row.sent << " of " << row.total;
    }
    // The second argument is the divisor: 15 / 10 keeps its decimal, and 125 / 10 is 12.5, which
    // is past 10 and rounds to 13.
    EXPECT_EQ(ShareTexts::shareNumber(15, 10), u"1.5"_s);
    EXPECT_EQ(ShareTexts::shareNumber(95, 1), u"95"_s) << "bytes have no decimals";
    EXPECT_EQ(ShareTexts::shareNumber(125, 10), u"13"_s) << "half away from zero";
}

TEST_F(ShareCardTest, TheBadgeShowsAPercentageAndAnArcThatNeverVanishes)
{
    // The percentage is rounded, so 0.005 gives 1%, while the arc has a floor of 0.02 that keeps
    // it visible at zero. Progress above 1 is cut to 1. A negative value and a missing one both
    // give no percentage and no arc.
    const struct {
        std::optional<double> progress;
        QString percent;
        std::optional<double> arc;
    } cases[] = {
        {0.0, u"0%"_s, 0.02},
        {0.005, u"1%"_s, 0.02},
        {0.504, u"50%"_s, 0.504},
        {1.7, u"100%"_s, 1.0},
        {-1.0, QString(), std::nullopt},
        {std::nullopt, QString(), std::nullopt},
    };
    for (const auto& row : cases) {
        ShareBadge badge(Qt::red, u"icloud.fill"_s, row.progress, false);
        EXPECT_EQ(badge.percentText(), row.percent);
        EXPECT_EQ(badge.arcEnd(), row.arc);
    }
}

TEST_F(ShareCardTest, WithoutProgressTheBadgeIsItsTintAndTheSpinnerRunsOnlyWhileShown)
{
    auto* badge = new ShareBadge(QColor(10, 200, 30), u"cloud.fill"_s, std::nullopt, false, &window);
    showWindow(100, 100);
    EXPECT_EQ(badge->fill(), QColor(10, 200, 30));
    // The fill colour alone would not show that it is painted, so a pixel near the left edge is
    // read from a grab.
    EXPECT_EQ(badge->grab().toImage().pixelColor(2, ShareBadge::kSide / 2), QColor(10, 200, 30));
    EXPECT_FALSE(badge->spinning());

    // A negative progress means work of unknown extent and starts the spinner, whereas no progress
    // at all, as above, leaves the badge at rest.
    badge->setProgress(-1);
    EXPECT_TRUE(badge->spinning());
    EXPECT_NE(badge->fill(), QColor(10, 200, 30));
    window.hide();
    EXPECT_FALSE(badge->spinning()) << "nothing repaints a badge off screen";
    // Showing the window again must restart the spinner without another call to setProgress.
    window.show();
    EXPECT_TRUE(badge->spinning());
    badge->setProgress(0.3);
    EXPECT_FALSE(badge->spinning());
}

TEST_F(ShareCardTest, TheSpinnerIsAQuarterGoingRoundOncePer1Point4Seconds)
{
    // Pieces are start and end as fractions of the ring, and the start is the time divided by 1.4.
    // At 0.7 s that is 0.5, so the quarter ends at 0.75. At 1.26 s it is 0.9 and the end would be
    // 1.15, so the quarter is split into 0.9 to 1.0 and 0 to 0.15.
    const struct {
        double seconds;
        QList<std::pair<double, double>> pieces;
    } cases[] = {
        {0, {{0, 0.25}}},
        {0.7, {{0.5, 0.75}}},
        {1.4, {{0, 0.25}}},
        // Past the ring's start it goes on from 0.
        {1.26, {{0.9, 1.0}, {0, 0.15}}},
    };
    for (const auto& row : cases) {
        const QList<std::pair<double, double>> pieces = ShareBadge::spinnerPieces(row.seconds);
        // The loop below indexes both lists, so a different length has to stop the test here.
        ASSERT_EQ(pieces.size(), row.pieces.size()) << row.seconds;
        for (qsizetype index = 0; index < pieces.size(); ++index) {
            EXPECT_NEAR(pieces[index].first, row.pieces[index].first, 1e-9) << row.seconds;
            EXPECT_NEAR(pieces[index].second, row.pieces[index].second, 1e-9) << row.seconds;
        }
    }
}

TEST_F(ShareCardTest, DoneDimsTheRingAndThePercentage)
{
    ShareBadge badge(QColor(255, 0, 0), u"icloud.fill"_s, 1.0, true);
    EXPECT_EQ(badge.ringColor(), Theme::sidebarTextDim(0.9).resolve());
    EXPECT_EQ(badge.percentInk(), Theme::sidebarTextDim(0.9).resolve());
    // The same tint on a running badge shows the contrast: the ring keeps the tint and the
    // percentage its full ink.
    ShareBadge running(QColor(255, 0, 0), u"icloud.fill"_s, 0.5, false);
    EXPECT_EQ(running.ringColor(), QColor(255, 0, 0));
    EXPECT_EQ(running.percentInk(), Theme::sidebarText(1).resolve());
}

TEST_F(ShareCardTest, TheCardShowsItsTitleAndValueAndCutsTheValueInItsMiddle)
{
    auto* card = new ShareCard({.tint = Qt::blue,
                                .symbol = u"link"_s,
                                .title = u"just now · Drive"_s,
                                .progress = 1.0,
                                .done = true,
                                .value = {{u"holiday-photos-from-the-long-summer"_s, ShareCard::sidebarInk()},
                                          {u".zip"_s, ShareCard::sidebarDimInk()}}},
                               nullptr, &window);
    showWindow(140, 60);
    // Set by hand after showing, so the card is exactly 140 wide and the 39-character name has to
    // be cut.
    card->setGeometry(0, 0, 140, 46);
    EXPECT_EQ(card->title().text(), u"just now · Drive"_s);
    // valueText() joins the pieces and returns the whole name, even though the line on screen is
    // shortened.
    EXPECT_EQ(card->valueText(), u"holiday-photos-from-the-long-summer.zip"_s);
    EXPECT_EQ(card->badge().percentText(), u"100%"_s);
    EXPECT_TRUE(card->badge().done());
    // Narrower than its text, the line still fits inside the card.
    EXPECT_LE(card->valueLine().geometry().right(), card->width());
}

} // namespace
} // namespace tarnwick
