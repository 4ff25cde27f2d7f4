/*
 * Checks the options of the compression deck: which controls appear for each group of files, how
 * clicks on them reach the sheet, and how the notes are worded. The deck tests click real widgets,
 * then read both the sheet, which holds the settings, and the controls, which must agree with it.
 * Controls that do not apply are reported as null pointers, so a test can check for absence
 * directly. A test that needs several decks deletes one before it opens the next.
 */
#include "ui/compress/CompressOptionsSection.h"

#include "core/theme/ThemeRoles.h"
#include "ui/compress/CompressDeckFixture.h"
#include "ui/compress/CompressDestinationCard.h"
#include "ui/compress/CompressMethodControls.h"
#include "ui/compress/CompressVideoOutputCard.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using CompressSheet::Destination;
using CompressSheet::Group;
using Compressor::ImageMethod;
using Compressor::PDFMethod;
using Compressor::VideoCodec;
using test::CompressDeckTest;

// Sends a real mouse click to the middle of the widget, so a disabled one does not react, then
// handles pending events so that sheet and controls have caught up before the test reads them.
void click(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
    QCoreApplication::processEvents();
}

// A pill is one widget with several cells, so the click is aimed at the centre of the cell for
// `index`, which must exist.
void click(PillSwitch& pill, int index)
{
    QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.cellRect(index).center().toPoint());
    QCoreApplication::processEvents();
}

TEST_F(CompressDeckTest, TheJpegSwitchShowsOnlyForLosslessPicturesWhileTheyAreCompressed)
{
    // The HEIC sample is optional; without it the JPEG alone stands for the lossy pictures.
    std::optional<QUrl> photo = heic(u"photo.heic"_s);
    QList<QUrl> lossy{jpeg(u"a.jpg"_s, 100)};
    if (photo)
        lossy.append(*photo);
    CompressDeck& none = open(lossy);
    none.sheet().setLockResolution(false);
    // With only lossy pictures the row must be missing under both methods, so here the kind of
    // file decides and not the method.
    for (const ImageMethod method : {ImageMethod::compression, ImageMethod::resolution}) {
        none.sheet().setImageMethod(method);
        EXPECT_EQ(none.options().jpegRow(), nullptr);
    }
    // `none` refers to this deck and must not be used from here on.
    delete deck;

    CompressDeck& page = open({jpeg(u"b.jpg"_s, 100), png(u"logo.png"_s)});
    CompressOptionsSection& options = page.options();
    page.sheet().setLockResolution(false);
    ASSERT_TRUE(options.jpegRow());
    EXPECT_EQ(options.jpegRow()->title().text(), u"Save opaque PNG / TIFF as JPEG"_s);
    click(*options.secondCard());
    EXPECT_EQ(page.sheet().imageMethod(), ImageMethod::resolution);
    EXPECT_EQ(options.jpegRow(), nullptr);
    // Locking the resolution puts the method back to compression, and with that the row returns.
    click(options.lockRow()->toggle());
    EXPECT_TRUE(page.sheet().lockResolution());
    ASSERT_TRUE(options.jpegRow());
    click(options.jpegRow()->toggle());
    EXPECT_FALSE(page.sheet().allowJPEG());
}

TEST(CompressOptionsText, LosslessPicturesAreFoundWhateverTheirCase)
{
    const auto at = [](const char* name) { return QUrl::fromLocalFile(u"/p/"_s + QString::fromUtf8(name)); };
    EXPECT_TRUE(CompressOptionsSection::hasLosslessPictures({at("a.jpg"), at("SCAN.TIFF")}));
    EXPECT_TRUE(CompressOptionsSection::hasLosslessPictures({at("x.Bmp")}));
    EXPECT_FALSE(CompressOptionsSection::hasLosslessPictures({at("a.jpg"), at("b.heic")}));
    EXPECT_FALSE(CompressOptionsSection::hasLosslessPictures({}));
    // A single file is named by its own extension in capitals, so .tif reads TIF, not TIFF; an
    // empty list or two files get the general wording.
    EXPECT_EQ(CompressMethodControls::jpegNote({at("scan.tif")}),
              u"Allows this TIF to shrink by lowering JPEG quality. Transparent images stay in their original "
              u"format."_s);
    const QString general = u"Lets PNG, TIFF and BMP files shrink by lowering JPEG quality. Transparent images stay "
                            u"in their original format."_s;
    EXPECT_EQ(CompressMethodControls::jpegNote({at("a.png"), at("b.png")}), general);
    EXPECT_EQ(CompressMethodControls::jpegNote({}), general);
}

