#include "ui/videopeek/PeekOverlay.h"

#include "ui/kit/TerminalCommandField.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/videopeek/PeekPhases.h"

#include "support/EventLoop.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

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
    runEventLoop(std::chrono::milliseconds(50));
    const ThemeText& text = overlay.failure();
    EXPECT_EQ(text.text(), message);
    EXPECT_TRUE(text.alignment().testFlag(Qt::AlignHCenter));
    EXPECT_LE(text.geometry().right(), overlay.width() - 24);
    EXPECT_GE(text.geometry().left(), 24);
    EXPECT_GE(text.height(), 2 * text.fontMetrics().height());
}

} // namespace
} // namespace tarnwick::test
