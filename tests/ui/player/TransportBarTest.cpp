/*
 * Checks the transport bar and the timeline against a real player on sequences of grey pictures
 * written to a temporary folder. Buttons and mouse events change the player, and the tests then
 * read the player's index and range or the texts the bar shows. The bar and the timeline know
 * nothing of each other here: both are built on the same player, which is the state they share. A
 * test calls make before anything else, and may call it again to start over with another sequence.
 */
#include "ui/player/TransportBar.h"

#include "PlayerSequences.h"
#include "media/player/SequencePlayer.h"
#include "support/EventLoop.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/player/Timeline.h"

#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

#include <limits>

namespace tarnwick {
namespace {

// Holds one player with the two widgets built on it. The pointers are empty until make has run, so
// click and the timeline cannot be used before that.
class TransportBarTest : public test::TempFolderTest {
protected:
    ~TransportBarTest() override
    {
        player.reset();
        // Tasks on the global pool finish here, before the members and the base fixture are
        // destroyed.
        QThreadPool::globalInstance()->waitForDone();
    }
    SequencePlayer& make(const ImageSequence& sequence)
    {
        // Both widgets were built on the old player, so they go before it is replaced below.
        bar.reset();
        timeline.reset();
        player = std::make_unique<SequencePlayer>(sequence);
        bar = std::make_unique<TransportBar>(*player);
        timeline = std::make_unique<Timeline>(*player);
        // The width is chosen for round numbers: 48 frames get 480 / 48 = 10 points each.
        timeline->resize(480, Timeline::kHeight);
        return *player;
    }
    SequencePlayer& make(const QString& first) { return make(ImageSequence(QUrl::fromLocalFile(first))); }
    void click(const QString& name) { bar->button(name)->click(); }

