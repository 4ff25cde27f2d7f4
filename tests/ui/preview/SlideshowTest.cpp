/*
 * Drives the shared slideshow with key events and checks its index, label, pause state, picture
 * and pointer. Each case reaches the same Slideshow::shared() object, so it starts it on freshly
 * saved pictures of one flat colour, and TearDown stops it again. Keys go either through press,
 * which aims at the slideshow window while there is one, or straight to the receiver, whose list
 * tells which keys got past the slideshow. Pictures are read away from the main thread, so a test
 * spins the event loop until the expected colour shows before it relies on it.
 */
#include "ui/preview/Slideshow.h"

#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "support/HeldWorkPool.h"
#include "ui/PaneFixture.h"
#include "ui/preview/SlideshowWindow.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// A window that counts the keys that reach it.
class KeyCounter : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

class SlideshowTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        receiver.setFocusPolicy(Qt::StrongFocus);
        receiver.resize(300, 200);
        receiver.show();
        receiver.setFocus();
    }

    void TearDown() override
    {
        // The slideshow is shared, so one left running would carry its window and key handling
        // into the next test.
        Slideshow::shared().stop();
        // Deferred deletes wait for an event loop that a finished test no longer runs, so they are
        // carried out by hand here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Saves a picture of one flat colour and returns its URL, so that a single pixel is enough to
    // tell pictures apart. A name with a folder in it, such as s/1.png, needs that folder made
    // first, because QImage::save creates none.
    QUrl picture(const QString& name, QColor color, QSize size = QSize(64, 48))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path));
        return url(name);
    }

    // Keys go where the user would type: to the window that has the keys.
    static void press(Qt::Key key)
    {
        // Looked up anew for each key, since a start or a stop changes which window there is.
        QWidget* target = Slideshow::shared().window();
        QTest::keyClick(target ? static_cast<QWidget*>(target) : QApplication::focusWidget(), key);
    }

    // Reads the centre pixel. While no picture has arrived it returns an invalid QColor, which
    // equals none of the colours waited for, so it can be polled. Call it only while the slideshow
    // has a window.
    static QColor shownColor()
    {
        const QImage& shown = Slideshow::shared().window()->picture();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    KeyCounter receiver;
};

// Of three pictures, Left from index 0 wraps to 2, Right from 2 wraps to 0, and Return steps
// forward like Right, from 0 to 1. The label counts from one, so index 2 reads 3 / 3.
TEST_F(SlideshowTest, StepsWrapBothWaysAndTheLabelNamesThePosition)
{
    const QList<QUrl> images{picture("a.png", Qt::red), picture("b.png", Qt::green), picture("c.png", Qt::blue)};
    Slideshow& show = Slideshow::shared();
    show.start(images, &receiver);
    ASSERT_TRUE(show.isShowing());
    EXPECT_TRUE(show.window()->isFullScreen());
    EXPECT_EQ(show.window()->labelText(), QStringLiteral("1 / 3  \u00B7  a.png"));

    press(Qt::Key_Left);
    EXPECT_EQ(show.index(), 2);
    EXPECT_EQ(show.window()->labelText(), QStringLiteral("3 / 3  \u00B7  c.png"));
    press(Qt::Key_Right);
    EXPECT_EQ(show.index(), 0);
    press(Qt::Key_Return);
    EXPECT_EQ(show.index(), 1);
    EXPECT_TRUE(receiver.keys.isEmpty());
}

// With one picture the next and the previous place are both index 0, so each step lands where it
// began.
TEST_F(SlideshowTest, ASinglePictureStaysAtOneOfOne)
{
    Slideshow& show = Slideshow::shared();
    show.start({picture("only.png", Qt::red)});
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}) {
        press(key);
        EXPECT_EQ(show.index(), 0);
        EXPECT_EQ(show.window()->labelText(), QStringLiteral("1 / 1  \u00B7  only.png"));
    }
}

TEST_F(SlideshowTest, SpacePausesWithAYellowLabelAndResumes)
{
    Slideshow& show = Slideshow::shared();
    show.start({picture("a.png", Qt::red), picture("b.png", Qt::green)});
    // White at alpha 178 of 255, about 70 percent opaque.
    const QColor playing(255, 255, 255, 178);
    EXPECT_FALSE(show.isPaused());
    EXPECT_EQ(show.window()->labelColor(), playing);

    press(Qt::Key_Space);
    EXPECT_TRUE(show.isPaused());
    EXPECT_EQ(show.window()->labelColor(), Theme::signalYellow());
    // Stepping while paused keeps it paused.
    press(Qt::Key_Right);
    EXPECT_EQ(show.index(), 1);
    EXPECT_TRUE(show.isPaused());

    press(Qt::Key_Space);
    EXPECT_FALSE(show.isPaused());
    EXPECT_EQ(show.window()->labelColor(), playing);
    EXPECT_TRUE(receiver.keys.isEmpty());
}

TEST_F(SlideshowTest, EscapeEndsAndKeysReachTheWindowAgain)
{
    Slideshow& show = Slideshow::shared();
    show.start({picture("a.png", Qt::red), picture("b.png", Qt::green)}, &receiver);
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // window is gone.
    QPointer<SlideshowWindow> window = show.window();

    // Other keys pass while it shows.
    QTest::keyClick(&receiver, Qt::Key_A);
    QTest::keyClick(&receiver, Qt::Key_Right);
    // Both keys were sent straight to the receiver, yet Right was taken on the way and only A
    // arrived.
    EXPECT_EQ(receiver.keys, QList<int>{Qt::Key_A});

    press(Qt::Key_Escape);
    EXPECT_FALSE(show.isShowing());
    // The slideshow must count as ended at once, but its window object may last until the deferred
    // deletes have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    receiver.keys.clear();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Escape})
        QTest::keyClick(&receiver, key);
    EXPECT_EQ(receiver.keys, (QList<int>{Qt::Key_Return, Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Escape}));
}

