/*
 * Checks how the main window's sheet opens, covers the content, holds keys and clicks back, and
 * closes. The tests set the sheet in the application state, by F7 or directly, and the window
 * answers by creating or dropping its OverlayHost. When the sheet closes, main->overlay() is null
 * at once, while the host object lives on until it has faded and its deferred deletion runs. Tests
 * that care about that last stretch follow the host through a QPointer.
 */
#include "MainWindowFixture.h"
#include "core/theme/ThemeStore.h"
#include "support/EventLoop.h"
#include "ui/chrome/KeyRecorder.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/sidebar/SidebarView.h"

#include <QApplication>

namespace tarnwick {
namespace {

using test::KeyRecorder;

class MainWindowSheetTest : public test::MainWindowTest {
protected:
    // Lets the overlay fade in or out to the end.
    static void fade() { test::runEventLoop(std::chrono::milliseconds(OverlayHost::kFadeMilliseconds + 80)); }
};

TEST_F(MainWindowSheetTest, F7OpensTheNewFolderSheetOverTheWholeWindowAndEscapeClosesIt)
{
    EXPECT_EQ(main->overlay(), nullptr);
    auto* other = new KeyRecorder(main->centralWidget());
    other->show();
    other->setFocus();
    press(Qt::Key_F7);
    EXPECT_EQ(state().sheet(), SheetKind::newFolder);
    OverlayHost* overlay = main->overlay();
    ASSERT_TRUE(overlay);
    fade();
    EXPECT_TRUE(overlay->isVisible());
    // Everything under the window's title row: the sidebar and the panes.
    const QWidget& content = *overlay->parentWidget();
    EXPECT_TRUE(content.isAncestorOf(&main->sidebar()));
    EXPECT_TRUE(content.isAncestorOf(&main->panes()));
    EXPECT_EQ(overlay->geometry(), content.rect());
    EXPECT_FALSE(overlay->isBlocking());

    // Another kind keeps the host.
    state().setSheet(SheetKind::comment);
    // The pointer is the same: going from one sheet to another reuses the overlay and does not
    // fade a second one in.
    EXPECT_EQ(main->overlay(), overlay);

    // Escape closes the sheet whatever modifiers are held, here Shift and Ctrl together.
    press(Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(state().sheet(), std::nullopt);
    EXPECT_TRUE(other->keys.isEmpty()) << "Escape reached nothing else";
    EXPECT_EQ(main->overlay(), nullptr);
    // The window has let go of the host, but the host still exists while it fades, so the raw
    // pointer can still be handed to the QPointer here.
    QPointer<OverlayHost> leaving = overlay;
    EXPECT_TRUE(test::spinUntil([&] {
        // Deferred deletions may wait for an outer event loop, which a test does not return to, so
        // they are flushed by hand on each turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !leaving;
    })) << "the host goes once it has faded";

    // With no sheet, Escape is the focus widget's again (the active list
    // took the keyboard back when the sheet closed).
    EXPECT_EQ(main->focusWidget(), table(PaneSide::left));
    other->setFocus();
    press(Qt::Key_Escape);
    EXPECT_EQ(other->keys, QList<int>{Qt::Key_Escape});
}

TEST_F(MainWindowSheetTest, ASheetClosedAtOnceNeverTakesTheKeyboardBackFromWhereItWent)
{
    auto* other = new KeyRecorder(main->centralWidget());
    other->show();
    state().setSheet(SheetKind::newFolder);
    QPointer<OverlayHost> overlay = main->overlay();
    ASSERT_TRUE(overlay);
    // The sheet's field asks for the keyboard again over the next moments;
    // the sheet closes and the keyboard goes elsewhere before it is done.
    QCoreApplication::processEvents();
    // Closing this soon leaves the field's later focus attempts pending, and one of them could
    // pull the focus away from the recorder.
    state().setSheet(std::nullopt);
    QCoreApplication::processEvents();
    other->setFocus();
    ASSERT_TRUE(test::spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !overlay;
    }));
    // Longer than all the field's tries.
    test::runEventLoop(std::chrono::milliseconds(700));
    EXPECT_EQ(main->focusWidget(), other);
}

TEST_F(MainWindowSheetTest, EscapeInAnotherWindowOfTheProgramLeavesTheSheetOpen)
{
    state().setSheet(SheetKind::newFolder);
    QWidget settings;
    auto* field = new KeyRecorder(&settings);
    settings.show();
    field->setFocus();
    // The sheet is open, yet Escape belongs to the window it was pressed in: the recorder there
    // logs it and the main window does not act on it.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(state().sheet(), SheetKind::newFolder);
    EXPECT_EQ(field->keys, QList<int>{Qt::Key_Escape});
    EXPECT_TRUE(main->overlay());
}

TEST_F(MainWindowSheetTest, ClicksOnTheScrimNeitherCloseTheSheetNorReachThePanes)
{
    // The click is aimed at a row of the left list while the right side is active, so a leak would
    // show twice, as a changed side and as a selection.
    state().setActiveSide(PaneSide::right);
    state().setSheet(SheetKind::newFolder);
    fade();
    QTableView* list = table(PaneSide::left);
    const QPoint onRow = list->visualRect(list->model()->index(1, 0)).center();
    const QPoint inWindow = list->viewport()->mapTo(main->centralWidget(), onRow);
    OverlayHost* overlay = main->overlay();
    // Makes sure the point lies on the scrim. Were it under the sheet's card, the clicks would
    // prove nothing about the scrim.
    ASSERT_EQ(main->centralWidget()->childAt(inWindow), overlay);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->mapFrom(main->centralWidget(), inWindow));
    QTest::mouseDClick(overlay, Qt::LeftButton, {}, overlay->mapFrom(main->centralWidget(), inWindow));
    settle();
    EXPECT_EQ(state().sheet(), SheetKind::newFolder);
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_TRUE(tab(PaneSide::left).selectedURLs().isEmpty());
}

TEST_F(MainWindowSheetTest, InsideTheSheetNothingIsOnGlassAndDismissingClosesIt)
{
    // The theme store is shared by the whole program, so the current theme is kept here and
    // selected again at the end.
    const ThemeSpec saved = ThemeStore::shared().current();
    ThemeSpec glass = ThemeSpec::graphite();
    glass.id = QStringLiteral("sheet-glass-test");
    glass.glass = true;
    ThemeStore::shared().select(glass);

    state().setSheet(SheetKind::newFolder);
    auto* content = new QWidget;
    main->overlay()->setContent(content);
    // The same key gives different answers by place: the list under the glass theme is on glass,
    // the content inside the sheet is not.
    EXPECT_TRUE(ViewEnvironment::value<OnGlassKey>(*table(PaneSide::left)));
    EXPECT_FALSE(ViewEnvironment::value<OnGlassKey>(*content));

    // The environment hands the content a function to call, so a sheet can close itself without
    // knowing the window or the state.
    ViewEnvironment::value<SheetDismissKey>(*content)();
    EXPECT_EQ(state().sheet(), std::nullopt);
    EXPECT_EQ(main->overlay(), nullptr);
    // EXPECTs do not leave the test when they fail, so this line is still reached. An ASSERT added
    // above it could skip it and leave the glass theme on.
    ThemeStore::shared().select(saved);
}

} // namespace
} // namespace tarnwick