TEST_F(CompressDeckTest, ATiffInCapitalsCountsAsLossless)
{
    CompressDeck& page = open({tiff(u"SCAN.TIFF"_s)});
    ASSERT_TRUE(page.options().jpegRow());
    ASSERT_TRUE(page.options().jpegRow()->note());
    EXPECT_EQ(page.options().jpegRow()->note()->text(),
              u"Allows this TIFF to shrink by lowering JPEG quality. Transparent images stay in their original "
              u"format."_s);
}

TEST_F(CompressDeckTest, LockResolutionShowsTheFirstMethodsAndTurningItOffRestoresNothing)
{
    CompressDeck& page = open({jpeg(u"a.jpg"_s, 100), pdf(u"b.pdf"_s)});
    CompressSheetModel& sheet = page.sheet();
    CompressOptionsSection& options = page.options();
    // The lock is on when a deck opens and makes the second card unavailable, so it has to go off
    // before that card can be clicked.
    sheet.setLockResolution(false);
    click(*options.secondCard());
    EXPECT_EQ(sheet.imageMethod(), ImageMethod::resolution);
    EXPECT_TRUE(options.secondCard()->selected());
    EXPECT_FALSE(options.firstCard()->selected());
    EXPECT_EQ(options.secondCard()->toolTip(), QString());

    click(options.lockRow()->toggle());
    EXPECT_TRUE(sheet.lockResolution());
    EXPECT_EQ(sheet.imageMethod(), ImageMethod::compression);
    EXPECT_TRUE(options.firstCard()->selected());
    EXPECT_FALSE(options.secondCard()->selected());
    EXPECT_TRUE(options.secondCard()->unavailable());
    EXPECT_EQ(options.secondCard()->toolTip(), u"Turn off Lock resolution to scale pictures down."_s);
    click(*options.secondCard());
    EXPECT_EQ(sheet.imageMethod(), ImageMethod::compression) << "an unavailable card takes no click";

    // Unlocking only makes the second card available again; the resolution method chosen earlier
    // was dropped when the lock went on.
    click(options.lockRow()->toggle());
    EXPECT_FALSE(sheet.lockResolution());
    EXPECT_EQ(sheet.imageMethod(), ImageMethod::compression);
    EXPECT_TRUE(options.firstCard()->selected());

    // The lock is off at this point and is shared by the groups, so the PDF cards start unlocked.
    // The later click on the toggle locks them and takes the PDF method back to the first card.
    sheet.setGroup(Group::pdf);
    ASSERT_TRUE(options.secondCard());
    click(*options.secondCard());
    EXPECT_EQ(sheet.pdfMethod(), PDFMethod::pagesAsImages);
    click(options.lockRow()->toggle());
    EXPECT_EQ(sheet.pdfMethod(), PDFMethod::keepText);
    EXPECT_TRUE(options.firstCard()->selected());
    EXPECT_TRUE(options.secondCard()->unavailable());
    EXPECT_EQ(options.secondCard()->toolTip(), u"Turn off Lock resolution to save pages as images."_s);
    EXPECT_EQ(options.lockRow()->note()->text(), CompressSheet::lockNote(Group::pdf));
}

TEST_F(CompressDeckTest, OfficePackagesOfferOnlyLockResolution)
{
    CompressDeck& page = open({docx(u"Report.docx"_s)});
    EXPECT_EQ(page.sheet().group(), Group::office);
    EXPECT_EQ(page.options().firstCard(), nullptr);
    EXPECT_EQ(page.options().codecPill(), nullptr);
    EXPECT_EQ(page.options().jpegRow(), nullptr);
    ASSERT_TRUE(page.options().lockRow());
    EXPECT_EQ(page.options().lockRow()->note()->text(),
              u"Pictures and video inside keep their pixel size — only quality and bitrate go down."_s);
}

