/*
 * Opens real windows on an X display and compares what WindowList::frontFirst says of them with
 * what was asked for. DesktopWindows makes and raises the windows, and a window manager has to be
 * running, since the stacking order and the frames come from it. The tests cover the order, the
 * facts of a single window, which types count as ordinary, the limit on long texts and the inputs
 * that give an empty list.
 */
#include "platform/desktop/WindowList.h"

#include "platform/desktop/X11Display.h"

#include "support/DesktopWindows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

using test::DesktopWindows;

class WindowListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windows_.works())
            GTEST_SKIP() << "no X display";
    }
    // Asks anew at each call, since opening or raising a window changes the answer.
    std::vector<WindowListEntry> list() { return WindowList::frontFirst(windows_.connection(), X11Display::defaultScreen()); }
    // Gives a copy of the entry, because the list it is found in lives only as long as the loop.
    std::optional<WindowListEntry> entryOf(std::uint32_t id)
    {
        for (const WindowListEntry& entry : list())
            if (entry.id == id)
                return entry;
        return std::nullopt;
    }

    DesktopWindows windows_;
};

TEST_F(WindowListTest, WindowsComeFrontMostFirstAsTheManagerStacksThem)
{
    const std::uint32_t first = windows_.open({QRect(100, 100, 300, 200)});
    const std::uint32_t second = windows_.open({QRect(150, 150, 300, 200)});
    const std::uint32_t third = windows_.open({QRect(200, 200, 300, 200)});
    // Brought to the front in this order (the manager may keep a new window
    // behind the focused one), the first, raised last, is listed first.
    windows_.raise(second);
    windows_.raise(third);
    windows_.raise(first);
    std::vector<std::uint32_t> ids;
    for (const WindowListEntry& entry : list())
        ids.push_back(entry.id);
    // The whole list is compared, so a window that does not belong to the test would fail it too.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{first, third, second}));
}

TEST_F(WindowListTest, AWindowsFactsAreReadWithTheManagersFrameAround)
{
    const QRect asked(120, 90, 400, 300);
    const std::uint32_t framed = windows_.open(
        {asked, "Editor", "Report — ünïcode", std::uint32_t(4242), 0.5, "_NET_WM_WINDOW_TYPE_NORMAL", true});
    // Everything but the place is left at its default, which is what the checks on the plain entry
    // below rely on.
    const std::uint32_t bare = windows_.open({QRect(700, 300, 200, 100)});

    const std::optional<WindowListEntry> entry = entryOf(framed);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->className, "Editor");
    EXPECT_EQ(entry->name, QStringLiteral("Report — ünïcode"));
    EXPECT_EQ(entry->pid, 4242u);
    ASSERT_TRUE(entry->alpha);
    // X window opacity is stored as a 32-bit whole number, so one half comes back very close but
    // not exact.
    EXPECT_NEAR(*entry->alpha, 0.5, 1e-6);
    EXPECT_TRUE(entry->ordinary);
    // The frame starts where the window was asked for and holds the client
    // area with the title bar and borders round it.
    const std::vector<std::uint32_t> extents = windows_.frameExtents(framed);
    ASSERT_EQ(extents.size(), 4u);
    // Without a title bar the sum below would hold for an unframed window as well and prove
    // little.
    ASSERT_GT(extents[2], 0u) << "the manager drew a title bar";
    // Extents come as left, right, top and bottom. With 4, 4, 24 and 4, for example, the 400 by
    // 300 client area gives a frame of 408 by 328, still starting at 120, 90.
    EXPECT_EQ(entry->frame, QRect(asked.topLeft(), QSize(asked.width() + int(extents[0] + extents[1]),
                                                           asked.height() + int(extents[2] + extents[3]))));

    const std::optional<WindowListEntry> plain = entryOf(bare);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->frame, QRect(700, 300, 200, 100)) << "no frame, no extents";
    EXPECT_EQ(plain->className, "Other");
    EXPECT_TRUE(plain->name.isEmpty());
    EXPECT_FALSE(plain->pid);
    EXPECT_FALSE(plain->alpha);
}

TEST_F(WindowListTest, OnlyNormalOrUntypedWindowsAreOrdinary)
{
    // The empty type is the untyped window, which counts as ordinary just like the normal one.
    const struct {
        QByteArray type;
        bool ordinary;
    } cases[] = {
        {"", true},
        {"_NET_WM_WINDOW_TYPE_NORMAL", true},
        {"_NET_WM_WINDOW_TYPE_DIALOG", false},
        {"_NET_WM_WINDOW_TYPE_UTILITY", false},
        {"_NET_WM_WINDOW_TYPE_TOOLBAR", false},
        {"_NET_WM_WINDOW_TYPE_SPLASH", false},
    };
    int x = 20;
    for (const auto& one : cases) {
        DesktopWindows::Settings wanted{QRect(x, 300, 100, 100)};
        wanted.type = one.type;
        const std::uint32_t window = windows_.open(wanted);
        // The windows stay open through the loop; steps of 120 for a width of 100 keep them side
        // by side, from 20 up to 620.
        x += 120;
        const std::optional<WindowListEntry> entry = entryOf(window);
        ASSERT_TRUE(entry) << one.type.constData();
        EXPECT_EQ(entry->ordinary, one.ordinary) << one.type.constData();
    }
}

TEST_F(WindowListTest, AHugeTitleIsReadOnlyInPart)
{
    // About a million bytes, far beyond the 4096 characters allowed below.
    const QByteArray huge(1 << 20, 'x');
    DesktopWindows::Settings wanted{QRect(100, 100, 200, 200)};
    wanted.name = huge;
    wanted.className = QByteArray(1 << 20, 'c');
    const std::uint32_t window = windows_.open(wanted);
    const std::optional<WindowListEntry> entry = entryOf(window);
    ASSERT_TRUE(entry);
    EXPECT_GT(entry->name.size(), 0);
    EXPECT_LE(entry->name.size(), 4096);
    // The part that was read has to be the title's own text, with no stray characters where it was
    // cut.
    EXPECT_TRUE(std::all_of(entry->name.begin(), entry->name.end(), [](QChar c) { return c == u'x'; }));
    // Only the upper limit is fixed for the class name; an empty one would pass.
    EXPECT_LE(entry->className.size(), 4096);
}

TEST_F(WindowListTest, NoConnectionListsNothing)
{
    EXPECT_TRUE(WindowList::frontFirst(nullptr, 0).empty());
    // The connection is a working one here, so the empty list comes from the screen number alone.
    EXPECT_TRUE(WindowList::frontFirst(windows_.connection(), 7).empty()) << "no such screen";
}

} // namespace
} // namespace tarnwick
