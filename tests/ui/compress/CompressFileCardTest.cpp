/*
 * Checks what the file card of a compression deck says and shows before, during and after a run.
 * The text tests call static functions on tables of input; the deck tests open real files through
 * the shared fixture, act on the sheet or click the card, then compare the card with the sheet's
 * job. Sizes are read from the files or the job, so the checks hold whatever the encoder produces.
 * Work goes on in the event loop, so state is read after `spinUntil` or `settle`, except where the
 * absence of a delay is the point.
 */
#include "ui/compress/CompressFileCard.h"

#include "core/files/FileFormatting.h"
#include "support/ReducedMotionDesktop.h"
#include "ui/compress/CompressDeckFixture.h"
#include "ui/compress/CompressFileList.h"
#include "ui/compress/CompressProgressBar.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/deck/DeckProblems.h"
#include "ui/kit/ThemeText.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using test::CompressDeckTest;

TEST(CompressFileCardText, TheReducedLineGivesBothSizesAndTheSavingInWholePercent)
{
    // The saving is measured against the size before: 2,000,000 to 500,000 saves 75 %, and 3 to 2
    // saves 33.3 %, shown as 33. Zero bytes before must give −0% instead of a division by zero.
    const struct {
        qint64 before, after;
        QString line;
    } table[] = {
        {2'000'000, 500'000, u"2 MB → 500 KB · −75%"_s},
        {0, 0, u"0 B → 0 B · −0%"_s},
        {1000, 995, u"1 KB → 995 B · −1%"_s},  // 0.5 % rounds away from zero
        {3, 2, u"3 B → 2 B · −33%"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(CompressFileCard::reducedLine(row.before, row.after), row.line) << row.before;
}

TEST(CompressFileCardText, TheBadgeNamesOneCommonFormatInCapitals)
{
    const auto urls = [](const QStringList& names) {
        QList<QUrl> made;
        for (const QString& name : names)
            made.append(QUrl::fromLocalFile(u"/p/"_s + name));
        return made;
    };
    // Extensions are compared in capitals but as spelled, and JPEG is shortened to JPG only for
    // display: two .jpeg files give JPG, while a.jpg with b.jpeg gives MIX. A name without an
    // extension gives MIX too, and an empty list gives no badge.
    const struct {
        QStringList names;
        std::optional<QString> badge;
    } table[] = {
        {{}, std::nullopt},
        {{u"a.jpg"_s, u"b.JPG"_s}, u"JPG"_s},
        {{u"a.jpeg"_s, u"b.JPEG"_s}, u"JPG"_s},
        {{u"a.jpg"_s, u"b.jpeg"_s}, u"MIX"_s},
        {{u"a.heic"_s}, u"HEIC"_s},
        {{u"README"_s}, u"MIX"_s},
        {{u"a.png"_s, u"b.tif"_s}, u"MIX"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(CompressFileCard::formatBadge(urls(row.names)), row.badge) << row.names.join(u',').toStdString();
}

TEST_F(CompressDeckTest, OneFileShowsItsSizeThenItsResultWithABarWhileItRuns)
{
    const QUrl photo = jpeg(u"beach.jpg"_s, 480);
    CompressDeck& page = open({photo});
    CompressFileCard& card = page.fileCard();
    EXPECT_EQ(card.title().text(), u"beach.jpg"_s);
    EXPECT_EQ(card.subtitleText().text(), u"Original · "_s + formatBytes(QFileInfo(localPath(photo)).size()));
    EXPECT_EQ(card.badge().text(), u"JPG"_s);
    ASSERT_TRUE(card.tile());
    EXPECT_FALSE(card.listToggle().isVisibleTo(&card));
    EXPECT_FALSE(card.progress().isVisibleTo(&card));

    // Holding the reducer before the run starts keeps the job from ending before the bar is
    // checked.
    hold = true;
    page.sheet().run();
    ASSERT_TRUE(spinUntil([&] { return started == 1; }));
    settle();
    EXPECT_TRUE(card.progress().isVisibleTo(&card));
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !page.sheet().job().running(); }, std::chrono::seconds(30)));
    settle();
    EXPECT_FALSE(card.progress().isVisibleTo(&card));
    ASSERT_EQ(page.sheet().job().outcomes().size(), 1);
    const Compressor::Outcome& outcome = page.sheet().job().outcomes().first().second;
    EXPECT_EQ(card.subtitleText().text(), CompressFileCard::reducedLine(outcome.before, outcome.after));
    EXPECT_FALSE(card.keptWarning().isVisibleTo(&card)) << outcome.note.toStdString();
}

TEST_F(CompressDeckTest, AFailedFileSaysTheReasonIsBelowAndTheProblemsSayIt)
{
    // The name makes it a JPEG to the deck while its bytes cannot be decoded, so the run ends with
    // a failure and no outcome.
    CompressDeck& page = open({file(u"broken.jpg"_s, "not a picture")});
    runToEnd();
    EXPECT_EQ(page.fileCard().subtitleText().text(), u"Didn’t work — the reason is below"_s);
    ASSERT_TRUE(page.problems());
    ASSERT_EQ(page.problems()->rows().size(), 1);
    EXPECT_EQ(page.problems()->rows()[0].second->text(), page.sheet().job().failures().first().second);
}

TEST_F(CompressDeckTest, APictureKeptAtFullResolutionIsFlagged)
{
    // Noise at the smallest share: under Lock resolution even the lowest
    // quality stays above the target.
    CompressDeck& page = open({picture_(u"noise.jpg"_s, test::noisePicture({400, 400}), "jpeg", 98)});
    page.sheet().setRatio(0.05);
    runToEnd();
    ASSERT_EQ(page.sheet().job().outcomes().size(), 1) << page.sheet().job().failures().value(0).second.toStdString();
    // A missed target is still an outcome, not a failure; it only adds the warning.
    EXPECT_TRUE(page.fileCard().keptWarning().isVisibleTo(&page));
}

TEST_F(CompressDeckTest, SeveralFilesKeepTheirTotalAndFoldTheirListAway)
{
    const QList<QUrl> photos{jpeg(u"a.jpg"_s, 200), jpeg(u"b.jpg"_s, 200, 5)};
    CompressDeck& page = open(photos);
    CompressFileCard& card = page.fileCard();
    EXPECT_EQ(card.title().text(), u"2 images"_s);
    const QString total = u"Original · "_s + formatBytes(page.sheet().totalBytes());
    EXPECT_EQ(card.subtitleText().text(), total);
    ASSERT_TRUE(card.listToggle().isVisibleTo(&card));
    EXPECT_EQ(card.listToggle().text(), u"Show files"_s);
    EXPECT_FALSE(card.fileList().isVisibleTo(&card));

    QTest::mouseClick(&card.listToggle(), Qt::LeftButton);
    // The fold is animated, so visibility and height are read only after the reveal has reached
    // its end at 1.0.
    ASSERT_TRUE(spinUntil([&] { return card.listReveal() == 1.0; }));
    settle();
    EXPECT_TRUE(page.showFiles());
    EXPECT_EQ(card.listToggle().text(), u"Hide files"_s);
    EXPECT_TRUE(card.fileList().isVisibleTo(&card));
    EXPECT_EQ(card.fileList().height(), page.sheet().fileListHeight(false));

    runToEnd();
    // The card keeps the group's present total; each file's result is in the list.
    EXPECT_EQ(card.subtitleText().text(), u"Original · "_s + formatBytes(page.sheet().totalBytes()));
    ASSERT_EQ(card.fileList().rows().size(), 2);
    for (const auto& [url, outcome] : page.sheet().job().outcomes()) {
        // Outcomes carry their URL and need not come in the order of the photos, so the row is
        // looked up by URL; the list keeps the order in which the files were given.
        const qsizetype row = photos.indexOf(url);
        EXPECT_EQ(card.fileList().rows()[row].second,
                  formatBytes(outcome.before) + u" → "_s + formatBytes(outcome.after));
    }

    QTest::mouseClick(&card.listToggle(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return card.listReveal() == 0.0; }));
    settle();
    EXPECT_FALSE(card.fileList().isVisibleTo(&card));
}

TEST_F(CompressDeckTest, WithLessMotionTheListOpensAtOnce)
{
    test::ReducedMotionDesktop desktop;
    // A non-empty string is the reason the reduced-motion desktop could not start, and the test is
    // then skipped, not failed.
    if (const std::string why = desktop.start(); !why.empty())
        GTEST_SKIP() << why;
    CompressDeck& page = open({jpeg(u"a.jpg"_s, 100), jpeg(u"b.jpg"_s, 100, 5)});
    QTest::mouseClick(&page.fileCard().listToggle(), Qt::LeftButton);
    // Read straight after the click with no wait: an animation would still be short of 1.0 here.
    EXPECT_EQ(page.fileCard().listReveal(), 1.0);
    EXPECT_TRUE(page.fileCard().fileList().isVisibleTo(&page));
}

} // namespace
} // namespace tarnwick
