/*
 * Runs the shared WindowPicker against real windows on an X display and checks which are offered,
 * which is hovered and what the completion receives. Tests open windows through desktop_ before
 * begin(), because the picker works from the list gathered at that moment. Then pointAt() moves
 * the real pointer, or QTest sends clicks and keys straight to the first overlay, and the answers
 * gather in answers_. The picker is shared between tests, so the teardown ends any selection still
 * running.
 */
#include "ui/recorder/WindowPicker.h"
#include "ui/recorder/WindowPickerView.h"

#include "support/DesktopWindows.h"
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick {
namespace {

using test::DesktopWindows;

// Notes when a widget is told that the pointer moved to one point.
class MotionSeen : public QObject {
public:
    // Takes a point in global coordinates, the same kind that QCursor::setPos() is given.
    explicit MotionSeen(QPoint at) : at_(at) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->globalPosition().toPoint() == at_)
            arrived = true;
        // False lets the event go on to the overlay, which needs it to move its hover.
        return false;
    }
    bool arrived = false;

private:
    const QPoint at_;
};

class WindowPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp() keeps the test's body from running, though TearDown() is still
        // called.
        if (!desktop_.works())
            GTEST_SKIP() << "no X display";
    }
    void TearDown() override
    {
        // Ends a pick left running and hands over nothing, so that the next test's begin() isn't
        // ignored.
        WindowPicker::shared().finish(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void begin()
    {
        WindowPicker::shared().begin([this](const std::optional<WindowPicker::Picked>& picked) {
            answers_.push_back(picked);
        });
        // Waits until the overlays are up, as pointer events sent earlier might not reach them.
        for (const QPointer<WindowPickerView>& view : picker().windows())
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view.data()));
    }
    // Moves the real pointer there, as the user would, and waits until the
    // overlay has had the X server's motion event for it: only that event
    // moves the hover, and it arrives some time after the move. Where the
    // pointer is already there no event comes, and begin() read it there.
    void pointAt(QPoint at)
    {
        if (QCursor::pos() == at)
            return;
        MotionSeen seen(at);
        overlay().installEventFilter(&seen);
        QCursor::setPos(at);
        EXPECT_TRUE(test::spinUntil([&] { return seen.arrived; })) << "the pointer's move never reached the overlay";
        overlay().removeEventFilter(&seen);
    }
    static WindowPicker& picker() { return WindowPicker::shared(); }
    // Needs a running pick, since windows() is empty afterwards. The tests use the first overlay
    // alone, with positions counted from its top left corner.
    static WindowPickerView& overlay() { return *picker().windows().front(); }
    // A set, so that comparing it doesn't depend on the order in which the windows were stacked.
    QSet<std::uint32_t> offered() const
    {
        QSet<std::uint32_t> ids;
        for (const WindowPicker::Candidate& candidate : picker().candidates())
            ids.insert(candidate.id);
        return ids;
    }

    DesktopWindows desktop_;
    std::vector<std::optional<WindowPicker::Picked>> answers_;
};

TEST_F(WindowPickerTest, OnlyOtherApplicationsOrdinaryVisibleWindowsAreOffered)
{
    // One of our own through Qt, which names our process on it.
    QWidget ours;
    // Covers x 900 to 1199 and y 500 to 699, clear of the other windows, so that (1000, 600)
    // further down is over this one alone.
    ours.setGeometry(900, 500, 300, 200);
    ours.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ours));

    // Of the windows that follow, two may be offered: this one and the one at opacity 0.06. The
    // others each fail for one reason: 59 wide, 39 high, opacity 0.05, the dock type, or our own
    // process id.
    DesktopWindows::Settings editor{QRect(100, 100, 300, 200), "Editor", "Report"};
    const std::uint32_t offeredWindow = desktop_.open(editor);
    const std::uint32_t narrow = desktop_.open({QRect(450, 100, 59, 400)});
    const std::uint32_t low = desktop_.open({QRect(550, 100, 400, 39)});
    DesktopWindows::Settings faint{QRect(550, 200, 200, 100)};
    faint.opacity = 0.05;
    const std::uint32_t hidden = desktop_.open(faint);
    DesktopWindows::Settings faintButSeen{QRect(550, 350, 200, 100)};
    faintButSeen.opacity = 0.06;
    const std::uint32_t seen = desktop_.open(faintButSeen);
    DesktopWindows::Settings dock{QRect(100, 600, 400, 200)};
    dock.type = "_NET_WM_WINDOW_TYPE_DOCK";
    const std::uint32_t docked = desktop_.open(dock);
    DesktopWindows::Settings ownRaw{QRect(100, 350, 300, 200)};
    // A window opened without Qt but bearing our process id, so the refusal must come from the id
    // and not from Qt knowing the window.
    ownRaw.pid = std::uint32_t(::getpid());
    const std::uint32_t alsoOurs = desktop_.open(ownRaw);

    begin();
    EXPECT_EQ(offered(), (QSet<std::uint32_t>{offeredWindow, seen}))
        << "not " << narrow << ", " << low << ", " << hidden << ", " << docked << ", " << alsoOurs;
    // Over our own window nothing is hovered.
    pointAt(QPoint(1000, 600));
    EXPECT_FALSE(picker().hovered());
}

