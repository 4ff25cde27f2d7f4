/*
 * Drives the background card of the studio by pressing its swatches, colour well and choose
 * button, and reads the result from the model's style, the ringed swatches and the rows shown. The
 * section edits the model inside the sheet state, while scripted choosers answer for colours and
 * files, an empty script meaning that the user cancelled. Edits are counted through the sleeps
 * recorded by a manual clock, so a style set directly on the model can be told from one made by a
 * press. Swatches 0 to 5 are the presets, 6 is the colour and 7 the picture.
 */
#include "ui/studio/StudioBackgroundSection.h"

#include "capture/studio/StudioModel.h"
#include "core/theme/ControlInk.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/ColourWell.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/studio/StudioSheetState.h"
#include "ui/studio/StudioSwatch.h"
#include "ui/theme/ScriptedColorChooser.h"

#include <QColorDialog>
#include <QTest>

#include <gtest/gtest.h>

// The studio's background card over a sheet's state, pressed with QTest,
// with the colour and the picture asked of scripted choosers.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Background = StudioStyle::Background;
using Section = ::tarnwick::StudioBackgroundSection;

class StudioBackground : public test::TempHomeTest {
protected:
    // The section is shown before a test starts, because several tests ask isVisible(), which is
    // false for children of a hidden widget.
    void SetUp() override
    {
        section.resize(420, 160);
        section.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Moving the clock wakes the restyles still asleep on it. The wait lets them leave the
        // clock before the fixture's members are destroyed.
        clock->advance(1s);
        test::spinUntil([this] { return clock->sleepers() == 0; });
    }

    StudioModel& model() { return state.model(); }
    // This is the total since the test began, finished or not. It stands still when the clock
    // moves and grows by one for an edit.
    qsizetype restyles() const { return clock->sleeps().size(); }
    void press(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center()); }
    // Sets the style on the model directly, as a load would. No sleep is recorded for it, so tests
    // may prepare a style this way and still expect counts to start from 0.
    void restyle(const std::function<void(StudioStyle&)>& change)
    {
        StudioStyle style = model().style();
        change(style);
        model().setStyle(style);
    }
    // The swatches that are ringed as chosen.
    QList<qsizetype> ringed() const
    {
        // A list rather than one index, so that two rings at once or none at all would both show
        // up in a comparison.
        QList<qsizetype> chosen;
        for (qsizetype index = 0; index < section.swatches().size(); ++index)
            if (section.swatches()[index]->chosen())
                chosen.append(index);
        return chosen;
    }

    // The members below depend on this order: `state` takes the clock and its chooser reads
    // `asked` and `answers`, and `section` takes `state` and `colours`. Destruction runs
    // backwards, so the section goes first.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    QList<FileOps::FilesQuestion> asked;
    // One entry is used up by a question, from the front. With none left the chooser returns no
    // files, which stands for a cancelled dialog.
    QList<QList<QUrl>> answers;
    StudioSheetState state{nullptr, clock, [this](FileOps::FilesQuestion question, QWidget*) -> QCoro::Task<QList<QUrl>> {
                               asked.append(question);
                               co_return answers.isEmpty() ? QList<QUrl>{} : answers.takeFirst();
                           }};
    std::shared_ptr<test::ScriptedColorChooser> colours = std::make_shared<test::ScriptedColorChooser>();
    Section section{state, colours};
};

TEST_F(StudioBackground, ANewStyleRingsTheFirstPresetInOrangeAndShowsNeitherWellNorRow)
{
    const QStringList names = {u"Tarnwick"_s, u"Ocean"_s,    u"Ember"_s,  u"Mint"_s,
                               u"Graphite"_s, u"Sand"_s,     u"Colour"_s, u"Picture"_s};
    // The loop below indexes both lists by the same number, so unequal sizes have to stop the test
    // here.
    ASSERT_EQ(section.swatches().size(), names.size());
    for (qsizetype index = 0; index < names.size(); ++index) {
        EXPECT_EQ(section.swatches()[index]->toolTip(), names[index]);
        EXPECT_EQ(section.swatches()[index]->accessibleName(), names[index]);
    }
    EXPECT_EQ(ringed(), QList<qsizetype>{0});
    const StudioSwatch& first = *section.swatches()[0];
    EXPECT_EQ(first.ringWidth(), 2.5);
    EXPECT_EQ(first.ringInk(), Theme::outlineInk(signalOrange()));
    // An unchosen swatch keeps a thin ring in the ordinary control outline, so chosen and unchosen
    // differ in both width and ink.
    EXPECT_EQ(section.swatches()[1]->ringWidth(), 1);
    EXPECT_EQ(section.swatches()[1]->ringInk(), Theme::controlOutline().resolve());
    EXPECT_FALSE(section.colourRow().isVisible());
    EXPECT_FALSE(section.pictureRow().isVisible());
    // The swatches sit in one row, 10 apart, each 30 across.
    EXPECT_EQ(section.swatches()[1]->x() - section.swatches()[0]->geometry().right() - 1, 10);
    EXPECT_EQ(first.size(), QSize(30, 30));
}

