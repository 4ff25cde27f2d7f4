/*
 * Checks how the main window's content view lays out its parts and follows the window state: side
 * columns, pane bar, strips, font manager, title, focus light and sheets. Most tests change a
 * stored default or a state object, let the event loop settle and read the resulting widgets;
 * others press keys or drag grips and read the state back. Where timing matters, a wait on a
 * condition or a manually advanced clock takes the place of real delays. The theme store, Quick
 * Look and the notifier are shared objects, so what a test changes there outlives its window.
 */
#include "MainWindowFixture.h"

#include "app/MainWindow.h"

#include "core/layout/WindowColumns.h"
#include "core/theme/ThemeStore.h"
#include "fonts/library/FontFamily.h"
#include "state/chrome/WindowBars.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/sidebar/SidebarLayout.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualAnimationClock.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/chrome/GlassFocusLight.h"
#include "ui/chrome/LitPaneFrame.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/command/CommandLinePanel.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/FontManagerWindow.h"
#include "ui/fonts/FontToolbar.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/notifications/AppNotifier.h"
#include "ui/panes/ResizeGrip.h"
#include "ui/preview/QuickLook.h"
#include "ui/strips/NoticeStrip.h"
#include "ui/sidebar/SidebarView.h"
#include "ui/strips/StatusBar.h"
#include "ui/window/ContentView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

class ContentViewTest : public test::MainWindowTest {
protected:
    // The hosts are stored before the base set-up runs, so they are already in force for whatever
    // it starts. The port is known by then because the server is a member, constructed before
    // SetUp is called.
    void SetUp() override
    {
        // The font manager asks the Google Fonts service for its catalogue
        // as it appears: this machine's server answers instead.
        const QString host = QStringLiteral("127.0.0.1:") + QString::number(google_.port());
        Defaults::standard().set(QStringLiteral("googleFontsHost"), host);
        Defaults::standard().set(QStringLiteral("googleFontsCSSHost"), host);
        Defaults::standard().set(QStringLiteral("googleFontsFileHosts"), QVariantList{host});
        MainWindowTest::SetUp();
    }

    ContentView& content() { return main->content(); }
    // Where `widget` stands in the main column, top to bottom.
    int row(QWidget& widget) { return content().mainColumn().layout()->indexOf(&widget); }

private:
    // Lives as long as the test object, so it still answers while the fixture is torn down.
    test::LoopbackHttpServer google_;
};

TEST_F(ContentViewTest, TheSideColumnsShowTheStoredWidthsLimitedAndKeepThemStored)
{
    // With nothing stored by the test, the columns stand at 330 and 285. The drag test below
    // counts from these widths.
    EXPECT_EQ(content().sidebarColumn().width(), 330);
    EXPECT_EQ(content().inspector().width(), 285);
    struct Case {
        double stored;
        int shown;
    };
    // The sidebar is held between 180 and 330 and rounded to whole pixels: 100 is raised to 180,
    // 400 is cut to 330, 200.5 becomes 201 and 200.4 becomes 200.
    for (const Case& c : {Case{100, 180}, Case{400, 330}, Case{200.5, 201}, Case{200.4, 200}}) {
        defaults.set("sidebarColumnWidth", c.stored);
        settle();
        EXPECT_EQ(content().sidebarColumn().width(), c.shown) << c.stored;
        // Only the shown width is limited. The stored number stays as it was written, so the
        // limits never overwrite the user's value.
        EXPECT_EQ(defaults.number("sidebarColumnWidth"), c.stored);
    }
    // The inspector has limits of its own: 500 is cut to 420 and 100 is raised to 230, while 300.7
    // is shown as 301.
    for (const Case& c : {Case{500, 420}, Case{100, 230}, Case{300.7, 301}}) {
        defaults.set("inspectorColumnWidth", c.stored);
        settle();
        EXPECT_EQ(content().inspector().width(), c.shown) << c.stored;
        EXPECT_EQ(defaults.number("inspectorColumnWidth"), c.stored);
    }
    // The fraction survives the limiting, so the 301 seen above arises only when the widget is
    // given a whole width.
    EXPECT_EQ(WindowColumns::inspectorWidth(300.7), 300.7) << "the inspector's width is not rounded";
}