TEST_F(WindowPickerTest, WhereWindowsOverlapTheFrontMostIsPickedWithItsTitle)
{
    const std::uint32_t back = desktop_.open({QRect(100, 100, 400, 300), "Editor", "Report", std::nullopt,
                                              std::nullopt, "", true});
    // The two overlap from (300, 200) to (500, 400), and the point used below, (350, 250), lies in
    // both, so the stacking order alone decides.
    const std::uint32_t front = desktop_.open({QRect(300, 200, 400, 300), "Viewer", "Viewer"});
    desktop_.raise(front);
    begin();
    pointAt(QPoint(350, 250));
    ASSERT_TRUE(picker().hovered());
    EXPECT_EQ(picker().hovered()->id, front);
    picker().finish(false);
    // The overlays of the first pick go before the second begins, so the stacking is changed and
    // read without them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Raised, the first is in front.
    desktop_.raise(back);
    // Finishing the first pick has already stored an empty answer, which would spoil the count
    // below.
    answers_.clear();
    begin();
    pointAt(QPoint(350, 250));
    QTest::mouseClick(&overlay(), Qt::LeftButton, {}, QPoint(350, 250));
    EXPECT_TRUE(picker().windows().empty());
    ASSERT_EQ(answers_.size(), 1u);
    ASSERT_TRUE(answers_[0]);
    EXPECT_EQ(answers_[0]->id, back);
    EXPECT_EQ(answers_[0]->title, QStringLiteral("Editor — Report"));
    EXPECT_EQ(answers_[0]->frame.topLeft(), QPoint(100, 100));
    // The window was opened 300 high, so anything more comes from its frame: the picker hands over
    // the window together with its decoration.
    EXPECT_GT(answers_[0]->frame.height(), 300) << "with the manager's title bar";
}

TEST_F(WindowPickerTest, EscapeARightClickAndTheBareDesktopEndWithNothing)
{
    desktop_.open({QRect(100, 100, 400, 300), "Editor"});
    const struct {
        const char* what;
        std::function<void(WindowPickerView&)> act;
    } cases[] = {
        {"Escape", [](WindowPickerView& view) {
             // Puts the pointer over the window first, so that Escape must give nothing even when
             // there is something to pick.
             QTest::mouseMove(&view, QPoint(200, 200));
             QTest::keyClick(&view, Qt::Key_Escape);
         }},
        {"a right click on a window",
         [](WindowPickerView& view) { QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(200, 200)); }},
        {"a click on the desktop",
         [](WindowPickerView& view) { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(900, 700)); }},
    };
    for (const auto& one : cases) {
        answers_.clear();
        begin();
        one.act(overlay());
        EXPECT_TRUE(picker().windows().empty()) << one.what;
        ASSERT_EQ(answers_.size(), 1u) << one.what;
        // The window covers (200, 200) but not (900, 700). The right click is thus refused for its
        // button, and the left click for having nothing beneath it.
        EXPECT_FALSE(answers_[0]) << one.what;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Other keys go on.
    begin();
    QTest::keyClick(&overlay(), Qt::Key_A);
    EXPECT_FALSE(picker().windows().empty());
}

TEST_F(WindowPickerTest, AWindowMovedWhilePickingIsHandedOverAsGathered)
{
    const std::uint32_t window = desktop_.open({QRect(100, 100, 400, 300), "Editor"});
    begin();
    // The window now covers x 700 to 1099, so (200, 200) lies in its old place alone. The click
    // still picks it, with the old frame, because the list isn't gathered again during a pick.
    desktop_.move(window, QPoint(700, 400));
    QTest::mouseClick(&overlay(), Qt::LeftButton, {}, QPoint(200, 200));
    ASSERT_EQ(answers_.size(), 1u);
    ASSERT_TRUE(answers_[0]);
    EXPECT_EQ(answers_[0]->id, window);
    EXPECT_EQ(answers_[0]->frame, QRect(100, 100, 400, 300));
}

TEST_F(WindowPickerTest, TheWindowUnderThePointerIsHoveredAtOnceAndShownUndimmedInOrange)
{
    const std::uint32_t window = desktop_.open({QRect(200, 150, 500, 400), "Editor"});
    // The pointer is placed before the pick begins, so no motion event follows and the hover must
    // come from begin() itself.
    QCursor::setPos(600, 500);
    // The move goes through the X server, so the test waits until the new position can be read
    // back.
    DesktopWindows::waitUntil([] { return QCursor::pos() == QPoint(600, 500); });
    begin();
    ASSERT_TRUE(picker().hovered());
    EXPECT_EQ(picker().hovered()->id, window);

    // The window covers x 200 to 699 and y 150 to 549. Its middle is (450, 350), and the sample
    // for the title is taken 30 to the left of that.
    const QImage shown = overlay().grab().toImage();
    EXPECT_EQ(shown.pixelColor(300, 250), QColor(Qt::white)) << "the window shows as it is";
    EXPECT_EQ(shown.pixelColor(100, 100), QColor(Qt::black)) << "the dimmed bare desktop";
    // One pixel in from the window's left edge at x 200, where the outline is drawn.
    const QColor edge = shown.pixelColor(201, 350);
    EXPECT_GT(edge.red(), 200) << "orange outline";
    EXPECT_LT(edge.green(), 120);
    EXPECT_LT(edge.blue(), 60);
    // The title's pill at the window's middle is dark.
    EXPECT_LT(qGray(shown.pixel(450 - 30, 350)), 100);
}

TEST_F(WindowPickerTest, ASecondBeginIsIgnored)
{
    desktop_.open({QRect(100, 100, 400, 300), "Editor"});
    begin();
    int second = 0;
    picker().begin([&](const std::optional<WindowPicker::Picked>&) { ++second; });
    QTest::mouseClick(&overlay(), Qt::LeftButton, {}, QPoint(200, 200));
    // Comes after the click has ended the pick, so it must neither add an answer nor call the
    // second completion.
    picker().finish(true);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_TRUE(answers_[0]);
    EXPECT_EQ(second, 0);
}

} // namespace
} // namespace tarnwick