TEST_F(StudioBackground, OceanChosenOverTheColourRingsOceanHidesTheWellAndRestylesOnce)
{
    // Starting from the colour makes the press change three things at once: the background kind,
    // the ring from 6 to 1 and the row of the well.
    restyle([](StudioStyle& style) { style.background = Background::color; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(section.colourRow().isVisible());
    EXPECT_EQ(ringed(), QList<qsizetype>{6});

    press(*section.swatches()[1]);
    EXPECT_EQ(model().style().background, Background::gradient);
    EXPECT_EQ(model().style().gradient, 1);
    EXPECT_EQ(ringed(), QList<qsizetype>{1});
    EXPECT_FALSE(section.colourRow().isVisible());
    // One restyle although the press changes both the background kind and the gradient number. The
    // preparation above adds none.
    EXPECT_EQ(restyles(), 1);
    EXPECT_EQ(model().style().color, 0x1C1C1Eu) << "the colour is kept for later";
}

TEST_F(StudioBackground, TheColourSwatchBringsBackTheColourChosenLast)
{
    press(section.colourSwatch());
    EXPECT_EQ(model().style().background, Background::color);
    EXPECT_EQ(model().style().color, 0x1C1C1Eu);
    EXPECT_TRUE(section.colourRow().isVisible());
    EXPECT_EQ(restyles(), 1);

    // A single pick is queued, so the first press of the well takes it and the second finds
    // nothing, which counts as cancelling.
    colours->picks.push_back(QColor(0x33, 0x66, 0x99));
    press(section.colourWell());
    ASSERT_EQ(colours->initials.size(), 1);
    EXPECT_EQ(colours->initials[0], QColor(0x1C, 0x1C, 0x1E)) << "the well starts on the stored colour";
    EXPECT_EQ(model().style().color, 0x336699u);
    EXPECT_EQ(restyles(), 2);

    press(section.colourWell());  // cancelled: nothing changes
    EXPECT_EQ(model().style().color, 0x336699u);
    EXPECT_EQ(restyles(), 2);

    // Choosing a preset writes the gradient number and leaves the colour alone, and the colour
    // swatch then changes the background kind alone. So 0x336699 and gradient 3 are both still
    // there at the end.
    press(*section.swatches()[3]);
    press(section.colourSwatch());
    EXPECT_EQ(model().style().background, Background::color);
    EXPECT_EQ(model().style().color, 0x336699u);
    EXPECT_EQ(model().style().gradient, 3) << "the gradient is kept for later too";
}

TEST_F(StudioBackground, AColourWithAlphaIsStoredOpaqueAndTheDialogOffersNoAlpha)
{
    StudioStyleBinding<QColor> well = section.colourBinding();
    // An alpha of 100 goes in and 255 comes out: the style holds just the red, green and blue
    // parts, 0x123456.
    well.set(QColor(0x12, 0x34, 0x56, 100));
    EXPECT_EQ(model().style().color, 0x123456u);
    EXPECT_EQ(well.get(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(well.get().alpha(), 255);
    EXPECT_EQ(model().style().background, Background::gradient) << "writing the colour does not choose it";
    EXPECT_EQ(restyles(), 1);

    // The program's chooser: the desktop's dialog, window-modal, no alpha.
    ColorChooser::dialog()->choose(QColor(0x12, 0x34, 0x56), &section, [](const QColor&) {});
    // The dialog is looked up below the section's window, so it has to have been given a parent
    // there.
    auto* dialog = section.window()->findChild<QColorDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->currentColor(), QColor(0x12, 0x34, 0x56));
    // Closes the dialog again so that it does not stay open over a section about to be destroyed.
    dialog->reject();
}

TEST_F(StudioBackground, ThePictureSwatchAlwaysAsksAndCancellingKeepsWhatWasThere)
{
    // `answers` is still empty here, so the question is recorded and comes back without a file.
    press(section.pictureSwatch());  // cancelled with no picture before
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].message, u"Choose a picture for the background"_s);
    EXPECT_TRUE(asked[0].onePicture);
    EXPECT_EQ(model().style().background, Background::gradient);
    EXPECT_EQ(restyles(), 0);

    answers.append({QUrl::fromLocalFile(temp.path() + u"/beach.png"_s)});
    press(section.pictureSwatch());
    // The answer passes through a coroutine, so the style may change after the press returns. The
    // wait has a limit of 5 s, and the checks after it report a failure.
    test::spinUntil([this] { return model().style().background == Background::image; }, 5s);
    EXPECT_EQ(model().style().imagePath, temp.path() + u"/beach.png"_s);
    EXPECT_EQ(model().style().background, Background::image);
    EXPECT_EQ(restyles(), 1);
    EXPECT_EQ(ringed(), QList<qsizetype>{7});
    EXPECT_TRUE(section.pictureRow().isVisible());
    EXPECT_EQ(section.pictureName().text(), u"beach.png"_s);

    press(section.pictureSwatch());  // asked again although chosen; cancelled
    // Three presses so far gave three questions, but just the one that was answered restyled.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(model().style().imagePath, temp.path() + u"/beach.png"_s);
    EXPECT_EQ(model().style().background, Background::image);
    EXPECT_EQ(restyles(), 1);

    answers.append({QUrl::fromLocalFile(temp.path() + u"/dunes.jpg"_s)});
    press(section.chooseButton());
    EXPECT_EQ(asked.size(), 4);
    // The background is a picture already, so waiting for its kind would end at once. The name is
    // what changes this time.
    test::spinUntil([this] { return section.pictureName().text() == u"dunes.jpg"_s; }, 5s);
    EXPECT_EQ(section.pictureName().text(), u"dunes.jpg"_s);

    press(*section.swatches()[2]);
    EXPECT_FALSE(section.pictureRow().isVisible());
    EXPECT_EQ(model().style().imagePath, temp.path() + u"/dunes.jpg"_s) << "the picture is kept for later";
}

TEST_F(StudioBackground, ALongPictureNameIsCutInTheMiddleBeforeChooseAtTheEnd)
{
    restyle([this](StudioStyle& style) {
        style.background = Background::image;
        style.imagePath = temp.path() + u"/holiday-photo-with-a-very-long-name.png"_s;
    });
    // Narrow enough that the name and the button cannot both have their full width, which forces
    // the name to give way.
    section.resize(240, 160);
    QCoreApplication::processEvents();
    ASSERT_TRUE(section.pictureRow().isVisible());
    const QString shown = section.pictureName().shownText();
    EXPECT_TRUE(shown.startsWith(u"holiday"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u".png"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
    const QRect choose = section.chooseButton().geometry();
    // QRect::right() is the last pixel inside, so a button that touches the edge ends at width -
    // 1.
    EXPECT_EQ(choose.right(), section.pictureRow().width() - 1) << "at the trailing edge";
    EXPECT_EQ(choose.width(), section.chooseButton().sizeHint().width()) << "the button is never squeezed";
    EXPECT_LE(section.pictureName().geometry().right(), choose.left());
}

TEST_F(StudioBackground, StylesLoadedFromElsewhereRingWhatTheyHold)
{
    // `ringed` and `row` are kept apart because they can disagree: a picture without a path rings
    // swatch 7 but has no name to show in a row.
    const struct {
        const char* what;
        Background background;
        qint64 gradient;
        std::optional<QString> imagePath;
        QList<qsizetype> ringed;
        bool row;
    } cases[] = {
        {"a picture without a path", Background::image, 0, std::nullopt, {7}, false},
        {"a picture with one", Background::image, 0, u"/p/a.png"_s, {7}, true},
        {"a preset past the table", Background::gradient, 9, std::nullopt, {}, false},
        {"a preset below it", Background::gradient, -1, std::nullopt, {}, false},
        {"the last preset", Background::gradient, 5, std::nullopt, {5}, false},
    };
    for (const auto& each : cases) {
        // Each case writes all three fields, so nothing carries over from the case before it.
        restyle([&](StudioStyle& style) {
            style.background = each.background;
            style.gradient = each.gradient;
            style.imagePath = each.imagePath;
        });
        EXPECT_EQ(ringed(), each.ringed) << each.what;
        // isVisibleTo() asks whether the row would show if the section did, which keeps the answer
        // independent of the window itself.
        EXPECT_EQ(section.pictureRow().isVisibleTo(&section), each.row) << each.what;
        EXPECT_FALSE(section.colourRow().isVisibleTo(&section)) << each.what;
    }
    // Number 9 rings nothing, yet the preset painted is the last one, number 5. The ring tells
    // what is stored, and the painting limits the number to the table.
    restyle([](StudioStyle& style) {
        style.background = Background::gradient;
        style.gradient = 9;
    });
    EXPECT_EQ(model().style().gradientPreset().name, u"Sand"_s) << "the engine paints the last preset";
    EXPECT_EQ(restyles(), 0) << "a style set from elsewhere is not an edit";
}

} // namespace
} // namespace tarnwick
