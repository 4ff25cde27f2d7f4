/*
 * Checks the player's toolbar against the player behind it, in both directions: a click, a menu
 * choice or a slider changes the SequencePlayer or the view, and a change made there shows up in
 * the labels, pickers and buttons. The tests open small sequences in the real window. What
 * describes the frame, such as its size, compression and layers, appears once it is decoded, so
 * they wait for shows() before reading it. Tests that need details of the row open the window
 * wide, as a narrow row leaves some out.
 */
#include "ui/player/PlayerToolbar.h"

#include "PlayerWindowFixture.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/player/HistogramPanel.h"
#include "ui/player/PlayerHud.h"
#include "ui/theme/SegmentedChoice.h"

#include <QLayout>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::spinUntil;

class PlayerToolbarTest : public test::player::PlayerWindowFixture {
protected:
    // The window wide enough for the whole row.
    PlayerView& openWide(const QString& path)
    {
        PlayerView& view = open(path);
        player.window()->resize(1600, 800);
        return view;
    }
    // Opens the picker's menu and chooses the entry titled `title`.
    static bool choose(ThemedPicker& picker, const QString& title)
    {
        // False means that no menu came up or that its top level has no such title; entries
        // further down are not searched.
        picker.click();
        ThemedMenu& menu = ThemedMenu::shared();
        if (!menu.isOpen())
            return false;
        for (const auto& entry : menu.levels().front().model->entries())
            if (entry->title == title) {
                // Copied before the menu is dismissed, so that it can run whatever becomes of the
                // entry, and with the menu already closed. The loop ends right after, as its list
                // may be gone too.
                const MenuEntry::Action action = entry->action();
                menu.dismiss();
                action();
                return true;
            }
        // The menu is shared, so one left open here would still be there for whatever uses it
        // next.
        menu.dismiss();
        return false;
    }
    static QStringList titles(const QList<ThemedPicker::Option>& options)
    {
        QStringList shown;
        for (const ThemedPicker::Option& option : options)
            shown.append(option.title);
        return shown;
    }
};

TEST_F(PlayerToolbarTest, PlainFramesShowTheirSizeAloneOnceDecoded)
{
    // Held before the window opens: otherwise the frame could be decoded before the empty state is
    // checked.
    loads.hold(QStringLiteral("frame_0001.png"));
    PlayerView& view = openWide(test::player::greySequence(temp, QStringLiteral("hd"), 2, 1, QStringLiteral("1920x1080")));
    PlayerToolbar& bar = view.toolbar();
    // Not decoded yet: no size, no compression, no layers.
    EXPECT_TRUE(bar.sizeLabel().isHidden());
    EXPECT_TRUE(bar.exrLabel().isHidden());
    EXPECT_TRUE(bar.layerPicker().isHidden());
    // The title needs no decoding; the range comes from the file names.
    EXPECT_EQ(bar.title().text(), QStringLiteral("frame_[0001-0002].png"));
    loads.release(QStringLiteral("frame_0001.png"));
    ASSERT_TRUE(shows(view, 0));
    EXPECT_FALSE(bar.sizeLabel().isHidden());
    EXPECT_EQ(bar.sizeLabel().text(), QStringLiteral("1920×1080"));
    EXPECT_TRUE(bar.exrLabel().isHidden());
    EXPECT_TRUE(bar.layerPicker().isHidden());
}

