/*
 * Checks the one shared Quick Look panel: how it opens, closes and follows a selection, and where
 * the keys pressed in it go. A key either works the panel itself, as Space and paging do, or is
 * passed to the widget that has the focus in the window behind. The fixture therefore puts a
 * recording widget there, gives it the focus and sends keys straight to the panel. The panel
 * outlives each test, so it is closed every time. The last test runs the whole path, from the
 * command through the state to a real file table.
 */
#include "ui/preview/QuickLook.h"

#include "core/panes/PaneModel.h"
#include "state/opening/ViewHandlers.h"
#include "state/selection/SelectionCommands.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/FileTableView.h"
#include "ui/notifications/AppNotifier.h"
#include "ui/preview/QuickLookPanel.h"
#include "ui/preview/QuickLookPreview.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace tarnwick::test {
namespace {

// A list stand-in that records the keys it is sent: a table (the table
// lists) or another widget (the icon grid).
template <typename Base>
class KeyRecorder : public Base {
public:
    // A plain QWidget takes no focus by default, and without focus the recorder would get no keys.
    // The base depends on the template parameter, so its member has to be reached through this.
    explicit KeyRecorder(QWidget* parent) : Base(parent) { this->setFocusPolicy(Qt::StrongFocus); }
    QList<std::pair<int, Qt::KeyboardModifiers>> keys;

protected:
    // The base class is not called, so a recorded key has no other effect on the table, such as
    // moving its current row.
    void keyPressEvent(QKeyEvent* event) override { keys.append({event->key(), event->modifiers()}); }
};
using KeyCounter = KeyRecorder<QTableView>;

class QuickLookTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.png", "b.png", "c.png"})
            temp.file(QStringLiteral("pics/") + QString::fromUtf8(name), QByteArray());
        // QImage::save makes no folders, so the files are first written empty through temp.file
        // and then replaced by real pictures.
        for (const char* name : {"a.png", "b.png", "c.png"})
            QImage(16, 12, QImage::Format_RGB32).save(temp / (QStringLiteral("pics/") + QString::fromUtf8(name)));
        counter = new KeyCounter(&window);
        counter->setGeometry(0, 0, 200, 200);
        showWindow(800, 600);
        activate();
        // Comes after the window is shown and active, since the panel passes keys to the focus
        // widget of that window.
        counter->setFocus();
    }

    void TearDown() override
    {
        // The panel is a child of the test's window while open. It is closed and the pending
        // events are handled before the window goes away.
        look().closePanel();
        QCoreApplication::processEvents();
    }

    void activate()
    {
        window.activateWindow();
        // activateWindow() only asks the window system, which may be slow or refuse; this call
        // makes the window active within Qt at once.
        QApplication::setActiveWindow(&window);
    }

    static QuickLook& look() { return QuickLook::shared(); }
    QUrl pic(const char* name) const { return url(QStringLiteral("pics/") + QString::fromUtf8(name)); }

    static void pressInPanel(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the panel directly, so the result does not depend on which window the system has
        // made active.
        QTest::keyClick(look().panel(), Qt::Key(key), modifiers);
    }

    KeyCounter* counter = nullptr;
};

TEST_F(QuickLookTest, ToggleOpensAListAndClosesWhateverIsOpen)
{
    // With no files there is nothing to show, so an empty list must not open the panel.
    look().toggle({});
    EXPECT_FALSE(look().isPanelVisible());

    look().toggle({pic("a.png")});
    ASSERT_TRUE(look().isPanelVisible());
    EXPECT_EQ(look().urls(), QList<QUrl>{pic("a.png")});
    EXPECT_EQ(look().source(), &window);
    EXPECT_EQ(look().panel()->title(), QStringLiteral("a.png"));
    EXPECT_EQ(look().panel()->counter(), QString());
    EXPECT_EQ(look().panel()->parentWidget(), &window);

    // Another list closes too.
    look().toggle({pic("b.png")});
    EXPECT_FALSE(look().isPanelVisible());
    // The panel is kept, and so are its items.
    EXPECT_NE(look().panel(), nullptr);
    // The list given to the closing call is ignored: the items are still those of a.png, not
    // b.png.
    EXPECT_EQ(look().urls(), QList<QUrl>{pic("a.png")});
}

