/*
 * Checks the overlay that covers the video player by setting phases on a PeekStatusModel and
 * reading back the overlay's widgets. The overlay follows its model, so setPhase() is the main
 * input; the other is the application's state, which calls the retry callback while the ffmpeg
 * hint shows. Wording, click-through and wrapping are read from widget properties. The last test
 * instead grabs pictures of the phases and measures how much of them is light.
 */
#include "ui/videopeek/PeekOverlay.h"

#include "ui/kit/TerminalCommandField.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/videopeek/PeekPhases.h"

#include "support/EventLoop.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Kind = PeekPhase::Kind;

TEST(PeekOverlayTest, ThePercentIsTheWholePartDone)
{
    PeekStatusModel model;
    PeekOverlay overlay(model, {});
    struct Case {
        double fraction;
        QString shown;
    };
    // The percentage is cut down, not rounded: 0.999 shows as 99 %, so 100 % appears only at a
    // full 1. The bar keeps the exact fraction.
    for (const Case& c : {Case{0, u"0 %"_s}, Case{0.42, u"42 %"_s}, Case{0.999, u"99 %"_s}, Case{1, u"100 %"_s}}) {
        model.setPhase(PeekPhase::preparing(c.fraction));
        EXPECT_EQ(overlay.percent().text(), c.shown);
        EXPECT_DOUBLE_EQ(overlay.bar().fraction(), c.fraction);
    }
    EXPECT_EQ(overlay.bar().width(), 240);
    EXPECT_EQ(overlay.preparingTitle().text(), u"Preparing preview with ffmpeg…"_s);
}

TEST(PeekOverlayTest, ClicksGoThroughWhileLoadingOrPlayingOnly)
{
    PeekStatusModel model;
    PeekOverlay overlay(model, {});
    struct Case {
        PeekPhase phase;
        bool through;
    };
    const Case cases[] = {
        {PeekPhase::preparing(0.1), false}, {PeekPhase::loading(), true},   {PeekPhase::needsFFmpeg(u"MKV"_s), false},
        {PeekPhase::playing(), true},       {PeekPhase::failed(u"x"_s), false},
    };
    for (const Case& c : cases) {
        model.setPhase(c.phase);
        // With this attribute Qt delivers mouse events as if the overlay were not there, so they
        // reach the player below. In the other phases the overlay has to take them itself, or its
        // own controls could not be clicked.
        EXPECT_EQ(overlay.testAttribute(Qt::WA_TransparentForMouseEvents), c.through) << int(c.phase.kind);
    }
}

TEST(PeekOverlayTest, TheHintOffersTheDistributionsCommandOnly)
{
    PeekStatusModel model;
    int retries = 0;
    PeekOverlay overlay(model, [&] { ++retries; });
    model.setPhase(PeekPhase::needsFFmpeg(u"WEBM"_s));
    EXPECT_EQ(overlay.headline().text(), u"Tarnwick can’t play WEBM video."_s);
    EXPECT_EQ(overlay.command().command(), u"sudo apt install ffmpeg"_s);
    EXPECT_EQ(overlay.command().title(), u"Install ffmpeg"_s);
    EXPECT_EQ(overlay.command().surface(), TerminalCommandField::Surface::video);
    model.setPhase(PeekPhase::needsFFmpeg(QString()));
    EXPECT_EQ(overlay.headline().text(), u"Tarnwick can’t play  video."_s);

    // Coming back to the application asks again, only while the hint shows.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(retries, 1);
    model.setPhase(PeekPhase::failed(u"x"_s));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(retries, 1);
}

TEST(PeekOverlayTest, ALongFailureWrapsCentredInsideThePanel)
{
    PeekStatusModel model;
    PeekOverlay overlay(model, {});
    overlay.resize(480, 270);
    overlay.show();
    const QString message = u"ffmpeg: Error while decoding stream #0:0: Invalid data found when processing input, "
                            "and the rest of the file could not be read either."_s;
    model.setPhase(PeekPhase::failed(message));
    // Gives the layout time to place the wrapped text before its geometry is read.
    runEventLoop(std::chrono::milliseconds(50));
    const ThemeText& text = overlay.failure();
    EXPECT_EQ(text.text(), message);
    EXPECT_TRUE(text.alignment().testFlag(Qt::AlignHCenter));
    // The text keeps 24 pixels clear on both sides of the 480 wide overlay. A height of at least
    // two lines then shows that it wrapped and was not cut short.
    EXPECT_LE(text.geometry().right(), overlay.width() - 24);
    EXPECT_GE(text.geometry().left(), 24);
    EXPECT_GE(text.height(), 2 * text.fontMetrics().height());
}

// The share of the picture's pixels at least as light as `least` (0…255).
double lightShare(const QImage& picture, int least)
{
    qsizetype light = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            light += qGray(picture.pixel(x, y)) >= least;
    // The pixel count is the divisor, so the picture must not be empty.
    return double(light) / double(picture.width() * picture.height());
}

// Each phase with words, in light and dark, at the panel's least content
// size: white words on black that fit (saved as pictures to look at when
// TARNWICK_SHOTS names a folder).
TEST(PeekOverlayTest, EveryPhaseDrawsLightWordsOnBlackInBothAppearances)
{
    const QString shots = QProcessEnvironment::systemEnvironment().value(u"TARNWICK_SHOTS"_s);
    for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
        // The appearance is shared by the whole process. It is set before the overlay is made and
        // put back to light after the loop, so that later tests do not inherit dark.
        Theme::applyAppearance(mode);
        PeekStatusModel model;
        // On the panel's black, as in the peek.
        QWidget panel;
        // Without this a child or plain widget need not paint its palette's window colour, and the
        // picture would lack the black ground.
        panel.setAutoFillBackground(true);
        QPalette black = panel.palette();
        black.setColor(QPalette::Window, Qt::black);
        panel.setPalette(black);
        panel.resize(480, 270);
        // Declared after the panel and so destroyed before it: the overlay leaves its parent in
        // time, and the panel does not try to delete an object on the stack.
        PeekOverlay overlay(model, {}, &panel);
        overlay.resize(480, 270);
        panel.show();
        const struct {
            const char* name;
            PeekPhase phase;
        } phases[] = {
            {"loading", PeekPhase::loading()},
            {"preparing", PeekPhase::preparing(0.42)},
            {"install", PeekPhase::needsFFmpeg(u"MKV"_s)},
            {"failure", PeekPhase::failed(u"ffmpeg: Invalid data found when processing input"_s)},
        };
        for (const auto& p : phases) {
            model.setPhase(p.phase);
            runEventLoop(std::chrono::milliseconds(30));
            QImage picture = panel.grab().toImage();
            if (p.phase.kind == Kind::loading) {
                // Nothing of its own over the player but the turning arc.
                EXPECT_LT(lightShare(picture, 100), 0.01);
            } else {
                // At one pixel per point the picture has 480 × 270 = 129,600 pixels, so more than
                // 388 of them must be light. That is little enough for thin lettering, yet a blank
                // page fails.
                EXPECT_GT(lightShare(picture, 140), 0.003) << p.name;
                EXPECT_LE(overlay.currentPage()->minimumSizeHint().width(), overlay.width()) << p.name;
                EXPECT_LE(overlay.currentPage()->sizeHint().height(), overlay.height()) << p.name;
            }
            if (!shots.isEmpty())
                picture.save(shots + u"/peek-%1-%2.png"_s.arg(QString::fromLatin1(p.name), mode.rawValue()));
        }
    }
    Theme::applyAppearance(AppearanceMode::light);
}

} // namespace
} // namespace tarnwick::test
