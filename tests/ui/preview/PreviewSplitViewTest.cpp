/*
 * Checks the split of file table, divider and preview panel: how wide the panel gets, how a drag
 * on the divider is stored, and what the panel shows for the tab's selection. The width lives in
 * the shared state, so setting it or dragging the divider lays out the panel again. Drags are
 * built from hand-made mouse events: press() records the screen position that move() and release()
 * measure from. Changes of listing or selection need settle() before the panel is looked at.
 */
#include "ui/preview/PreviewSplitView.h"

#include "core/files/FileFormatting.h"
#include "core/panes/PaneModel.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/FileTableView.h"
#include "ui/panes/PaneEmptyState.h"
#include "ui/preview/FolderSummary.h"
#include "ui/preview/PreviewDivider.h"
#include "ui/preview/PreviewPanel.h"
#include "ui/preview/QuickLookPreview.h"
#include "ui/tabstrip/CloseTabButton.h"

#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

class PreviewSplitViewTest : public PaneWidgetTest {
protected:
    PreviewSplitView& split(int width, TabModel* tab = nullptr)
    {
        // Made once for each test and owned by the window; later calls just resize it and set the
        // tab.
        if (!split_)
            split_ = new PreviewSplitView(state(), PaneSide::left, &window);
        split_->setGeometry(0, 0, width, 400);
        split_->setTab(tab, 16);
        showWindow(width, 400);
        return *split_;
    }

    // A press on the divider's middle, then the pointer `travel` points
    // from there on the screen, wherever the divider has moved since.
    void press(PreviewDivider& divider)
    {
        grabbed_ = divider.mapToGlobal(QPointF(divider.width() / 2.0, 10));
        send(divider, QEvent::MouseButtonPress, 0, Qt::LeftButton);
    }
    void move(PreviewDivider& divider, double travel) { send(divider, QEvent::MouseMove, travel, Qt::LeftButton); }
    void release(PreviewDivider& divider, double travel) { send(divider, QEvent::MouseButtonRelease, travel, Qt::NoButton); }

    // The local position is worked out from the screen position at the time of sending. The
    // divider moves during a drag, and a fixed local position would then add its movement to the
    // travel.
    void send(PreviewDivider& divider, QEvent::Type type, double travel, Qt::MouseButtons buttons)
    {
        const QPointF global = grabbed_ + QPointF(travel, 0);
        QMouseEvent event(type, divider.mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&divider, &event);
    }

    // Screen position of the last press. It must be set by press() before a move or release is
    // sent.
    QPointF grabbed_;

    // Guarded, because the window owns the view and may delete it first.
    QPointer<PreviewSplitView> split_;
};

TEST_F(PreviewSplitViewTest, TheWidthRuleAtItsEdges)
{
    struct Case {
        double total, stored, width;
    };
    // Up to a total of 500 the panel takes half, whatever is stored: 500 gives 250. Above that the
    // stored width is kept between 220 and the total less 280, so 501 allows at most 221 and 1200
    // at most 920. The result does not go below 1, even for a total of 0.
    for (const Case& c : {Case{500, 420, 250}, Case{500, 2000, 250}, Case{501, 420, 221}, Case{501, 100, 220},
                          Case{1200, 100, 220}, Case{1200, 2000, 920}, Case{1200, 420, 420}, Case{1, 420, 1},
                          Case{0, 420, 1}})
        EXPECT_EQ(PreviewSplitView::panelWidth(c.total, c.stored), c.width) << c.total << " " << c.stored;
}

TEST_F(PreviewSplitViewTest, ThePanelIsLaidOutAtTheRuleWidth)
{
    state().setPreviewPaneWidth(2000);
    PreviewSplitView& view = split(1200);
    EXPECT_EQ(view.panel().width(), 920);
    EXPECT_EQ(view.panel().x(), 280);
    // 1200 less the panel's 920 leaves 280, of which the divider takes one point and the table
    // 279.
    EXPECT_EQ(view.table().width(), 279);
    state().setPreviewPaneWidth(300);
    // The new width is laid out at once, with no turn of the event loop between the two lines.
    EXPECT_EQ(view.panel().width(), 300);
}