TEST_F(CompressDeckTest, AVideoShowsItsLineUntilProbedThenItsOutputCard)
{
    // A file that is no video never gets its details.
    CompressDeck& unread = open({file(u"broken.mp4"_s, "no video here")});
    ASSERT_EQ(unread.sheet().group(), Group::video);
    // Nothing signals that details will never come, so the loop runs for a fixed 300 ms before the
    // test checks that the card is still missing.
    test::runEventLoop(std::chrono::milliseconds(300));
    ASSERT_TRUE(unread.options().videoLine());
    EXPECT_EQ(unread.options().videoCard(), nullptr);
    EXPECT_EQ(unread.options().videoLine()->text(), unread.sheet().videoLine());
    delete deck;

    CompressDeck& page = open({clip(u"a.mp4"_s, {.size = {320, 180}, .seconds = 1}), clip(u"b.mp4"_s)});
    // Probing takes time, and the card exists only once the details are in; the plan is
    // dereferenced below on that ground.
    ASSERT_TRUE(spinUntil([&] { return page.options().videoCard() != nullptr; }));
    settle();
    CompressVideoOutputCard& card = *page.options().videoCard();
    const CompressSheet::VideoPlanLine line = *page.sheet().videoPlan();
    EXPECT_EQ(card.sizeText().text(), u"%1 × %2"_s.arg(line.plan.width).arg(line.plan.height));
    // Lock resolution keeps the picture's size.
    EXPECT_EQ(card.sizeNoteText().text(), u"Same size as the original"_s);
    EXPECT_EQ(card.bitrate().text(), CompressVideoOutputCard::bitrateText(line));
    EXPECT_EQ(card.manyFiles().text(), u"Shown for a.mp4. Each of the 2 files gets its own."_s);

    PillSwitch& pill = *page.options().codecPill();
    EXPECT_EQ(pill.titles(), (QStringList{u"H.264 · plays everywhere"_s, u"HEVC · smaller"_s}));
    EXPECT_EQ(pill.selection(), 0);
    click(pill, 1);
    EXPECT_EQ(page.sheet().codec(), VideoCodec::hevc);
    EXPECT_EQ(pill.selection(), 1);
}

