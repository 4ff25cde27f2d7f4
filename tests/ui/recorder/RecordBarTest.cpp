/*
 * Checks the recording bar from two sides: some cases build a bare view through the fixture and
 * click its widgets, others open the one shared bar and look at its window, place and closing.
 * Settings go through the options into a defaults file in the temporary folder, so a case can
 * check the raw store as well as the option. Callbacks of a bare view only leave marks in started
 * and closed, which the case then reads.
 */
#include "ui/recorder/RecordBar.h"
#include "ui/recorder/RecordBarTile.h"
#include "ui/recorder/RecordBarView.h"

#include "capture/recorder/RecordingOptions.h"
#include "core/theme/ThemeFixture.h"
#include "platform/store/Defaults.h"
#include "support/TempFolder.h"
#include "support/TwoScreens.h"
#include "ui/kit/RoundedWindow.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"

#include <QCoreApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Flag = RecordingOptions::Flag;
using Device = RecordBarView::Device;

// Ids and titles both count from 1: devices(2) gives id-1 with Device 1 and id-2 with Device 2,
// and devices(0) an empty list. Menus are compared by title and stored settings by id.
QList<CaptureDevices::Device> devices(int count)
{
    QList<CaptureDevices::Device> listed;
    for (int index = 1; index <= count; ++index)
        listed.append({QStringLiteral("id-%1").arg(index), QStringLiteral("Device %1").arg(index)});
    return listed;
}

// The bar over settings in the test's own store, with the microphones and
// cameras the case lists.
class RecordBarTest : public test::CurrentThemeTest {
protected:
    void TearDown() override
    {
        // The shared bar outlives the case, and one left open would keep callbacks into this
        // fixture, so it is closed before the members go.
        RecordBar::shared().close();
        // A null receiver delivers every pending deleteLater now, since no event loop may run
        // again before the fixture is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CurrentThemeTest::TearDown();
    }

    CaptureDevices listing() const
    {
        CaptureDevices given;
        // Both lambdas read the members when they are called, so a list changed later is seen by
        // the next caller; the result must not outlive the fixture.
        given.microphones = [this] { return mics; };
        given.cameras = [this] { return cams; };
        return given;
    }

    std::unique_ptr<RecordBarView> view(RecordMode mode = RecordMode::region)
    {
        return std::make_unique<RecordBarView>(
            mode, options, listing(), [this](RecordMode chosen) { started.append(chosen); }, [this] { ++closed; });
    }