    std::unique_ptr<SequencePlayer> player;
    std::unique_ptr<TransportBar> bar;
    std::unique_ptr<Timeline> timeline;
};

TEST_F(TransportBarTest, EmptySequenceShowsZeroesAndStepsNowhere)
{
    // The empty frame list is passed in directly, so the sequence has no frame although it has a
    // folder and a name.
    SequencePlayer& p = make(ImageSequence(QUrl::fromLocalFile(temp.path()), QStringLiteral("none_"), 4,
                                           QStringLiteral("png"), {}));
    EXPECT_EQ(bar->frameNumber().text(), QStringLiteral("0"));
    EXPECT_EQ(bar->range().text(), QStringLiteral("/ 0–0"));
    EXPECT_EQ(bar->timecode().text(), QStringLiteral("00:00:00:00"));
    EXPECT_TRUE(bar->missing().text().isEmpty());
    // With no frames the width is that of a single frame filling the timeline, which avoids a
    // division by zero.
    EXPECT_DOUBLE_EQ(timeline->frameWidth(), 480);
    for (const char* name : {"backward.frame.fill", "forward.frame.fill", "backward.end.fill", "forward.end.fill"}) {
        click(QString::fromLatin1(name));
        EXPECT_EQ(p.index(), 0) << name;
    }
    QTest::mouseClick(timeline.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    EXPECT_EQ(p.index(), 0);
}

TEST_F(TransportBarTest, RangeAndMissingCountOfANumberedSequence)
{
    const QString first = test::player::greySequence(temp, QStringLiteral("gap"), 100, 1001);
    // The ten files 1050 to 1059 lie inside the sequence and go before it is read, so the range
    // still ends at 1100 and the gap shows only in the missing count.
    for (int number = 1050; number <= 1059; ++number)
        ASSERT_TRUE(QFile::remove(temp / QStringLiteral("gap/frame_%1.png").arg(number)));
    make(first);
    EXPECT_EQ(bar->range().text(), QStringLiteral("/ 1001–1100"));
    EXPECT_EQ(bar->missing().text(), QStringLiteral("10 missing"));
    EXPECT_FALSE(bar->missing().isHidden());
    EXPECT_EQ(bar->frameNumber().text(), QStringLiteral("1001"));

    const QString single = test::player::greySequence(temp, QStringLiteral("one"), 1, 5);
    make(single);
    EXPECT_TRUE(bar->missing().text().isEmpty());
    EXPECT_TRUE(bar->missing().isHidden());
}

TEST_F(TransportBarTest, ButtonsStepWithinTheSequenceAndTheRange)
{
    SequencePlayer& p = make(test::player::greySequence(temp, QStringLiteral("grey"), 30));
    click(QStringLiteral("backward.frame.fill"));
    EXPECT_EQ(p.index(), 0);
    click(QStringLiteral("forward.frame.fill"));
    EXPECT_EQ(p.index(), 1);
    click(QStringLiteral("forward.end.fill"));
    EXPECT_EQ(p.index(), 29);
    click(QStringLiteral("forward.frame.fill"));
    EXPECT_EQ(p.index(), 29);
    p.seek(10);
    click(QStringLiteral("In"));
    // From 20, with the in point at 10, the button must stop at 10; going to 0 would mean that it
    // ignores the range.
    p.seek(20);
    click(QStringLiteral("backward.end.fill"));
    EXPECT_EQ(p.index(), 10);
    // Frame 5 lies before the in point at 10, so marking it as the out point moves the in point to
    // 5 as well.
    p.seek(5);
    click(QStringLiteral("Out"));
    EXPECT_EQ(p.inPoint(), 5);
    EXPECT_EQ(p.outPoint(), 5);
    // Clears the range, after which the same button reaches frame 0 again.
    click(QStringLiteral("Reset"));
    p.seek(20);
    click(QStringLiteral("backward.end.fill"));
    EXPECT_EQ(p.index(), 0);
    click(QStringLiteral("play.fill"));
    EXPECT_TRUE(p.playing());
    EXPECT_EQ(bar->button(QStringLiteral("play.fill"))->property("symbol"), QStringLiteral("pause.fill"));
    // The button is still found as play.fill while it shows pause.fill: the name it is looked up
    // by stays fixed and only the symbol changes.
    click(QStringLiteral("play.fill"));
    EXPECT_FALSE(p.playing());
}

TEST_F(TransportBarTest, TimecodeAtTheRateAndADashWithoutOne)
{
    SequencePlayer& p = make(test::player::greySequence(temp, QStringLiteral("grey"), 40));
    p.seek(36);
    struct Case {
        double fps;
        const char* text;
    };
    // Frame 36 at 24 fps is one second and 12 frames, at 30 fps one second and 6. 23.976 counts 24
    // frames to a second and gives the same text as 24. Zero, negative, NaN and infinite rates
    // have no timecode and give the dash.
    for (const Case& c : {Case{23.976, "00:00:01:12"}, Case{24, "00:00:01:12"}, Case{30, "00:00:01:06"},
                          Case{0, "—"}, Case{-24, "—"}, Case{std::numeric_limits<double>::quiet_NaN(), "—"},
                          Case{std::numeric_limits<double>::infinity(), "—"}}) {
        p.setFps(c.fps);
        EXPECT_EQ(bar->timecode().text(), QString::fromUtf8(c.text)) << c.fps;
    }
    p.setFps(29.97);
    EXPECT_EQ(bar->ratePicker().shownTitle(), QStringLiteral("29.97 fps"));
    EXPECT_EQ(bar->loopPicker().shownTitle(), QStringLiteral("Loop"));
    p.setLoop(SequencePlayer::Loop::pingPong);
    EXPECT_EQ(bar->loopPicker().shownTitle(), QStringLiteral("Ping-pong"));
}

TEST_F(TransportBarTest, TimelineClickJumpsAndDraggingPastTheEndKeepsTheLast)
{
    SequencePlayer& p = make(test::player::greySequence(temp, QStringLiteral("grey"), 48));
    EXPECT_DOUBLE_EQ(timeline->frameWidth(), 10);
    // 125 / 10 = 12.5, which falls in frame 12. The button is pressed and not released, so the
    // moves below continue as a drag.
    QTest::mousePress(timeline.get(), Qt::LeftButton, Qt::NoModifier, QPoint(125, 10));
    EXPECT_EQ(p.index(), 12);
    // A move is caused by no button but carries the held ones, hence NoButton followed by
    // LeftButton. 900 / 10 would be frame 90, which is cut to the last, 47; -40 below is cut to 0.
    QMouseEvent drag(QEvent::MouseMove, QPointF(900, 10), timeline->mapToGlobal(QPointF(900, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(timeline.get(), &drag);
    EXPECT_EQ(p.index(), 47);
    QMouseEvent before(QEvent::MouseMove, QPointF(-40, 10), timeline->mapToGlobal(QPointF(-40, 10)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(timeline.get(), &before);
    EXPECT_EQ(p.index(), 0);
}

} // namespace
} // namespace tarnwick