TEST(CompressVideoOutputText, TheCardSaysSizeRateAndQualityAsWritten)
{
    // Builds a plan line by hand, so no video has to be probed. With a `source` of 0 the rate text
    // leaves out the original and gives the planned rate alone.
    const auto line = [](qint64 width, qint64 height, qint64 planned, qint64 source, int sourceWidth,
                         int sourceHeight, const char* quality) {
        CompressSheet::VideoPlanLine made;
        made.plan = {width, height, planned, 128'000, QString::fromLatin1(quality)};
        made.sourceWidth = sourceWidth;
        made.sourceHeight = sourceHeight;
        made.sourceVideo = source;
        return made;
    };
    const auto same = line(1920, 1080, 2'500'000, 0, 1920, 1080, "good");
    EXPECT_FALSE(CompressVideoOutputCard::reduced(same));
    EXPECT_EQ(CompressVideoOutputCard::sizeNote(same), u"Same size as the original"_s);
    EXPECT_EQ(CompressVideoOutputCard::bitrateText(same), u"2.5 Mbit/s"_s);
    // The picture is smaller than its source, so the note names the old size; the known source
    // rate goes in front with one decimal, giving 8.0 → 2.5.
    const auto smaller = line(1920, 1080, 2'500'000, 8'000'000, 3840, 2160, "fair");
    EXPECT_TRUE(CompressVideoOutputCard::reduced(smaller));
    EXPECT_EQ(CompressVideoOutputCard::sizeNote(smaller), u"Reduced from 3840 × 2160"_s);
    EXPECT_EQ(CompressVideoOutputCard::bitrateText(smaller), u"8.0 → 2.5 Mbit/s"_s);
    EXPECT_EQ(CompressVideoOutputCard::bitrateText(line(640, 360, 1'234'567, 0, 640, 360, "poor")), u"1.2 Mbit/s"_s);

    EXPECT_EQ(CompressVideoOutputCard::qualityWord(u"good"_s), u"Good quality"_s);
    EXPECT_EQ(CompressVideoOutputCard::dotColor(u"good"_s), Theme::text().resolve());
    EXPECT_EQ(CompressVideoOutputCard::dotColor(u"fair"_s), Theme::warning());
    // An unknown word such as `awful` is treated like `poor` in both wording and colour.
    for (const QString& word : {u"poor"_s, u"awful"_s}) {
        EXPECT_EQ(CompressVideoOutputCard::qualityWord(word), CompressVideoOutputCard::qualityWord(u"poor"_s));
        EXPECT_EQ(CompressVideoOutputCard::dotColor(word), Theme::danger());
    }
    EXPECT_NE(CompressVideoOutputCard::qualityWord(u"poor"_s), CompressVideoOutputCard::qualityWord(u"fair"_s));

    // A single file gives an empty line; otherwise the first file is named, with its spaces kept,
    // and all are counted, here 3.
    EXPECT_EQ(CompressVideoOutputCard::manyFilesLine({QUrl::fromLocalFile(u"/v/a.mov"_s)}), QString());
    EXPECT_EQ(CompressVideoOutputCard::manyFilesLine({QUrl::fromLocalFile(u"/v/first clip.mov"_s),
                                                      QUrl::fromLocalFile(u"/v/b.mov"_s),
                                                      QUrl::fromLocalFile(u"/v/c.mov"_s)}),
              u"Shown for first clip.mov. Each of the 3 files gets its own."_s);
}

// While a run goes on, no control changes what it was started with: the
// cards stay clickable but are ignored, the switches and pills are off, and
// a folder picked in a panel opened before is not taken.
TEST_F(CompressDeckTest, WhileAJobRunsNoControlChangesAnything)
{
    CompressDeck& pictures = open({jpeg(u"a.jpg"_s, 100), png(u"b.png"_s)});
    CompressSheetModel& sheet = pictures.sheet();
    sheet.setLockResolution(false);
    // The panel opens but its answer is kept back until `release` is set, so the pick arrives
    // while the job is running.
    release = false;
    picked = url(u"out"_s);
    click(pictures.destination().folderButton());
    ASSERT_EQ(asked.size(), 1);
    // From here the reducer is held, so the checks that follow are made against a running job.
    hold = true;
    sheet.run();
    settle();
    ASSERT_TRUE(sheet.job().running());
    CompressOptionsSection& options = pictures.options();
    click(*options.secondCard());
    EXPECT_EQ(sheet.imageMethod(), ImageMethod::compression);
    EXPECT_FALSE(options.lockRow()->isEnabled());
    click(options.lockRow()->toggle());
    EXPECT_FALSE(sheet.lockResolution());
    ASSERT_TRUE(options.jpegRow());
    click(options.jpegRow()->toggle());
    EXPECT_TRUE(sheet.allowJPEG());
    // The pill must stay at 0 as well: if it moved on its own, it would show a destination the
    // sheet does not use.
    click(pictures.destination().pill(), 2);
    EXPECT_EQ(sheet.destination(), Destination::sameFolder);
    EXPECT_EQ(pictures.destination().pill().selection(), 0);
    click(pictures.destination().folderButton());
    EXPECT_EQ(asked.size(), 1) << "the folder button is off";
    // The panel's answer is let through in the middle of the run. The 50 ms give it time to
    // arrive, and the custom folder must stay unset.
    release = true;
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(sheet.destination(), Destination::sameFolder);
    EXPECT_EQ(sheet.customFolder(), std::nullopt);
    // The held work is released and the job awaited before the deck is deleted, so the next deck
    // starts with no run left over.
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !sheet.job().running(); }, std::chrono::seconds(30)));
    delete deck;

    CompressDeck& papers = open({pdf(u"c.pdf"_s)});
    papers.sheet().setLockResolution(false);
    hold = true;
    papers.sheet().run();
    settle();
    // `keepText` is where the PDF method starts, so an ignored click leaves it there.
    click(*papers.options().secondCard());
    EXPECT_EQ(papers.sheet().pdfMethod(), PDFMethod::keepText);
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !papers.sheet().job().running(); }, std::chrono::seconds(60)));
    delete deck;

    // The name alone puts the file in the video group, which is enough for the codec pill to
    // exist; the contents need not be readable.
    CompressDeck& videos = open({file(u"d.mp4"_s, "no video here")});
    hold = true;
    videos.sheet().run();
    settle();
    PillSwitch& codec = *videos.options().codecPill();
    EXPECT_FALSE(codec.isEnabled());
    click(codec, 1);
    EXPECT_EQ(videos.sheet().codec(), VideoCodec::h264);
    EXPECT_EQ(codec.selection(), 0);
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !videos.sheet().job().running(); }, std::chrono::seconds(30)));
}

} // namespace
} // namespace tarnwick