    // The entries a device menu lists, checked ones marked.
    static QStringList entries(MenuModel& menu)
    {
        QStringList shown;
        for (const auto& entry : menu.visibleEntries()) {
            if (entry->kind() == MenuEntry::Kind::separator)
                shown.append(QStringLiteral("--"));
            else
                shown.append((entry->state == Qt::Checked ? QStringLiteral("✓ ") : QString()) + entry->title);
        }
        return shown;
    }
    // Runs the entry without opening a menu: action() hands back the callable and the second pair
    // of parentheses calls it. The first entry with exactly this title wins, and a missing one is
    // reported without stopping the case.
    static void choose(MenuModel& menu, const QString& title)
    {
        for (const auto& entry : menu.visibleEntries()) {
            if (entry->title == title) {
                entry->action()();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    test::TempFolder temp;
    // Declaration order matters: the store's path comes from temp and the options work on the
    // store, so each is built after what it needs and destroyed before it.
    Defaults defaults{temp / "defaults.json"};
    RecordingOptions options{defaults};
    QList<CaptureDevices::Device> mics;
    QList<CaptureDevices::Device> cams;
    QList<RecordMode> started;
    int closed = 0;
};

TEST_F(RecordBarTest, ADeviceMenuIsOfferedOnlyForTwoDevicesOrMoreWhileItsToggleIsOn)
{
    // The last row has two devices with the toggle off, which shows that the number of devices
    // alone is not enough; zero and one leave nothing to choose between.
    const struct {
        int devices;
        bool on;
        bool menu;
    } cases[] = {{0, true, false}, {1, true, false}, {2, true, true}, {3, true, true}, {2, false, false}};
    for (const auto& c : cases) {
        mics = devices(c.devices);
        cams = devices(c.devices);
        options.setFlag(Flag::microphone, c.on);
        options.setFlag(Flag::camera, c.on);
        std::unique_ptr<RecordBarView> bar = view();
        // The bar is never shown here, so isVisible() would be false in every row; isVisibleTo
        // asks whether the menu would appear if the bar did.
        EXPECT_EQ(bar->deviceMenu(Device::microphone)->isVisibleTo(bar.get()), c.menu) << c.devices << c.on;
        EXPECT_EQ(bar->deviceMenu(Device::camera)->isVisibleTo(bar.get()), c.menu) << c.devices << c.on;
    }
}

TEST_F(RecordBarTest, TurningTheMicOffHidesItsMenuAndStoresTheSettingAtOnce)
{
    mics = devices(2);
    options.setFlag(Flag::microphone, true);
    std::unique_ptr<RecordBarView> bar = view();
    ASSERT_TRUE(bar->deviceMenu(Device::microphone)->isVisibleTo(bar.get()));

    QTest::mouseClick(bar->toggle(Flag::microphone), Qt::LeftButton);
    EXPECT_FALSE(bar->deviceMenu(Device::microphone)->isVisibleTo(bar.get()));
    EXPECT_FALSE(bar->toggle(Flag::microphone)->isChecked());
    EXPECT_EQ(bar->toggle(Flag::microphone)->symbol(), QStringLiteral("mic.slash.fill"));
    EXPECT_EQ(defaults.boolean(QStringLiteral("recordingMicrophone")), false) << "stored, no save step";
    // Fresh options over the same store read the value again, so it cannot come from something the
    // first object merely remembers.
    EXPECT_EQ(RecordingOptions(defaults).flag(Flag::microphone), false);
}

TEST_F(RecordBarTest, TheSystemDefaultClearsTheKeyAndNoEntryIsCheckedThen)
{
    mics = devices(2);
    options.setFlag(Flag::microphone, true);
    std::unique_ptr<RecordBarView> bar = view();
    MenuModel menu;
    bar->buildDeviceMenu(Device::microphone, menu);
    EXPECT_EQ(entries(menu), (QStringList{"System default", "--", "Device 1", "Device 2"}));

    choose(menu, QStringLiteral("Device 2"));
    EXPECT_EQ(defaults.text(QStringLiteral("recordingMicDevice")), QStringLiteral("id-2"));
    MenuModel chosen;
    bar->buildDeviceMenu(Device::microphone, chosen);
    EXPECT_EQ(entries(chosen), (QStringList{"System default", "--", "Device 1", "✓ Device 2"}));

    choose(chosen, QStringLiteral("System default"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("recordingMicDevice"))) << "the key is removed";
    MenuModel cleared;
    bar->buildDeviceMenu(Device::microphone, cleared);
    EXPECT_EQ(entries(cleared), (QStringList{"System default", "--", "Device 1", "Device 2"}));
}

TEST_F(RecordBarTest, AStoredDeviceThatIsNotListedLeavesEveryEntryUnchecked)
{
    cams = devices(2);
    // This id matches neither id-1 nor id-2, so the menu looks the same as with no device stored,
    // and only the setting itself tells the two apart.
    options.setCameraDevice(QStringLiteral("unplugged"));
    std::unique_ptr<RecordBarView> bar = view();
    MenuModel menu;
    bar->buildDeviceMenu(Device::camera, menu);
    EXPECT_EQ(entries(menu), (QStringList{"System default", "--", "Device 1", "Device 2"}));
    EXPECT_EQ(options.cameraDevice(), QStringLiteral("unplugged")) << "kept for when it comes back";
}

TEST_F(RecordBarTest, CornersFollowTheThemeStyle)
{
    const struct {
        ThemeStyle::Value style;
        double bar;
        double tile;
    } cases[] = {{ThemeStyle::instrument, 14, 10}, {ThemeStyle::teenage, 8, 4}, {ThemeStyle::classic, 10, 6},
                 {ThemeStyle::mono, 10, 6}};
    for (const auto& c : cases) {
        ThemeSpec theme = plainTheme();
        theme.style = c.style;
        use(theme);
        EXPECT_EQ(RecordBarView::cornerRadius(), c.bar) << ThemeStyle(c.style).rawValue().toStdString();
        std::unique_ptr<RecordBarView> bar = view();
        bar->show();
        RecordBarTile* tile = bar->modeTile(RecordMode::region);
        // The tile alone, without the window's ground under it.
        QImage drawn(tile->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // Empty flags replace Qt's defaults, which would also paint the window background and the
        // children.
        tile->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        // The chosen tile's fill reaches its edge this far from the corner.
        const auto filledAt = [&](int x) { return drawn.pixelColor(x, drawn.height() / 2).alpha() > 200; };
        EXPECT_TRUE(filledAt(0)) << "the fill reaches the middle of its left edge";
        // With a radius r the corner point lies about 0.41 r outside the arc, which is 1.7 pixels
        // for the smallest radius of 4 and more than a pixel's diagonal, so pixel (0, 0) gets
        // hardly any fill. The point (r, r) is the arc's centre and lies well inside.
        const QColor corner = drawn.pixelColor(0, 0);
        const QColor inset = drawn.pixelColor(int(c.tile), int(c.tile));
        EXPECT_LT(corner.alpha(), 60) << "the corner is rounded away";
        EXPECT_GT(inset.alpha(), 200) << "inside the radius it is filled";
    }
}

TEST_F(RecordBarTest, ReturnStartsWithTheChosenModeAndEscapeCloses)
{
    RecordBar& bar = RecordBar::shared();
    QList<std::pair<RecordMode, bool>> calls;
    // Each call also notes whether the window was already gone, which tells closing before the
    // callback from closing after it.
    const auto start = [&](RecordMode mode) { calls.append({mode, RecordBar::shared().window() == nullptr}); };
    bar.show(RecordMode::region, options, listing(), start);
    RecordBarView* window = bar.window();
    ASSERT_TRUE(window);
    // The bar was opened for a region, so Return reporting a window proves that the tile chosen
    // last counts and not the mode given to show.
    QTest::mouseClick(window->modeTile(RecordMode::window), Qt::LeftButton);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].first, RecordMode::window);
    EXPECT_TRUE(calls[0].second) << "the bar is closed before the selector or picker could open";
    EXPECT_FALSE(bar.window());

    bar.show(RecordMode::screen, options, listing(), start);
    ASSERT_TRUE(bar.window());
    QTest::keyClick(bar.window(), Qt::Key_Escape);
    EXPECT_FALSE(bar.window());
    EXPECT_EQ(calls.size(), 1) << "Escape starts nothing";
}

TEST_F(RecordBarTest, AskingAgainWhileOpenSwitchesTheModeInTheOneBar)
{
    RecordBar& bar = RecordBar::shared();
    bar.show(RecordMode::region, options, listing(), [](RecordMode) {});
    RecordBarView* first = bar.window();
    ASSERT_TRUE(first);
    // A spot of the case's own: placing the bar again on the second call would move it away from
    // there.
    first->move(40, 40);
    mics = devices(3);
    bar.show(RecordMode::screen, options, listing(), [](RecordMode) {});
    EXPECT_EQ(bar.window(), first) << "no second bar";
    EXPECT_EQ(first->mode(), RecordMode::screen);
    EXPECT_TRUE(first->modeTile(RecordMode::screen)->isChecked());
    EXPECT_FALSE(first->modeTile(RecordMode::region)->isChecked());
    EXPECT_EQ(first->pos(), QPoint(40, 40)) << "it stays where it is";
    QTest::mouseClick(first->recordButton(), Qt::LeftButton);
    EXPECT_FALSE(bar.window());
}

TEST_F(RecordBarTest, TheRecordButtonAndTheCloseButtonCallTheirCallbacks)
{
    std::unique_ptr<RecordBarView> bar = view(RecordMode::screen);
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(started.isEmpty());
    QTest::mouseClick(bar->recordButton(), Qt::LeftButton);
    EXPECT_EQ(started, QList<RecordMode>{RecordMode::screen});
}

TEST_F(RecordBarTest, ItOpensOnTheScreenUnderThePointerCentredSixtyAboveItsBottom)
{
    if (test::ranOnTwoScreens())
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    // The bar is 700 by 76. On the right screen, 1280 by 800 from x 1440, that gives x = 1440 +
    // 640 - 350 = 1730 and y = 800 - 60 - 76 = 664; on the left one, 1440 by 900, it gives 370 and
    // 764.
    const struct {
        QPoint pointer;
        QRect frame;
    } cases[] = {
        {QPoint(2000, 300), QRect(1440 + 640 - 350, 800 - 60 - 76, 700, 76)},
        {QPoint(100, 100), QRect(720 - 350, 900 - 60 - 76, 700, 76)},
    };
    for (const auto& c : cases) {
        QCursor::setPos(c.pointer);
        ASSERT_EQ(QCursor::pos(), c.pointer);
        RecordBar::shared().show(RecordMode::region, options, listing(), [](RecordMode) {});
        ASSERT_TRUE(RecordBar::shared().window());
        EXPECT_EQ(RecordBar::shared().window()->geometry(), c.frame);
        // An open bar keeps its place when asked again, so the next row needs a new one.
        RecordBar::shared().close();
    }
}

TEST_F(RecordBarTest, AnOpenBarTakesTheNewStylesCornersWhenTheThemeChanges)
{
    std::unique_ptr<RecordBarView> bar = view();
    bar->show();
    // A bar without a rounded window gives -1, which fails the comparison with a number instead of
    // following a null pointer.
    const auto roundedBy = [&] {
        const RoundedWindow* rounded = bar->findChild<RoundedWindow*>();
        return rounded ? rounded->radius() : -1.0;
    };
    ThemeSpec theme = plainTheme();
    theme.style = ThemeStyle::teenage;
    use(theme);
    EXPECT_EQ(roundedBy(), 8);
    theme.style = ThemeStyle::instrument;
    use(theme);
    EXPECT_EQ(roundedBy(), 14);
}

} // namespace
} // namespace tarnwick