TEST_F(PreviewSplitViewTest, ADragStoresWhileMovingAndSavesOnceAtTheEnd)
{
    state().setPreviewPaneWidth(420);
    PreviewSplitView& view = split(1200);
    int saves = 0;
    // Counts changes of this one key, so that other settings written meanwhile do not disturb the
    // result.
    QObject::connect(&defaults, &Defaults::changed, &view, [&](const QString& key) {
        saves += key == QStringLiteral("previewPaneWidth");
    });
    press(view.divider());
    move(view.divider(), -20);
    move(view.divider(), -50);
    // Travel counts from the press and is not added up: 420 and 50 make 470, where summing both
    // moves would give 490.
    EXPECT_EQ(state().previewPaneWidth(), 470);
    EXPECT_EQ(view.dragStartWidth(), std::optional<double>(420));
    EXPECT_EQ(view.panel().width(), 470);
    // The state follows every move, but the defaults are written when the button is released.
    EXPECT_EQ(saves, 0);
    release(view.divider(), -50);
    EXPECT_FALSE(view.dragStartWidth());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(defaults.number(QStringLiteral("previewPaneWidth")), 470);
}

TEST_F(PreviewSplitViewTest, ADragInANarrowSplitStoresHalfItsWidth)
{
    state().setPreviewPaneWidth(420);
    PreviewSplitView& view = split(480);
    press(view.divider());
    move(view.divider(), -90);
    release(view.divider(), -90);
    // A split of 480 shows the panel at 240, and the rule allows no more. Dragging 90 further left
    // therefore stores 240, neither 330 nor 510, so the stored value matches what was on screen.
    EXPECT_EQ(state().previewPaneWidth(), 240);
}

TEST_F(PreviewSplitViewTest, APressWithoutMovingIsNoDragAndSavesNothing)
{
    PreviewSplitView& view = split(1200);
    QSignalSpy saves(&defaults, &Defaults::changed);
    press(view.divider());
    // The pointer is released half a point away with no move event before it, so no drag has begun
    // and there is no width to save.
    release(view.divider(), 0.5);
    EXPECT_EQ(saves.count(), 0);
    EXPECT_FALSE(view.dragStartWidth());
}

TEST_F(PreviewSplitViewTest, TheCursorIsSetOnEntryAndUnsetOnExitOnce)
{
    PreviewSplitView& view = split(1200);
    PreviewDivider& divider = view.divider();
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), divider.mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(&divider, &enter);
    // A second entry must not set the cursor twice, because a single leave has to undo it.
    QApplication::sendEvent(&divider, &enter);
    EXPECT_TRUE(divider.cursorPushed());
    EXPECT_EQ(divider.cursor().shape(), Qt::SplitHCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&divider, &leave);
    EXPECT_FALSE(divider.cursorPushed());
    // With the attribute cleared the divider has no cursor of its own and takes its parent's
    // again.
    EXPECT_FALSE(divider.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(divider.accessibleName(), QStringLiteral("Preview pane width"));
}

TEST_F(PreviewSplitViewTest, TheLastSelectedItemThatIsNoParentRowIsPreviewed)
{
    temp.file("work/a.html", "alpha");
    temp.file("work/b.html", "beta");
    temp.file("work/c.html", "gamma");
    // c.html is named first and is still the one previewed, so the order in which the names are
    // given does not decide.
    TabModel& tab = list(PaneSide::left, "work", {"c.html", "a.html"});
    PreviewSplitView& view = split(1200, &tab);
    EXPECT_EQ(view.panel().title(), QStringLiteral("c.html"));
    EXPECT_EQ(view.panel().kind(), PreviewPanel::Kind::quickLook);
    auto* preview = qobject_cast<QuickLookPreview*>(view.panel().content());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->url(), std::optional(url("work/c.html")));
    ASSERT_TRUE(test::spinUntil([&] { return !preview->isLoading(); }));
    EXPECT_EQ(preview->text(), QStringLiteral("gamma"));

    // The parent row alone previews nothing.
    const QUrl parent = tab.displayItems().first().url;
    // Confirms that the first row really is the parent link; an ordinary file there would make the
    // next checks meaningless.
    ASSERT_TRUE(tab.displayItems().first().isParentLink);
    tab.setSelection({parent});
    settle();
    EXPECT_EQ(view.panel().kind(), PreviewPanel::Kind::nothing);
    EXPECT_EQ(view.panel().title(), QStringLiteral("Preview"));
    auto* placeholder = qobject_cast<PaneEmptyState*>(view.panel().content());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->content()->title, QStringLiteral("Nothing selected"));
    EXPECT_EQ(placeholder->content()->description, QStringLiteral("Pick a file on the left to preview it here."));
}