TEST_F(QuickLookTest, FollowKeepsAnOpenPanelInStepAndNeverOpensOne)
{
    look().follow({pic("a.png")});
    EXPECT_FALSE(look().isPanelVisible());

    look().show({pic("a.png"), pic("b.png")});
    look().follow({});
    // Following an empty selection leaves the last items in place instead of blanking the panel.
    EXPECT_EQ(look().urls(), (QList<QUrl>{pic("a.png"), pic("b.png")}));

    // Paged on, then the same URLs in the same order: nothing reloads.
    pressInPanel(Qt::Key_Right);
    ASSERT_EQ(look().currentIndex(), 1);
    QPointer<QuickLookPreview> preview = look().panel()->preview();
    QSignalSpy loads(preview.data(), &QuickLookPreview::loaded);
    look().follow({pic("a.png"), pic("b.png")});
    // Had the same list been loaded again, the index would have gone back to 0.
    EXPECT_EQ(look().currentIndex(), 1);
    EXPECT_EQ(look().panel()->preview()->url(), std::optional(pic("b.png")));

    // Another order is another list, shown from its first.
    look().follow({pic("b.png"), pic("a.png")});
    EXPECT_EQ(look().urls(), (QList<QUrl>{pic("b.png"), pic("a.png")}));
    // b.png was already on show at index 1. The file stays the same, but its place is now the
    // first, so the counter has to change too.
    EXPECT_EQ(look().currentIndex(), 0);
    EXPECT_EQ(look().panel()->preview()->url(), std::optional(pic("b.png")));
    EXPECT_EQ(look().panel()->counter(), QStringLiteral("1 / 2"));

    look().follow({pic("c.png")});
    EXPECT_EQ(look().panel()->title(), QStringLiteral("c.png"));
    ASSERT_TRUE(test::spinUntil([&] { return look().panel()->preview()->shown().has_value(); }));
    EXPECT_EQ(look().panel()->preview()->shown(), QuickLookContent::Kind::picture);
}

TEST_F(QuickLookTest, TheSidewaysArrowsGoToTheListForOneItemAndPageForMore)
{
    look().show({pic("a.png")});
    pressInPanel(Qt::Key_Right);
    // With one item there is nothing to page through, so Right goes on to the list and can move
    // the selection there.
    ASSERT_EQ(counter->keys.size(), 1);
    EXPECT_EQ(counter->keys.first().first, Qt::Key_Right);

    counter->keys.clear();
    look().show({pic("a.png"), pic("b.png")});
    pressInPanel(Qt::Key_Right);
    // The second Right is at the last item: the index stays at 1, and the key is not passed to the
    // list instead.
    pressInPanel(Qt::Key_Right);
    EXPECT_EQ(look().currentIndex(), 1);
    EXPECT_EQ(look().panel()->counter(), QStringLiteral("2 / 2"));
    pressInPanel(Qt::Key_Left);
    EXPECT_EQ(look().currentIndex(), 0);
    EXPECT_TRUE(counter->keys.isEmpty());
}

TEST_F(QuickLookTest, KeysGoToTheListOrStayByTheirModifiers)
{
    look().show({pic("a.png"), pic("b.png")});
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool toList;
    };
    // Up, Down, Home, End and the page keys go to the list plain, and Down also with Shift, which
    // extends a selection. Letters and digits go plain, for finding a name by typing. Control,
    // Alt, Shift with a letter, the minus sign and Tab stay in the panel. The sideways arrows are
    // left out, as with two items they page.
    for (const Case& c : {Case{Qt::Key_Down, Qt::NoModifier, true}, Case{Qt::Key_Up, Qt::NoModifier, true},
                          Case{Qt::Key_Home, Qt::NoModifier, true}, Case{Qt::Key_End, Qt::NoModifier, true},
                          Case{Qt::Key_PageUp, Qt::NoModifier, true}, Case{Qt::Key_PageDown, Qt::NoModifier, true},
                          Case{Qt::Key_Down, Qt::ShiftModifier, true}, Case{Qt::Key_B, Qt::NoModifier, true},
                          Case{Qt::Key_7, Qt::NoModifier, true}, Case{Qt::Key_B, Qt::ShiftModifier, false},
                          Case{Qt::Key_Down, Qt::ControlModifier, false}, Case{Qt::Key_B, Qt::AltModifier, false},
                          Case{Qt::Key_Minus, Qt::NoModifier, false}, Case{Qt::Key_Tab, Qt::NoModifier, false}}) {
        counter->keys.clear();
        pressInPanel(c.key, c.modifiers);
        EXPECT_EQ(counter->keys.size(), c.toList ? 1 : 0) << c.key << " " << int(c.modifiers);
        // The count above is an EXPECT and does not stop the loop, so first() must be guarded
        // against an empty list.
        if (c.toList && !counter->keys.isEmpty()) {
            EXPECT_EQ(counter->keys.first().first, c.key);
            EXPECT_EQ(counter->keys.first().second, c.modifiers);
        }
        // A key that stays in the panel is swallowed and does not close it.
        EXPECT_TRUE(look().isPanelVisible());
    }
}

TEST_F(QuickLookTest, NothingReachesANameBeingEdited)
{
    auto* editor = new QLineEdit(QStringLiteral("a.png"), &window);
    // A child added after its window was shown stays hidden until show(), and a hidden widget
    // cannot take the focus.
    editor->show();
    editor->setFocus();
    look().show({pic("a.png")});
    for (int key : {int(Qt::Key_Down), int(Qt::Key_Right), int(Qt::Key_B)})
        pressInPanel(key);
    // The field has the focus, so a B passed on in the usual way would have been typed into the
    // name.
    EXPECT_EQ(editor->text(), QStringLiteral("a.png"));
    // The cursor still stands after the five characters of "a.png", where the field put it at the
    // start.
    EXPECT_EQ(editor->cursorPosition(), 5);
    EXPECT_TRUE(counter->keys.isEmpty());
}