TEST_F(ContentViewTest, DraggingAnEdgeGripWritesTheWidthOnEveryStep)
{
    ResizeGrip& sidebar = content().sidebarGrip();
    const QPoint at = sidebar.rect().center();
    // The drag starts from a width of 330. Forty to the left gives 290; four hundred to the left
    // would give -70 and is held at 180. The default is read right after each move, without
    // settling, as it has to be written during the drag and not on release.
    QTest::mousePress(&sidebar, Qt::LeftButton, {}, at);
    QTest::mouseMove(&sidebar, at + QPoint(-40, 0));
    EXPECT_EQ(defaults.number("sidebarColumnWidth"), 290);
    QTest::mouseMove(&sidebar, at + QPoint(-400, 0));
    EXPECT_EQ(defaults.number("sidebarColumnWidth"), 180);
    QTest::mouseRelease(&sidebar, Qt::LeftButton, {}, at + QPoint(-400, 0));
    settle();
    EXPECT_EQ(content().sidebarColumn().width(), 180);

    ResizeGrip& inspector = content().inspectorGrip();
    const QPoint from = inspector.rect().center();
    QTest::mousePress(&inspector, Qt::LeftButton, {}, from);
    QTest::mouseMove(&inspector, from + QPoint(-30, 0));
    // This grip is on the inspector's left edge, so the sign is reversed: 285 + 30 = 315.
    EXPECT_EQ(defaults.number("inspectorColumnWidth"), 315) << "to the left widens the inspector";
    QTest::mouseRelease(&inspector, Qt::LeftButton, {}, from + QPoint(-30, 0));
}

TEST_F(ContentViewTest, ThePaneBarShowsOnlyWhenTheHeaderLacksRoomAndNotBothControlsAreHidden)
{
    struct Case {
        bool fits;
        QSet<HeaderElement> hidden;
        bool shown;
    };
    // The bar appears only when the header does not fit and at least one of the two controls is
    // still wanted. With both hidden it would be empty, so the last case expects none.
    const Case cases[] = {
        {true, {}, false},
        {true, {HeaderElement::viewModes}, false},
        {false, {}, true},
        {false, {HeaderElement::viewModes}, true},
        {false, {HeaderElement::filter}, true},
        {false, {HeaderElement::viewModes, HeaderElement::filter}, false},
    };
    for (const Case& c : cases) {
        // The header lays itself out again for new hidden groups and tells
        // whether it fits; the flag set after that is the case's.
        state().bars().setHeaderHidden(c.hidden);
        settle();
        state().bars().setHeaderFitsControls(c.fits);
        settle();
        EXPECT_EQ(content().paneBar().isVisible(), c.shown) << c.fits << " " << c.hidden.size();
    }
}

TEST_F(ContentViewTest, TheColumnHoldsItsStripsInOrderWithTheFunctionBarUnderItsDivider)
{
    // The command line is built on demand: the pointer is null before it is switched on and null
    // again after it is switched off, so callers have to check it.
    EXPECT_EQ(content().commandLine(), nullptr);
    state().bars().setShowCommandLine(true);
    settle();
    ASSERT_NE(content().commandLine(), nullptr);
    EXPECT_TRUE(content().commandLine()->isVisible());
    // Only the order is required here, as other widgets may stand between the two. The checks that
    // follow add 1 and so demand direct neighbours, which fails if anything is inserted between
    // them.
    EXPECT_LT(row(content().noticeStrip()), row(*content().commandLine()));
    EXPECT_EQ(row(*content().commandLine()) + 1, row(content().statusStrip()));
    EXPECT_EQ(row(content().statusStrip()) + 1, row(content().functionDivider()));
    EXPECT_EQ(row(content().functionDivider()) + 1, row(content().functionBar()));
    state().bars().setShowCommandLine(false);
    settle();
    EXPECT_EQ(content().commandLine(), nullptr);

    // Hidden first and then shown, so the bar and its divider are seen to change together in both
    // directions. The status strip has to stay in either case.
    for (const bool shown : {false, true}) {
        state().bars().setShowFunctionBar(shown);
        settle();
        EXPECT_EQ(content().functionBar().isVisible(), shown);
        EXPECT_EQ(content().functionDivider().isVisible(), shown);
        EXPECT_TRUE(content().statusStrip().isVisible());
    }
    // With three panes the minimum falls from 260 to 220, so three of them ask for 660 in place of
    // 780.
    state().setPaneCount(3);
    EXPECT_EQ(content().panes().minPaneWidth(), 220);
    state().setPaneCount(2);
    EXPECT_EQ(content().panes().minPaneWidth(), 260);
}

