/*
 * Tests the export card within the whole sheet, because a choice made on it also shows in the
 * footer's button and in what the renderer receives. A test makes a clip, opens it, changes
 * something and calls exportNow, which returns once the export has ended; only then are the
 * renderer's recorded calls read. A finished export turns the main button into one that shows the
 * file, so a second export first needs a change of look and its return to the ready phase.
 */
#include "ui/studio/StudioExportCard.h"

#include "StudioExportFixture.h"
#include "platform/store/Defaults.h"
#include "support/ManualClock.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/studio/StudioBackgroundSection.h"
#include "ui/studio/StudioSheetState.h"

#include <QScrollArea>
#include <QSignalSpy>

#include <gtest/gtest.h>

// The studio's export card in the sheet over a recording ffmpeg made: the
// format switch, the size menu and the note, with the renderer faked to
// see what an export is handed.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Shares its name with the card's class, hence the global scope in the return type below.
class StudioExportCard : public test::StudioExportTest {
protected:
    ::tarnwick::StudioExportCard& card() const { return sheet->exportCard(); }
    // The switch is a single widget that holds its cells, so the click has to carry the cell's
    // position: 0 is MP4, 1 is GIF.
    void pick(int cell)
    {
        PillSwitch& format = card().formatSwitch();
        QTest::mouseClick(&format, Qt::LeftButton, {}, format.cellRect(cell).center().toPoint());
    }
    // Chooses the size titled `title` in the card's menu.
    void chooseSize(const QString& title)
    {
        // Fills a menu model and runs the entry's action without opening a popup. A title that is
        // not in the menu does nothing, so a wrong one shows only in the checks that follow.
        MenuModel menu;
        card().sizeMenu().build(menu);
        for (const auto& entry : menu.entries())
            if (entry->title == title)
                entry->action()();
    }
};

// The format lives outside the style: switching it changes the note and the stored default, but
// neither signals a restyle nor ends the done phase.
TEST_F(StudioExportCard, TheFormatSwitchChangesButtonAndNoteAtOnceAndIsRemembered)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    EXPECT_EQ(card().formatSwitch().titles(), (QStringList{u"MP4"_s, u"GIF"_s}));
    EXPECT_EQ(card().formatSwitch().selection(), 0);
    EXPECT_EQ(card().noteText().text(), u"Saved next to the recording; the sound stays."_s);
    ASSERT_EQ(exportNow().kind, Phase::Kind::done);

    QSignalSpy restyled(&model(), &StudioModel::styleChanged);
    pick(1);
    EXPECT_EQ(card().formatSwitch().selection(), 1);
    EXPECT_EQ(card().noteText().text(), u"GIF is made at up to 720p, 15 frames per second; sound is dropped."_s);
    EXPECT_EQ(Defaults::standard().boolean(u"studio.exportGIF"_s), true);
    EXPECT_EQ(restyled.count(), 0) << "the format is no part of the style";
    EXPECT_EQ(model().phase().kind, Phase::Kind::done);

    // The next sheet opens on GIF.
    StudioSheetState next(nullptr, std::make_shared<test::ManualClock>());
    ::tarnwick::StudioExportCard again(next);
    EXPECT_EQ(again.formatSwitch().selection(), 1);

    // Switching to GIF left the phase at done, so it takes a change of look to make the footer
    // offer an export again.
    sheet->state().binding(&StudioStyle::padding).set(0.12);
    settle();
    EXPECT_EQ(footer().mainButton().text(), u"Export GIF"_s);
    EXPECT_EQ(exportNow(), Phase::done(fileURL(inV(u"clip Studio.gif"_s))));
    ASSERT_EQ(renderer.calls().size(), 2);
    EXPECT_EQ(renderer.calls()[0].gif, std::nullopt) << "an MP4 is handed no GIF options";
    EXPECT_EQ(renderer.calls()[1].gif, (MediaConvert::GIFOptions{15, 1}));

    pick(0);
    EXPECT_EQ(footer().mainButton().text(), u"Show file"_s) << "done stays done";
    EXPECT_FALSE(sheet->state().exportGIF());
    EXPECT_EQ(card().noteText().text(), u"Saved next to the recording; the sound stays."_s);
}