TEST_F(QuickLookTest, ShowingThePanelAgainReadsAFileThatChangedWhileItWasClosed)
{
    temp.file("notes/plan.txt", "first draft");
    const QUrl plan = url("notes/plan.txt");
    const auto shows = [&](const char* text) {
        return test::spinUntil([&] { return look().panel()->preview()->text() == QString::fromUtf8(text); });
    };
    look().show({plan});
    // Makes sure the first draft was really loaded, so that a later match can only come from a new
    // read.
    ASSERT_TRUE(shows("first draft"));
    look().closePanel();

    // The new text also differs in length, so the two versions differ even if both writes get the
    // same time.
    temp.file("notes/plan.txt", "second draft, longer");
    look().show({plan});
    EXPECT_TRUE(shows("second draft, longer"));

    // Replaced by another file of the same name: a new file, read too.
    look().closePanel();
    temp.file("notes/new plan.txt", "third");
    // Renaming over the old file keeps the path but puts a different file behind it, unlike the
    // rewrite above, which changed the contents in place.
    ASSERT_EQ(::rename(QFile::encodeName(temp / "notes/new plan.txt").constData(),
                       QFile::encodeName(temp / "notes/plan.txt").constData()), 0);
    // The panel is closed, so toggle opens it here; both ways of opening have to read the file
    // again.
    look().toggle({plan});
    EXPECT_TRUE(shows("third"));
}

TEST_F(QuickLookTest, SpaceClosesThePanelAndStaysThere)
{
    look().show({pic("a.png")});
    pressInPanel(Qt::Key_Space);
    EXPECT_FALSE(look().isPanelVisible());
    // Space belongs to the panel. If it were passed on as well, the list behind could take it as a
    // command to open the panel again.
    EXPECT_TRUE(counter->keys.isEmpty());
}

TEST_F(QuickLookTest, TheIconGridIsToldOfMovesThroughTheNotifier)
{
    // The focus widget is no table: the pane shows its icon grid.
    auto* grid = new KeyRecorder<QWidget>(&window);
    grid->show();
    grid->setFocus();
    look().show({pic("a.png")});
    QSignalSpy moves(&AppNotifier::shared(), &AppNotifier::fileGridViewNavigate);
    pressInPanel(Qt::Key_Right, Qt::ShiftModifier);
    pressInPanel(Qt::Key_B);
    // Only the arrow is sent as a move; the letter pressed after it adds no second signal.
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.first().at(0).toInt(), int(Qt::Key_Right));
    // The second argument tells whether Shift was held, so that the grid can extend its selection.
    EXPECT_TRUE(moves.first().at(1).toBool());
    // A letter is no move: it goes to the focus widget.
    ASSERT_EQ(grid->keys.size(), 1);
    EXPECT_EQ(grid->keys.first().first, int(Qt::Key_B));
}

// Records the key presses that reach a widget.
class KeyWatch : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        // Returning false lets the event go on, so the real table still handles each key that is
        // recorded.
        return false;
    }
};

TEST_F(QuickLookTest, TheCommandOpensOverTheFileTableWhichGetsTheKeysAndIsFollowed)
{
    // Ties the quick look command of this state to the shared panel; the test then goes through
    // the command and does not call the panel itself.
    QuickLook::install(state());
    TabModel& tab = list(PaneSide::left, "pics", {"a.png"});
    auto* table = new FileTableView(state(), PaneSide::left, FileTableKind::files, &window);
    table->setGeometry(0, 0, 600, 400);
    table->setTab(&tab, 16);
    table->show();
    settle();
    // The focus and the filter go to the table inside the view, which is the widget that receives
    // the keys.
    table->table().setFocus();
    KeyWatch watch;
    table->table().installEventFilter(&watch);
    activate();
    state().selection().quickLook(tab);
    ASSERT_TRUE(look().isPanelVisible());
    EXPECT_EQ(look().urls(), QList<QUrl>{pic("a.png")});

    pressInPanel(Qt::Key_Down);
    pressInPanel(Qt::Key_Right);
    // Right arrives too, because with one file selected the panel has nothing to page through.
    EXPECT_EQ(watch.keys, (QList<int>{Qt::Key_Down, Qt::Key_Right}));

    // The table reports its new selection and the panel shows it.
    tab.setSelection({pic("b.png")});
    // The new selection travels from the tab through the table to the panel, which needs the
    // pending events handled first.
    settle();
    EXPECT_EQ(look().urls(), QList<QUrl>{pic("b.png")});
    EXPECT_EQ(look().panel()->title(), QStringLiteral("b.png"));

    // The same command given a second time closes the panel.
    state().selection().quickLook(tab);
    EXPECT_FALSE(look().isPanelVisible());
    // Both handlers are emptied before the fixture is taken down, so changes made to the state
    // during that time no longer reach the shared panel.
    state().handlers().setQuickLookHandler({});
    state().handlers().setQuickLookFollowHandler({});
}

} // namespace
} // namespace tarnwick::test