TEST_F(ContentViewTest, CtrlShiftOLaysAFreshFontManagerOverThePanesAndItsCloseButtonRemovesIt)
{
    EXPECT_EQ(content().fontManager(), nullptr);
    // Two rounds, since one could not tell a fresh manager from a kept one. They also close it in
    // different ways: the first with its close button, the second with the shortcut that opened
    // it.
    for (int showing = 0; showing < 2; ++showing) {
        press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        settle();
        ASSERT_TRUE(state().bars().showFontManager());
        FontManagerWindow* manager = content().fontManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(manager->isVisible());
        EXPECT_FALSE(content().panes().isVisible()) << "laid in the panes' place";
        EXPECT_TRUE(content().statusStrip().isVisible());
        EXPECT_EQ(manager->state().mode(), FontManagerState::Mode::list) << "each showing starts afresh";
        // Leaves a mark on this manager: if the next round got the same one back, its mode would
        // be grid and the check above would fail.
        manager->state().setMode(FontManagerState::Mode::grid);
        // A QPointer turns null when its object is deleted, so it can be asked after the close,
        // when the plain pointer may dangle.
        QPointer<FontManagerWindow> gone(manager);
        if (showing == 0)
            QTest::mouseClick(&manager->toolbar().closeButton(), Qt::LeftButton);
        else
            press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(state().bars().showFontManager());
        EXPECT_EQ(content().fontManager(), nullptr);
        // Deleted later, once the event that hid it is over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
        EXPECT_TRUE(content().panes().isVisible());
    }
}