// As recorded is stored as an output size of 0, and the other entries as their number.
TEST_F(StudioExportCard, TheSizeMenuOffersFiveSizesAndAsRecordedSendsZero)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    MenuModel menu;
    card().sizeMenu().build(menu);
    QStringList titles;
    QList<qsizetype> checked;
    for (qsizetype index = 0; index < menu.entries().size(); ++index) {
        titles.append(menu.entries()[index]->title);
        if (menu.entries()[index]->state == Qt::Checked)
            checked.append(index);
    }
    EXPECT_EQ(titles, (QStringList{u"720p"_s, u"1080p"_s, u"1440p"_s, u"2160p"_s, u"As recorded"_s}));
    EXPECT_EQ(checked, QList<qsizetype>{1}) << "1080 when nothing was chosen";
    EXPECT_EQ(card().sizeMenu().currentTitle(), u"1080p"_s);

    ASSERT_EQ(exportNow().kind, Phase::Kind::done);
    chooseSize(u"As recorded"_s);
    EXPECT_EQ(model().style().outputSize, 0);
    EXPECT_EQ(card().sizeMenu().currentTitle(), u"As recorded"_s);
    settle();
    EXPECT_EQ(model().phase(), Phase::ready()) << "a size is a look change";
    EXPECT_EQ(footer().mainButton().text(), u"Export MP4"_s);

    // Passes through another size and back, so the last choice has to win; choosing sizes must not
    // start a render either, which the count of two calls confirms.
    chooseSize(u"2160p"_s);
    chooseSize(u"As recorded"_s);
    // The fake renderer creates its file exclusively and fails if the name exists, so reaching
    // done a second time means the destination was free when it ran.
    ASSERT_EQ(exportNow().kind, Phase::Kind::done);
    ASSERT_EQ(renderer.calls().size(), 2);
    EXPECT_EQ(renderer.calls()[0].style.outputSize, 1080);
    EXPECT_EQ(renderer.calls()[1].style.outputSize, 0);

    // A style loaded from elsewhere shows in the menu.
    StudioStyle style = model().style();
    // Set on the model and not through the menu, so the title has to follow the model.
    style.outputSize = 1440;
    model().setStyle(style);
    EXPECT_EQ(card().sizeMenu().currentTitle(), u"1440p"_s);
}

// The fake records the captions of the project it is handed. They hold the edited text while the
// model's own project has none, so the edits are put in for the export only.
TEST_F(StudioExportCard, AnExportCarriesTheCaptionsAsEditedAndTheStyleAsItStands)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    model().setTranscript({{0.1, 0.6, u"hello there"_s}});
    model().editCaption(0, u"hello, there"_s);
    sheet->state().binding(&StudioStyle::padding).set(0.2);
    ASSERT_EQ(exportNow().kind, Phase::Kind::done);
    ASSERT_EQ(renderer.calls().size(), 1);
    ASSERT_EQ(renderer.calls()[0].captions.size(), 1);
    EXPECT_EQ(renderer.calls()[0].captions[0].text, u"hello, there"_s);
    EXPECT_EQ(renderer.calls()[0].style.padding, 0.2);
    EXPECT_TRUE(model().project()->captions.isEmpty()) << "the project itself is left as loaded";
}

// Compares the texts and buttons with the room they need, at the size the sheet is shown in.
TEST_F(StudioExportCard, NothingOnTheLastCardsOrTheFooterIsCutAtTheSheetsSize)
{
    clip(u"clip.mov"_s);
    open(u"clip.mov"_s);
    QScrollArea& scroll = sheet->scaffold().scrollArea();
    // The card sits in a scroll area and may start out of view, so it is scrolled in before its
    // texts are checked.
    scroll.ensureWidgetVisible(&card());
    settle();
    for (ThemeText* text : {&card().sizeLabel(), &card().noteText(), &footer().line()}) {
        EXPECT_TRUE(text->isVisible()) << text->text().toStdString();
        // The shown text would differ from the full one if it had been shortened; the height check
        // below catches wrapped lines that do not fit.
        EXPECT_EQ(text->shownText(), text->text());
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString();
    }
    EXPECT_GE(card().sizeMenu().width(), card().sizeMenu().sizeHint().width());
    EXPECT_GE(footer().mainButton().width(), footer().mainButton().sizeHint().width());
    EXPECT_GE(footer().secondary().width(), footer().secondary().sizeHint().width());
    EXPECT_FALSE(footer().footer().stacked()) << "the footer's two sides fit in one row";
    // In Qt a rectangle's right edge is left + width − 1, so the card's last pixel column is its
    // width less one.
    EXPECT_EQ(card().sizeMenu().geometry().right(), card().width() - 1) << "the menu ends the size row";

    ASSERT_EQ(exportNow().kind, Phase::Kind::done);
    // After the export the line holds the file name, which has to fit in full as well.
    EXPECT_EQ(footer().line().shownText(), u"clip Studio.mp4"_s);
}

} // namespace
} // namespace tarnwick
