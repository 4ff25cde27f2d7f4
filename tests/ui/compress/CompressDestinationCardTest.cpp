/*
 * Tests the card that chooses where the reduced copies go, together with the footer that starts,
 * stops and leaves a run. The page tests open a page through the shared fixture, click a control
 * or set an option on the sheet, and compare the sheet's destination with the card's lines and the
 * footer's buttons. The fixture supplies the outside answers: `picked` is the folder chooser's
 * reply, `hold` keeps a reduction from ending and `dismissed` counts requests to close. The
 * footer's titles are checked from a table without a page.
 */
#include "ui/compress/CompressDestinationCard.h"

#include "actions/archives/ArchiveBrowser.h"
#include "core/listing/FolderSource.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "ui/compress/CompressDeckFixture.h"
#include "ui/compress/CompressDestinationRules.h"
#include "ui/compress/CompressFooterRules.h"
#include "ui/compress/CompressResultsSummary.h"
#include "ui/compress/CompressRunFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using CompressSheet::Destination;
using test::CompressDeckTest;

// Clicks the middle of the widget and handles the events queued by then. The answer of the folder
// chooser comes through a coroutine, so tests that click the folder button also call settle().
void click(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
    QCoreApplication::processEvents();
}

// Clicks one cell of the switch; in the destination card 0 is the same folder, 1 the other pane
// and 2 replace.
void click(PillSwitch& pill, int index)
{
    QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.cellRect(index).center().toPoint());
    QCoreApplication::processEvents();
}

TEST_F(CompressDeckTest, TheLinesNameTheFolderAndTheFirstCopy)
{
    // The upper-case ending shows which names are rebuilt: a copy that may become a JPEG ends in
    // ".jpg", while one that stays a PNG keeps ".PNG". The second file only adds "and 1 more".
    CompressDeck& page = open({png(u"photo.PNG"_s), png(u"b.png"_s)});
    CompressDestinationCard& card = page.destination();
    EXPECT_EQ(card.pill().titles(), (QStringList{u"Same folder"_s, u"Other pane"_s, u"Replace"_s}));
    EXPECT_EQ(card.pill().selection(), 0);
    EXPECT_EQ(card.folderLine().text(), u"w /"_s);
    EXPECT_EQ(card.nameLine().text(), u"photo (compressed).jpg and 1 more"_s);
    EXPECT_EQ(card.transparencyLine().text(), u"JPEG if opaque · PNG if transparent"_s);
    page.sheet().setAllowJPEG(false);
    settle();
    EXPECT_EQ(card.nameLine().text(), u"photo (compressed).PNG and 1 more"_s);
    EXPECT_FALSE(card.transparencyLine().isVisibleTo(&card));
    page.sheet().setAllowJPEG(true);

    click(card.pill(), 1);
    EXPECT_EQ(page.sheet().destination(), Destination::otherPane);
    EXPECT_EQ(card.folderLine().text(), u"out /"_s);
    click(card.pill(), 2);
    EXPECT_EQ(page.sheet().destination(), Destination::replace);
    EXPECT_EQ(card.folderLine().text(), u"Replaces the original — it goes to the Trash"_s);
    // The copy takes the original's place, so the name has no "(compressed)", but the ending still
    // changes with the format.
    EXPECT_EQ(card.nameLine().text(), u"photo.jpg and 1 more"_s);
    EXPECT_EQ(page.footer().hint().text(), u"Original goes to the Trash"_s);
}

TEST_F(CompressDeckTest, TheTransparencyLineNamesTheFirstLosslessFormat)
{
    // The JPEG is passed over and the TIFF comes before the PNG, so the line names TIFF.
    CompressDeck& page = open({jpeg(u"a.jpg"_s, 80), tiff(u"b.tif"_s), png(u"c.png"_s)});
    EXPECT_EQ(page.destination().transparencyLine().text(), u"JPEG if opaque · TIFF if transparent"_s);
    // By resolution PNG and TIFF stay lossless, so there is no choice of format to explain and the
    // line goes away.
    page.sheet().setLockResolution(false);
    page.sheet().setImageMethod(Compressor::ImageMethod::resolution);
    settle();
    EXPECT_FALSE(page.destination().transparencyLine().isVisibleTo(&page));
    delete deck;

    QList<QUrl> lossy{jpeg(u"d.jpg"_s, 80)};
    // heic() gives nothing where the machine can't encode one; the test then covers the JPEG
    // alone.
    if (const std::optional<QUrl> photo = heic(u"e.heic"_s))
        lossy.append(*photo);
    CompressDeck& none = open(lossy);
    EXPECT_FALSE(none.destination().transparencyLine().isVisibleTo(&none));
}