TEST_F(PlayerToolbarTest, OpenExrFramesShowCompressionAndTheirLayers)
{
    PlayerView& view = openWide(test::player::exrSequence(temp, QStringLiteral("layered"), true));
    ASSERT_TRUE(shows(view, 0));
    PlayerToolbar& bar = view.toolbar();
    EXPECT_EQ(bar.sizeLabel().text(), QStringLiteral("8×4"));
    EXPECT_FALSE(bar.exrLabel().isHidden());
    // The fixture's files are written with ZIP compression.
    EXPECT_EQ(bar.exrLabel().text(), QStringLiteral("ZIP · native"));
    ASSERT_FALSE(bar.layerPicker().isHidden());
    EXPECT_EQ(bar.layerPicker().shownTitle(), QStringLiteral("RGBA"));
    // The channels without a prefix, R, G, B and A, make up the choice RGBA; those named
    // diffuse.R, diffuse.G and diffuse.B make up one more.
    EXPECT_EQ(titles(PlayerToolbar::layerChoices(*view.player().cache().value(0))),
              (QStringList{QStringLiteral("RGBA"), QStringLiteral("diffuse")}));
    ASSERT_TRUE(choose(bar.layerPicker(), QStringLiteral("diffuse")));
    EXPECT_EQ(view.player().layer(), QStringLiteral("diffuse"));
    // The frame is decoded anew for the layer, so the wait is needed again.
    ASSERT_TRUE(shows(view, 0));
    EXPECT_EQ(bar.layerPicker().shownTitle(), QStringLiteral("diffuse"));

    // The second sequence goes into the same window. The checks below still use the toolbar of the
    // first one, so they rest on the window keeping its view.
    PlayerView& plain = open(test::player::exrSequence(temp, QStringLiteral("plain"), false));
    ASSERT_TRUE(shows(plain, 0));
    // With the plain channels alone there is nothing to choose, so the list is empty, not one
    // entry long, and the picker hides.
    EXPECT_TRUE(PlayerToolbar::layerChoices(*plain.player().cache().value(0)).isEmpty());
    EXPECT_TRUE(bar.layerPicker().isHidden());
    EXPECT_EQ(bar.exrLabel().text(), QStringLiteral("ZIP · native"));
}

TEST_F(PlayerToolbarTest, ValuesAreSignedAndDoubleClicksSetThemNeutral)
{
    PlayerView& view = open(test::player::greySequence(temp, QStringLiteral("grey"), 2));
    PlayerToolbar& bar = view.toolbar();
    SequencePlayer& p = view.player();
    EXPECT_EQ(bar.exposureValue().text(), QStringLiteral("+0.0"));
    EXPECT_EQ(bar.gammaValue().text(), QStringLiteral("1.00"));
    p.setExposure(-3);
    p.setGamma(2.2);
    EXPECT_EQ(bar.exposureValue().text(), QStringLiteral("-3.0"));
    EXPECT_EQ(bar.gammaValue().text(), QStringLiteral("2.20"));
    // One decimal, always with a sign: 0.24 rounds down to +0.2 and 9.96 up to +10.0, a digit
    // longer.
    EXPECT_EQ(PlayerToolbar::exposureText(0.24), QStringLiteral("+0.2"));
    EXPECT_EQ(PlayerToolbar::exposureText(9.96), QStringLiteral("+10.0"));
    // Neutral is 1 for gamma and 0 for exposure. Each double click must leave the other value
    // alone, so exposure is still −3 after the first.
    QTest::mouseDClick(&bar.gammaValue(), Qt::LeftButton);
    EXPECT_EQ(p.gamma(), 1);
    EXPECT_EQ(bar.gammaValue().text(), QStringLiteral("1.00"));
    EXPECT_EQ(p.exposure(), -3);
    QTest::mouseDClick(&bar.exposureValue(), Qt::LeftButton);
    EXPECT_EQ(p.exposure(), 0);
    EXPECT_EQ(bar.exposureValue().text(), QStringLiteral("+0.0"));

    // The sliders span −10…10 and 0.2…4; a press at the far end sets the top.
    EXPECT_EQ(bar.exposureSlider().lower(), -10);
    EXPECT_EQ(bar.exposureSlider().upper(), 10);
    EXPECT_EQ(bar.gammaSlider().lower(), 0.2);
    EXPECT_EQ(bar.gammaSlider().upper(), 4);
    ThemeSlider& slider = bar.exposureSlider();
    // The last pixel inside the slider has to give exactly 10, not a value just short of it.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(slider.width() - 1, slider.height() / 2));
    EXPECT_EQ(p.exposure(), 10);
    EXPECT_EQ(bar.exposureValue().text(), QStringLiteral("+10.0"));
}