TEST_F(SlideshowTest, ASecondStartEndsTheFirstBeforeShowing)
{
    Slideshow& show = Slideshow::shared();
    show.start({picture("a.png", Qt::red), picture("b.png", Qt::green)});
    QPointer<SlideshowWindow> first = show.window();
    show.start({picture("c.png", Qt::blue), picture("d.png", Qt::white), picture("e.png", Qt::black)});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    int shown = 0;
    // qobject_cast gives null for other kinds of widget, so those add 0 and each visible slideshow
    // window adds 1.
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += qobject_cast<SlideshowWindow*>(widget) && widget->isVisible();
    EXPECT_EQ(shown, 1);
    // One filter: a step moves one place.
    press(Qt::Key_Right);
    // Had the first start's filter stayed installed, the same key could have stepped twice, to
    // index 2.
    EXPECT_EQ(show.index(), 1);
    EXPECT_EQ(show.window()->labelText(), QStringLiteral("2 / 3  \u00B7  d.png"));
}

TEST_F(SlideshowTest, AnEmptyListStartsNothing)
{
    Slideshow::shared().start({});
    EXPECT_FALSE(Slideshow::shared().isShowing());
    QTest::keyClick(&receiver, Qt::Key_Space);
    EXPECT_EQ(receiver.keys, QList<int>{Qt::Key_Space});
}

TEST_F(SlideshowTest, OnlyThePictureOfTheLastStepIsShown)
{
    Slideshow& show = Slideshow::shared();
    show.start({picture("a.png", Qt::red), picture("b.png", Qt::green), picture("c.png", Qt::blue)});
    show.togglePause();
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    ASSERT_TRUE(test::spinUntil([] { return shownColor() == QColor(Qt::blue); }));
    // Late answers of the earlier steps do not replace it: every read is
    // over and its answer delivered.
    workPool().waitForDone();
    settle();
    EXPECT_EQ(shownColor(), QColor(Qt::blue));
}

TEST_F(SlideshowTest, NoPictureIsShownUnderAnotherOnesName)
{
    Slideshow& show = Slideshow::shared();
    show.start({picture("a.png", Qt::red), picture("b.png", Qt::green)});
    // Paused, so that a slow first read cannot meet the automatic step.
    show.togglePause();
    ASSERT_TRUE(test::spinUntil([] { return shownColor() == QColor(Qt::red); }));

    // The next picture is read off the main thread: until it comes, the
    // label names b.png over a black screen, never over a.png. The read is
    // held in the pool's queue, or a quick one could already be done.
    {
        // Lives only to the closing brace: the wait for green below needs the read to go through.
        HeldWorkPool held;
        press(Qt::Key_Right);
        EXPECT_EQ(show.window()->labelText(), QStringLiteral("2 / 2  \u00B7  b.png"));
        EXPECT_TRUE(show.window()->picture().isNull());
    }
    ASSERT_TRUE(test::spinUntil([] { return shownColor() == QColor(Qt::green); }));

    // A step that stays on the same name keeps its picture while it is read again.
    show.start({picture("only.png", Qt::blue)});
    ASSERT_TRUE(test::spinUntil([] { return shownColor() == QColor(Qt::blue); }));
    press(Qt::Key_Right);
    EXPECT_EQ(shownColor(), QColor(Qt::blue));
}

TEST_F(SlideshowTest, AnUnreadablePictureLeavesTheScreenBlackAndIsStillNamed)
{
    temp.file("broken.jpg", "not a picture");
    Slideshow& show = Slideshow::shared();
    show.start({picture("a.png", Qt::red), url("broken.jpg")});
    show.togglePause();
    // Red has to be on the screen first, so that an empty picture afterwards means a.png was taken
    // down.
    ASSERT_TRUE(test::spinUntil([] { return shownColor() == QColor(Qt::red); }));
    press(Qt::Key_Right);
    EXPECT_EQ(show.window()->labelText(), QStringLiteral("2 / 2  \u00B7  broken.jpg"));
    EXPECT_TRUE(test::spinUntil([&] { return show.window()->picture().isNull(); }));
}

TEST_F(SlideshowTest, ThePointerIsBlankUntilTheMouseMoves)
{
    Slideshow& show = Slideshow::shared();
    show.start({picture("a.png", Qt::red)});
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(show.window(), &move);
    // Null means that the override stack is empty, so no second blank cursor lies under the one
    // removed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(show.isShowing());
}

TEST_F(SlideshowTest, PicturesOfATabAreTheSelectedOnesFromTwoElseAll)
{
    temp.folder("s");
    for (const char* name : {"s/1.png", "s/2.png", "s/3.png"})
        picture(QString::fromUtf8(name), Qt::red);
    temp.file("s/notes.txt", "words");
    TabModel& one = list(PaneSide::left, "s", {"2.png"});
    // One selected picture is not taken as a choice, so all three are returned.
    EXPECT_EQ(Slideshow::picturesOf(one), (QList<QUrl>{url("s/1.png"), url("s/2.png"), url("s/3.png")}));
    TabModel& two = list(PaneSide::left, "s", {"3.png", "1.png", "notes.txt"});
    // The text file is left out, and the pictures come as 1, 3 although they were selected as 3,
    // 1.
    EXPECT_EQ(Slideshow::picturesOf(two), (QList<QUrl>{url("s/1.png"), url("s/3.png")}));
}

} // namespace
} // namespace tarnwick::test