TEST_F(ContentViewTest, TheInspectorGivesItsRoomToTheFontManagerWhoseToolbarThenFitsBesideAFamilysColumn)
{
    // Whether the toolbar fits depends on the window's width, so the result is only meaningful at
    // the default size.
    ASSERT_EQ(main->size(), MainWindow::kDefaultSize);
    state().setShowInfoPanel(true);
    settle();
    ASSERT_TRUE(content().inspector().isVisible());
    press(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    FontManagerWindow* manager = content().fontManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(content().inspector().isVisible()) << "it tells of the panes, which the font manager covers";
    EXPECT_TRUE(state().showInfoPanel()) << "the choice itself stays";
    // The family is put together by hand, so the test need not find it in the font library before
    // choosing it.
    FontFace face;
    face.file = QUrl::fromLocalFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    face.family = QStringLiteral("DejaVu Sans");
    face.style = QStringLiteral("Book");
    face.postScript = QStringLiteral("DejaVuSans");
    face.format = QStringLiteral("TTF");
    manager->state().chooseFamily(FontFamily{face.family, {face}});
    settle();
    const QRect layer = manager->rect();
    // Maps a widget's rectangle into the manager's coordinates, because the toolbar's children are
    // placed relative to their own parents.
    const auto place = [manager](const QWidget& widget) { return QRect(widget.mapTo(manager, QPoint()), widget.size()); };
    FontToolbar& toolbar = manager->toolbar();
    EXPECT_TRUE(layer.contains(place(toolbar))) << place(toolbar).right() << " in " << layer.width();
    // Lying inside the layer is not enough: a toolbar squeezed below its minimum would pass that
    // check with its controls cut or overlapping.
    EXPECT_GE(toolbar.width(), toolbar.minimumSizeHint().width());
    EXPECT_TRUE(layer.contains(place(toolbar.closeButton())));
    EXPECT_TRUE(layer.contains(place(toolbar.sampleField())));
    QTest::mouseClick(&toolbar.closeButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(content().inspector().isVisible()) << "back with the panes";
}

TEST_F(ContentViewTest, NoNoticeStripWhileTheProgressRunsVisibly)
{
    AppNotice notice;
    notice.title = "Copied";
    state().setNotice(notice);
    settle();
    EXPECT_TRUE(content().noticeStrip().isVisible());
    state().progress().start("Copying");
    // The progress counts as visible separately from having started, and the strip gives way only
    // to a visible one, so the test waits for that state.
    ASSERT_TRUE(test::spinUntil([&] { return state().progress().visible(); }));
    settle();
    EXPECT_FALSE(content().noticeStrip().isVisible());
    state().progress().finish();
    settle();
    // The notice was never removed from the state, only kept off the screen, so it returns when
    // the progress ends.
    EXPECT_TRUE(content().noticeStrip().isVisible());
}

TEST_F(ContentViewTest, TheTitleFollowsTheActiveTab)
{
    // No settling between the steps: the title has to be right as soon as the side, the folder or
    // the tab changes.
    EXPECT_EQ(main->windowTitle(), "Left");
    state().setActiveSide(PaneSide::right);
    EXPECT_EQ(main->windowTitle(), "Right");
    tab(PaneSide::right).navigate(url("Left"));
    EXPECT_EQ(main->windowTitle(), "Left");
    state().clipboard().newTab(state().pane(PaneSide::right));
    state().pane(PaneSide::right).activeTab()->navigate(url("Right"));
    EXPECT_EQ(main->windowTitle(), "Right");
    // The first tab still stands in Left, so the title has to come from the tab that is now active
    // and not from the last navigation.
    state().pane(PaneSide::right).setActiveIndex(0);
    EXPECT_EQ(main->windowTitle(), "Left");
}

TEST_F(ContentViewTest, TheColumnEdgeReachesTheStateOnlyBeyondAHundred)
{
    state().sidebar().setSidebarWidth(300);
    // The limit itself does not count: 100 leaves the stored 300 alone, while 101 is taken over.
    // This keeps the edge of a collapsed column from replacing a usable width.
    content().columnEdgeReported(100);
    EXPECT_EQ(state().sidebar().sidebarWidth(), 300);
    content().columnEdgeReported(101);
    EXPECT_EQ(state().sidebar().sidebarWidth(), 101);
    state().sidebar().setShowSidebar(false);
    settle();
    EXPECT_EQ(state().sidebar().sidebarWidth(), 101) << "a column at the window's edge keeps the last width";
    state().sidebar().setShowSidebar(true);
    settle();
    // Once the column is back, its real edge at 330 is reported and replaces the 101 that was set
    // by hand.
    EXPECT_EQ(state().sidebar().sidebarWidth(), 330);
}

TEST_F(ContentViewTest, TheActivePanesFrameIsAnnouncedOnlyWhenItChanges)
{
    settle();
    const std::optional<QRectF> left = LitPaneFrame::current();
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(content().focusLight().frame(), left);
    // Created after the first settle, so announcements made while the window was being laid out
    // are not counted.
    QSignalSpy announced(&AppNotifier::shared(), &AppNotifier::glassFocusLightChanged);
    // The same rectangle again.
    QResizeEvent same(main->panes().size(), main->panes().size());
    // A resize event with equal old and new sizes makes the panes handle a resize although nothing
    // moved. The unchanged frame must not be announced again.
    QCoreApplication::sendEvent(&main->panes(), &same);
    settle();
    EXPECT_EQ(announced.size(), 0);
    state().setActiveSide(PaneSide::right);
    settle();
    EXPECT_EQ(announced.size(), 1);
    EXPECT_GT(LitPaneFrame::current()->left(), left->right());
}

TEST_F(ContentViewTest, UnderGlassAnotherActiveSideFadesTheOldLightOutAndTheNewIn)
{
    settle();
    state().setActiveSide(PaneSide::right);
    settle();
    EXPECT_EQ(content().leavingLight(), nullptr) << "no fade without glass";

    const ThemeSpec saved = ThemeStore::shared().current();
    // Restores the theme on every way out, including an early return from a failed ASSERT. The
    // store is shared, so a glass theme left in it would reach later tests.
    const auto restore = qScopeGuard([&saved] { ThemeStore::shared().select(saved); });
    ThemeSpec glass = ThemeSpec::graphite();
    glass.id = QStringLiteral("content-glass-test");
    glass.glass = true;
    ThemeStore::shared().select(glass);
    settle();
    const std::optional<QRectF> right = content().focusLight().frame();
    ASSERT_TRUE(right.has_value());
    // The fade stands where the clock leaves it, however busy the machine.
    test::ManualAnimationClock frames;
    state().setActiveSide(PaneSide::left);
    settle();
    ASSERT_NE(content().leavingLight(), nullptr);
    // The leaving light keeps the old frame on the right while the focus light has already moved.
    // The effect on the focus light is what fades it in.
    EXPECT_EQ(content().leavingLight()->frame(), right);
    EXPECT_NE(content().focusLight().frame(), right);
    EXPECT_NE(content().focusLight().graphicsEffect(), nullptr);
    frames.advance(std::chrono::milliseconds(OverlayHost::kFadeMilliseconds / 2));
    ASSERT_NE(content().leavingLight(), nullptr) << "halfway through the fade";
    // Half a fade plus a whole one is one and a half times its length, well past the end. The
    // removal of the old light may still need a turn of the event loop, hence the wait that
    // follows.
    frames.advance(std::chrono::milliseconds(OverlayHost::kFadeMilliseconds));
    EXPECT_TRUE(test::spinUntil([&] { return content().leavingLight() == nullptr; }));
    EXPECT_EQ(content().focusLight().graphicsEffect(), nullptr) << "the new light shows whole";
}

TEST_F(ContentViewTest, ASheetOpeningClosesQuickLookAndClosingItFocusesTheActiveList)
{
    QuickLook::shared().show({url("Left/apple.txt")});
    ASSERT_TRUE(QuickLook::shared().isPanelVisible());
    state().setSheet(SheetKind::newFolder);
    // Checked without settling, so the panel has to close within the call that opens the sheet.
    EXPECT_FALSE(QuickLook::shared().isPanelVisible());
    state().setSheet(std::nullopt);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), int(test::kEventWait.count())));
    // The first sheet's overlay must be gone, or the search for an overlay at the end of the test
    // could find the wrong one.
    ASSERT_TRUE(test::spinUntil([&] { return !main->findChild<OverlayHost*>(); }));

    // The keyboard elsewhere in the window, then a sheet and its end.
    main->sidebar().findChild<QScrollArea*>()->setFocus();
    state().setSheet(SheetKind::newFolder);
    settle();
    ASSERT_NE(main->overlay(), nullptr);
    // The sheet's own field takes the keyboard a moment after it opens.
    ASSERT_TRUE(test::spinUntil([&] { return main->overlay()->isAncestorOf(QApplication::focusWidget()); }));
    state().setSheet(std::nullopt);
    // After the overlay's fade, however slow the machine.
    EXPECT_TRUE(test::spinUntil([&] { return !main->findChild<OverlayHost*>(); }));
    EXPECT_TRUE(test::spinUntil([&] { return QApplication::focusWidget() == table(PaneSide::left); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

TEST_F(ContentViewTest, TheVoiceShortcutWithTheHeaderFieldHiddenShowsTheSixSecondNotice)
{
    // With the filter hidden the shortcut has no field to go to, so it leaves a failed notice
    // without an action button.
    state().bars().setHeaderHidden({HeaderElement::filter});
    QTest::keyClick(main.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(state().notice().has_value());
    EXPECT_EQ(state().notice()->title, "Assistant");
    EXPECT_EQ(state().notice()->text, "The top bar field is hidden — turn it on in Settings ▸ Top Bar.");
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_FALSE(state().notice()->action.has_value());
    // The two steps bracket the six seconds: the notice still stands at 5.9 s and is gone at 6.1
    // s, without tying the test to the exact millisecond.
    advance(std::chrono::milliseconds(5900));
    EXPECT_TRUE(state().notice().has_value());
    advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(state().notice().has_value());
}

} // namespace
} // namespace tarnwick