TEST_F(PlayerToolbarTest, ChannelSegmentsTransformAndSwitchesWriteThePlayer)
{
    PlayerView& view = openWide(test::player::greySequence(temp, QStringLiteral("grey"), 2));
    ASSERT_TRUE(shows(view, 0));
    PlayerToolbar& bar = view.toolbar();
    SequencePlayer& p = view.player();
    EXPECT_EQ(bar.channels().labels(), (QStringList{"RGB", "R", "G", "B", "A", "L"}));
    // The segments keep their natural width even in a wide row, where the layout has room to
    // stretch them.
    EXPECT_EQ(bar.channels().width(), bar.channels().sizeHint().width());
    // Segment 5 is L, the last label. The next check goes the other way: green set on the player
    // must choose segment 2.
    QTest::mouseClick(&bar.channels(), Qt::LeftButton, {}, bar.channels().segment(5).center().toPoint());
    EXPECT_EQ(p.channel(), SequencePlayer::ChannelView::luminance);
    p.setChannel(SequencePlayer::ChannelView::green);
    EXPECT_EQ(bar.channels().chosen(), 2);

    EXPECT_EQ(bar.transformPicker().shownTitle(), QStringLiteral("sRGB"));
    ASSERT_TRUE(choose(bar.transformPicker(), QStringLiteral("Linear (raw)")));
    EXPECT_EQ(p.transform(), SequencePlayer::DisplayTransform::linear);
    EXPECT_EQ(bar.transformPicker().shownTitle(), QStringLiteral("Linear (raw)"));

    EXPECT_TRUE(bar.hudButton().isChecked());
    bar.hudButton().click();
    EXPECT_FALSE(p.showHUD());
    EXPECT_TRUE(view.hud().isHidden());
    // The key toggles the same setting as the button, so the button has to follow a change it
    // didn't make.
    test::player::PlayerWindowFixture::key(view, Qt::Key_H);
    EXPECT_TRUE(bar.hudButton().isChecked());
    EXPECT_FALSE(view.hud().isHidden());
}

TEST_F(PlayerToolbarTest, HistogramSwitchFillsAtOnceOnlyWhileTheFrameIsDecoded)
{
    PlayerView& view = open(test::player::greySequence(temp, QStringLiteral("grey"), 30));
    ASSERT_TRUE(shows(view, 0));
    PlayerToolbar& bar = view.toolbar();
    EXPECT_TRUE(view.histogramPanel().isHidden());
    bar.histogramButton().click();
    EXPECT_TRUE(view.player().showHistogram());
    EXPECT_FALSE(view.histogramPanel().isHidden());
    // No wait here: the frame is already decoded, so the histogram has to be filled by the click
    // itself. The three lists are one for each of R, G and B.
    ASSERT_EQ(view.histogram().size(), 3U);
    // The first frame's level is 4 × 0, so its 64 × 36 pixels all fall into the first bin.
    EXPECT_EQ(view.histogram()[0][0], 64 * 36);
    EXPECT_EQ(view.histogramPanel().histogram(), view.histogram());
    const std::vector<std::vector<int>> first = view.histogram();

    bar.histogramButton().click();
    EXPECT_TRUE(view.histogramPanel().isHidden());
    // Numbering starts at 1, so position 28 is frame_0029.png. Held, it leaves the playhead on a
    // frame that can't be counted yet.
    loads.hold(QStringLiteral("frame_0029.png"));
    view.player().seek(28);
    bar.histogramButton().click();
    EXPECT_FALSE(view.player().cache().contains(28));
    // Until the frame arrives the old counts stay, in the view and in the panel; an empty or
    // half-filled histogram would fail here.
    EXPECT_EQ(view.histogram(), first);
    EXPECT_EQ(view.histogramPanel().histogram(), first);
    loads.release(QStringLiteral("frame_0029.png"));
    ASSERT_TRUE(shows(view, 28));
    // Level 4 × 28 = 112 puts the pixels into another bin than the black first frame's.
    EXPECT_NE(view.histogram(), first);
}