TEST_F(PreviewSplitViewTest, AFolderShowsItsSummary)
{
    temp.folder("work/Shots");
    TabModel& tab = list(PaneSide::left, "work", {"Shots"});
    PreviewSplitView& view = split(1200, &tab);
    ASSERT_EQ(view.panel().kind(), PreviewPanel::Kind::folder);
    auto* summary = qobject_cast<FolderSummary*>(view.panel().content());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->name(), QStringLiteral("Shots"));
    EXPECT_EQ(summary->date(), fileDateFormatter.string(tab.selectedItems().first().dateModified));
    // An item with no modification date shows a dash in place of a date.
    FileItem gone;
    gone.isDirectory = true;
    gone.name = QStringLiteral("Gone");
    EXPECT_EQ(FolderSummary(gone).date(), QStringLiteral("—"));
}

TEST_F(PreviewSplitViewTest, AFileIsPreviewedAnewWhenItsModificationTimeChanges)
{
    const QString path = temp.file("work/notes.html", "first");
    TabModel& tab = list(PaneSide::left, "work", {"notes.html"});
    PreviewSplitView& view = split(1200, &tab);
    // A guarded pointer turns null when the old view is deleted. A raw one could equal the address
    // of a new widget and make a replaced view look like the same one.
    QPointer<QWidget> first = view.panel().content();
    const QString firstKey = view.panel().key();

    // A re-listing with the same modification time keeps the view.
    tab.refresh();
    settle();
    EXPECT_EQ(view.panel().content(), first.data());

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("second");
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Set a minute ahead, because two writes close together may get the same time and then no
        // change would be seen. The file is opened afresh, after the written text has been flushed
        // by the closing of the first handle.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    tab.refresh();
    // The refresh need not have reached the panel when it returns, so the loop goes on until the
    // panel has a new key.
    ASSERT_TRUE(test::spinUntil([&] {
        advance(std::chrono::seconds(1));
        settle();
        return view.panel().key() != firstKey;
    }));
    EXPECT_NE(view.panel().content(), first.data());
    auto* preview = qobject_cast<QuickLookPreview*>(view.panel().content());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return !preview->isLoading(); }));
    EXPECT_EQ(preview->text(), QStringLiteral("second"));
}

TEST_F(PreviewSplitViewTest, TheCloseCrossReturnsToTheListAndTwoPanes)
{
    state().setDualPane(true);
    PaneModel& pane = state().pane(PaneSide::right);
    state().setViewMode(ViewMode::preview, pane, PaneSide::right);
    // Preview mode gives up the second pane, and closing the preview below has to bring it back.
    EXPECT_FALSE(state().dualPane());
    // The window owns this view as its parent, so the test does not delete it.
    auto* view = new PreviewSplitView(state(), PaneSide::right, &window);
    view->resize(1200, 400);
    showWindow(1200, 400);
    EXPECT_EQ(view->panel().closeButton().toolTip(), QStringLiteral("Close the preview pane"));
    QTest::mouseClick(&view->panel().closeButton(), Qt::LeftButton);
    EXPECT_EQ(pane.viewMode(), ViewMode::list);
    EXPECT_TRUE(state().dualPane());
    EXPECT_EQ(state().activeSide(), PaneSide::right);
}

} // namespace
} // namespace tarnwick::test