TEST_F(CompressDeckTest, APickedFolderBecomesTheDestinationAndCancellingKeepsTheLast)
{
    CompressDeck& page = open({jpeg(u"a.jpg"_s, 80)});
    CompressDestinationCard& card = page.destination();
    EXPECT_EQ(card.folderButton().toolTip(), u"Choose a folder…"_s);
    click(card.pill(), 1);
    const QString home = QDir::homePath();
    QDir().mkpath(home + u"/Desktop/Small"_s);
    picked = fileURL(home + u"/Desktop/Small"_s);
    click(card.folderButton());
    settle();
    ASSERT_EQ(asked.size(), 1);
    // The chooser opens in the folder of the source, even though the other pane, which shows
    // "out", is the destination at this moment.
    EXPECT_EQ(asked[0].startFolder, url(u"w"_s));
    EXPECT_EQ(asked[0].confirmTitle, u"Save Here"_s);
    EXPECT_EQ(page.sheet().destination(), Destination::custom);
    // No cell stands for a picked folder, so none is selected.
    EXPECT_EQ(card.pill().selection(), -1);
    EXPECT_EQ(card.folderLine().text(), u"~ / Desktop / Small /"_s);

    // An empty answer is a cancelled chooser: the question is still recorded, but destination and
    // folder stay as they were.
    picked = std::nullopt;
    click(card.folderButton());
    settle();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].startFolder, fileURL(home + u"/Desktop/Small"_s)) << "the panel opens in the last choice";
    EXPECT_EQ(page.sheet().destination(), Destination::custom);
    EXPECT_EQ(page.sheet().customFolder(), fileURL(home + u"/Desktop/Small"_s));

    // A folder outside home, and one whose name only begins like home's.
    const std::pair<QString, QString> table[] = {
        {u"/Volumes/Work"_s, u"/ Volumes / Work /"_s},
        {home + u"2/Out"_s, QString(home + u"2/Out"_s).replace(u'/', u" / "_s).trimmed() + u" /"_s},
    };
    // The second row guards the "~" against a bare prefix match. With a home of /home/user the
    // folder is /home/user2/Out, which must read "/ home / user2 / Out /" and not begin with "~".
    for (const auto& [folder, shown] : table) {
        picked = QUrl::fromLocalFile(folder);
        click(card.folderButton());
        settle();
        EXPECT_EQ(card.folderLine().text(), shown);
    }
}

TEST_F(CompressDeckTest, AnOtherPaneInsideAnArchiveBlocksTheRunUntilAnotherChoice)
{
    // Has to be in place before open(), which takes the right pane to a folder inside the archive.
    FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
    temp.file(u"pack/Docs/a.txt"_s, "inside");
    // Zipped from within "pack", so the members begin with "Docs/" and the pane's path is
    // "Pack.zip/Docs".
    ASSERT_EQ(ProcessRunner::run(u"/usr/bin/zip"_s, {u"-qr"_s, temp / u"Pack.zip"_s, u"Docs"_s},
                                 {.directory = temp / u"pack"_s})
                  .status,
              0);
    CompressDeck& page = open({jpeg(u"a.jpg"_s, 80)}, u"Pack.zip/Docs"_s);
    // The other pane doesn't matter while the copies go to the source's own folder.
    EXPECT_TRUE(page.footer().mainButton().actionEnabled());
    click(page.destination().pill(), 1);
    EXPECT_EQ(page.destination().folderLine().text(), u"The other pane is not a writable folder"_s);
    EXPECT_EQ(page.destination().folderLine().ink(), Theme::dangerText());
    EXPECT_FALSE(page.footer().mainButton().actionEnabled());
    // A click on the button while it is off must not start a job.
    click(page.footer().mainButton());
    EXPECT_FALSE(page.sheet().job().running());
    click(page.destination().pill(), 0);
    EXPECT_TRUE(page.footer().mainButton().actionEnabled());
    EXPECT_EQ(page.destination().folderLine().ink(), Theme::textDim().resolve());
}

