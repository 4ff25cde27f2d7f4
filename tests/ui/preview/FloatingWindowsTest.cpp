/*
 * Checks what closeFloatingWindows closes for each kind of window that is about to open. The
 * fixture opens the shared Quick Look panel over an active window, and each test walks a table of
 * kinds, restoring the panel or the sheet before every call. The panel is shared by the whole
 * process, so it is closed again after each test.
 */
#include "ui/preview/FloatingWindows.h"

#include "ui/PaneFixture.h"
#include "ui/preview/QuickLook.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

class FloatingWindowsTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        showWindow(800, 600);
        window.activateWindow();
        QImage(8, 8, QImage::Format_RGB32).save(temp / "a.png");
        QuickLook::shared().show({url("a.png")});
        // Without an open panel the cases that expect it closed would pass without proving
        // anything.
        ASSERT_TRUE(QuickLook::shared().isPanelVisible());
    }

    void TearDown() override { QuickLook::shared().closePanel(); }
};

TEST_F(FloatingWindowsTest, TheQuickLookPanelClosesForEveryKindButItsOwn)
{
    struct Case {
        FloatingWindowKind kind;
        bool panelStays;
    };
    for (const Case& c : {Case{FloatingWindowKind::quickLook, true}, Case{FloatingWindowKind::sheet, false},
                          Case{FloatingWindowKind::settings, false}, Case{FloatingWindowKind::sequencePlayer, false},
                          Case{FloatingWindowKind::momentPlayer, false}}) {
        // The round before may have closed the panel, so each case opens it anew.
        QuickLook::shared().show({url("a.png")});
        closeFloatingWindows(c.kind, &state());
        EXPECT_EQ(QuickLook::shared().isPanelVisible(), c.panelStays) << int(c.kind);
    }
}

TEST_F(FloatingWindowsTest, OnlyTheSettingsAndTheSequencePlayerDismissASheet)
{
    struct Case {
        FloatingWindowKind kind;
        bool sheetStays;
    };
    for (const Case& c : {Case{FloatingWindowKind::sheet, true}, Case{FloatingWindowKind::quickLook, true},
                          Case{FloatingWindowKind::momentPlayer, true}, Case{FloatingWindowKind::settings, false},
                          Case{FloatingWindowKind::sequencePlayer, false}}) {
        // Set again for each case, since a dismissed sheet would make the next case start without
        // one.
        state().setSheet(SheetKind::preview);
        closeFloatingWindows(c.kind, &state());
        // The kind is printed as a number to tell which case of the loop failed.
        EXPECT_EQ(state().sheet().has_value(), c.sheetStays) << int(c.kind);
    }
    // Without a state there is no sheet to dismiss.
    state().setSheet(SheetKind::preview);
    closeFloatingWindows(FloatingWindowKind::settings, nullptr);
    EXPECT_EQ(state().sheet(), std::optional<SheetKind>(SheetKind::preview));
}

} // namespace
} // namespace tarnwick::test