TEST_F(PlayerToolbarTest, ANarrowRowLeavesOutDetailsBeforeCuttingTheSwitches)
{
    PlayerView& view = openWide(test::player::exrSequence(temp, QStringLiteral("layered"), true));
    ASSERT_TRUE(shows(view, 0));
    PlayerToolbar& bar = view.toolbar();
    EXPECT_FALSE(bar.exrLabel().isHidden());
    // isVisibleTo() also notices a hidden parent between the slider and the bar, which isHidden()
    // on the slider would miss.
    EXPECT_TRUE(bar.gammaSlider().isVisibleTo(&bar));
    player.window()->resize(1180, 800);
    // The new size reaches the bar through the event loop, so its width is waited for before
    // looking at what it left out.
    ASSERT_TRUE(spinUntil([&] { return bar.width() == 1180; }));
    // The compression label goes first; the size and the gamma slider follow in the narrower row
    // below. The layer picker stays, as it is a control and not a detail.
    EXPECT_TRUE(bar.exrLabel().isHidden());
    player.window()->resize(720, 420);
    ASSERT_TRUE(spinUntil([&] { return bar.width() == 720; }));
    EXPECT_TRUE(bar.exrLabel().isHidden());
    EXPECT_TRUE(bar.sizeLabel().isHidden());
    EXPECT_FALSE(bar.gammaSlider().isVisibleTo(&bar));
    EXPECT_FALSE(bar.layerPicker().isHidden());
    // Were the layout's minimum wider than the bar, the row would be cut off at its end, and with
    // it the histogram switch checked next.
    EXPECT_LE(bar.layout()->minimumSize().width(), bar.width());
    const QRect shown = bar.histogramButton().geometry();
    EXPECT_GE(shown.left(), 0);
    EXPECT_LE(shown.right(), bar.width());
    // Leaving out has to be undone once there is room again.
    player.window()->resize(1600, 800);
    ASSERT_TRUE(spinUntil([&] { return bar.width() == 1600; }));
    EXPECT_FALSE(bar.exrLabel().isHidden());
    EXPECT_TRUE(bar.gammaSlider().isVisibleTo(&bar));
}

TEST_F(PlayerToolbarTest, ActualSizeRecentresAndFitKeepsThePan)
{
    PlayerView& view = open(test::player::greySequence(temp, QStringLiteral("grey"), 2));
    PlayerToolbar& bar = view.toolbar();
    // A pan other than 0 is set first, or the two buttons couldn't be told apart by what they do
    // to it.
    view.setZoom(3, QSizeF(30, -12));
    bar.fitButton().click();
    // Fitting is zoom 0, in the view and passed on to the canvas, and the pan of (30, −12)
    // survives it. Actual size sets zoom 1 and clears the pan in both.
    EXPECT_EQ(view.zoom(), 0);
    EXPECT_EQ(view.pan(), QSizeF(30, -12));
    EXPECT_EQ(view.canvas().zoom(), 0);
    bar.actualSizeButton().click();
    EXPECT_EQ(view.zoom(), 1);
    EXPECT_EQ(view.pan(), QSizeF(0, 0));
    EXPECT_EQ(view.canvas().pan(), QSizeF(0, 0));
    EXPECT_EQ(bar.fitButton().toolTip(), QStringLiteral("Fit (F)"));
    EXPECT_EQ(bar.actualSizeButton().toolTip(), QStringLiteral("Actual size (1)"));
}

} // namespace
} // namespace tarnwick