TEST(CompressFooterText, TheTitleCountsTheFilesOfTheGroup)
{
    using CompressSheet::Group;
    // One file gives the singular without a number; other counts, 0 included, give the number and
    // the plural.
    const struct {
        Group group;
        qsizetype count;
        QString title;
    } table[] = {
        {Group::images, 1, u"Reduce image"_s}, {Group::video, 1, u"Reduce video"_s},
        {Group::pdf, 1, u"Reduce PDF"_s},      {Group::office, 1, u"Reduce file"_s},
        {Group::office, 3, u"Reduce 3 files"_s}, {Group::images, 0, u"Reduce 0 images"_s},
        {Group::video, 2, u"Reduce 2 videos"_s}, {Group::pdf, 12, u"Reduce 12 PDFs"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(CompressSheet::footerTitle(row.group, row.count), row.title);
}

TEST_F(CompressDeckTest, TheFooterStopsARunAndAfterwardsClosesOrCancels)
{
    CompressDeck& page = open({jpeg(u"a.jpg"_s, 200)});
    CompressRunFooter& footer = page.footer();
    EXPECT_EQ(footer.mainButton().text(), u"Reduce image"_s);
    EXPECT_EQ(footer.dismissButton().text(), u"Cancel"_s);
    EXPECT_EQ(footer.hint().text(), u"Original stays untouched"_s);
    // With no run going, the button asks the window to close the sheet, which the fixture counts.
    click(footer.dismissButton());
    EXPECT_EQ(dismissed, 1);

    // Keeps the reduction waiting so that the footer can be checked in the middle of a run.
    hold = true;
    click(footer.mainButton());
    ASSERT_TRUE(spinUntil([&] { return started == 1; }));
    settle();
    EXPECT_TRUE(footer.stopButton().isVisibleTo(&footer));
    EXPECT_FALSE(footer.dismissButton().isVisibleTo(&footer));
    EXPECT_FALSE(footer.mainButton().actionEnabled());
    EXPECT_EQ(footer.status().text(), u"Reducing a.jpg…"_s);
    click(footer.stopButton());
    // The job counts as cancelled at once, though the reducer is still waiting on `hold`, which
    // doesn't look at the cancel flag.
    EXPECT_TRUE(page.sheet().job().cancelled());
    // Until the run itself ends, Stop and the bar stay.
    EXPECT_TRUE(footer.stopButton().isVisibleTo(&footer));
    // Lets the reducer go on so that the run can end; only then does the dismiss button return.
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !page.sheet().job().running(); }, std::chrono::seconds(30)));
    settle();
    EXPECT_FALSE(footer.stopButton().isVisibleTo(&footer));
    EXPECT_TRUE(footer.dismissButton().isVisibleTo(&footer));
    EXPECT_TRUE(footer.mainButton().actionEnabled());
}

TEST_F(CompressDeckTest, OnlyFailuresLeaveCancelBesideTheResults)
{
    CompressDeck& page = open({file(u"broken.jpg"_s, "not a picture")});
    runToEnd();
    // Without a single reduced file the button stays "Cancel" instead of "Close", and the results
    // show the tally but no totals, as there are no sizes to compare.
    EXPECT_EQ(page.footer().dismissButton().text(), u"Cancel"_s);
    EXPECT_FALSE(page.footer().hint().isVisibleTo(&page));
    EXPECT_TRUE(page.footer().results().isVisibleTo(&page));
    EXPECT_EQ(page.footer().results().tallyText().text(), u"1 failed"_s);
    EXPECT_FALSE(page.footer().results().totals().isVisibleTo(&page));
}

TEST_F(CompressDeckTest, NothingToReduceLeavesTheButtonOff)
{
    // A text file belongs to no group, so the page falls back to images with a count of 0. With no
    // first file the name line is empty and the folder line is left with only its closing slash.
    CompressDeck& page = open({file(u"notes.txt"_s, "words")});
    EXPECT_EQ(page.footer().mainButton().text(), u"Reduce 0 images"_s);
    EXPECT_FALSE(page.footer().mainButton().actionEnabled());
    EXPECT_EQ(page.destination().nameLine().text(), QString());
    EXPECT_EQ(page.destination().folderLine().text(), u" /"_s);
}

} // namespace
} // namespace tarnwick
