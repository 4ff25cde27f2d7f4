/*
 * Drives the menu by keyboard while another widget holds the focus. Each key is sent to that
 * widget, so the menu has to intercept it on the way, and the widget's counter shows what slipped
 * through. Most tests share one mixed menu whose rows include separators, disabled items and a
 * placeholder that never finishes loading during the test. Highlighted titles, the number of open
 * levels and the list of actions run then tell what a key did.
 */
#include "MenuFixture.h"

#include "support/EventLoop.h"

#include <QAction>
#include <QKeyEvent>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The window's content, holding the keyboard focus: counts the keys that
// reach it.
class KeySurface : public QWidget {
public:
    using QWidget::QWidget;
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
};

class ThemedMenuKeyboardTest : public test::MenuTest {
protected:
    // Focus and shortcuts need an active window, so activation is awaited before the surface takes
    // the focus. The check is an EXPECT because a constructor cannot use gtest's ASSERT macros,
    // which return from the function.
    ThemedMenuKeyboardTest()
    {
        surface = new KeySurface(&window);
        surface->setGeometry(window.rect());
        surface->setFocusPolicy(Qt::StrongFocus);
        surface->show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
        surface->setFocus();
        settle();
    }

    // Lets every placeholder's load finish, so no pool thread stays blocked.
    ~ThemedMenuKeyboardTest() override { gate->release(64); }

    // Press and release both go to the surface, never to the menu. The caller supplies the text
    // because Qt does not derive it from the key here, and letter search is tested with it.
    // Settling at the end lets an action queued by the key run before the caller looks.
    void key(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        QTest::sendKeyEvent(QTest::Press, surface, Qt::Key(key), text, modifiers);
        QTest::sendKeyEvent(QTest::Release, surface, Qt::Key(key), text, modifiers);
        settle();
    }

    // Tags, a separator, disabled "Alpha", "Bravo", a separator, a
    // placeholder still loading, "Charlie", disabled "Delta", and the
    // submenu "Echo".
    void openMixed()
    {
        open([this](MenuModel& model) {
            model.tags({}, [](std::optional<FinderTag>) {});
            model.separator();
            model.item(QStringLiteral("Alpha"), false, [this] { ran.append(QStringLiteral("Alpha")); });
            model.item(QStringLiteral("Bravo"), true, [this] { ran.append(QStringLiteral("Bravo")); });
            model.separator();
            // The loader blocks on the semaphore, so this row stays a placeholder until the
            // fixture is destroyed. It captures the shared pointer and not `this`, because the
            // pool thread may wake after the fixture is gone and still needs a live semaphore.
            model.deferred<int>(
                [gate = gate] {
                    gate->acquire();
                    return 0;
                },
                [](MenuModel&, int) {});
            model.item(QStringLiteral("Charlie"), true, [this] { ran.append(QStringLiteral("Charlie")); });
            model.item(QStringLiteral("Delta"), false, [] {});
            // A separator and a disabled item come first, so a highlight on "Inner" proves that
            // opening by key skips what cannot be chosen.
            model.submenu(QStringLiteral("Echo"), [this](MenuModel& child) {
                child.separator();
                child.item(QStringLiteral("Off"), false, [] {});
                child.item(QStringLiteral("Inner"), true, [this] { ran.append(QStringLiteral("Inner")); });
                child.item(QStringLiteral("Last"), true, [] {});
            });
        });
    }

    KeySurface* surface = nullptr;
    // Starts with no permits, so each load waits. The destructor's 64 permits far exceed the loads
    // a test starts, at one per opened menu and at most three menus.
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    QStringList ran;
};

TEST_F(ThemedMenuKeyboardTest, DownAndUpStartAtEitherEndAndWrapOverWhatCannotBeChosen)
{
    openMixed();
    QStringList seen;
    // Three rows can be chosen, so the fourth press shows the wrap: Bravo, Charlie, Echo, then
    // Bravo again.
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Down);
        seen.append(highlighted(0));
    }
    EXPECT_EQ(seen, (QStringList{"Bravo", "Charlie", "Echo", "Bravo"}));
    menu.dismiss();

    // A fresh menu has no highlight, so the first Up starts from the bottom row.
    openMixed();
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Up);
        seen.append(highlighted(0));
    }
    EXPECT_EQ(seen, (QStringList{"Echo", "Charlie", "Bravo", "Echo"}));
    EXPECT_EQ(surface->keys, 0) << "the menu takes the keys it uses";
}

TEST_F(ThemedMenuKeyboardTest, AMenuStillLoadingDrawsOnAMachineWithOneCore)
{
    // Qt's raster engine spreads large fills over its global pool and waits
    // for them: a load blocked there would stop the drawing for good.
    QThreadPool& global = *QThreadPool::globalInstance();
    // The global pool is shared by the whole process, so its size is restored before the result is
    // checked.
    const int threads = global.maxThreadCount();
    global.setMaxThreadCount(1);
    openMixed();
    // Painting happens inside this call. If the blocked load held the pool's one thread, the call
    // would never return and the test would hang instead of failing.
    const QImage drawn = panel(0).grab().toImage();
    global.setMaxThreadCount(threads);
    EXPECT_FALSE(drawn.isNull());
}

TEST_F(ThemedMenuKeyboardTest, ReturnSpaceAndEnterWithNothingHighlightedAreTakenAndDoNothing)
{
    openMixed();
    for (const int pressed : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter})
        key(pressed);
    EXPECT_TRUE(menu.isOpen());
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(surface->keys, 0);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(ThemedMenuKeyboardTest, ReturnChoosesTheHighlightedActionAfterClosing)
{
    // In each round Down lands on "Bravo", the chosen key closes the menu, and the settling inside
    // key() lets the action run. Three rounds therefore leave three entries.
    for (const int pressed : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter}) {
        openMixed();
        key(Qt::Key_Down);
        key(pressed);
        EXPECT_FALSE(menu.isOpen());
    }
    EXPECT_EQ(ran, (QStringList{"Bravo", "Bravo", "Bravo"}));
    EXPECT_EQ(surface->keys, 0);
}

TEST_F(ThemedMenuKeyboardTest, RightOpensASubmenuAtItsFirstChoiceAndLeftOrEscapeCloseOnlyIt)
{
    openMixed();
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(depth(), 1) << "Right on an action does nothing";
    // The highlight is on "Bravo", the first row that can be chosen, so Up wraps round to "Echo".
    key(Qt::Key_Up);
    ASSERT_EQ(highlighted(0), QStringLiteral("Echo"));
    key(Qt::Key_Right);
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(highlighted(1), QStringLiteral("Inner"));
    key(Qt::Key_Down);
    EXPECT_EQ(highlighted(1), QStringLiteral("Last")) << "keys act on the deepest level";
    EXPECT_EQ(highlighted(0), QStringLiteral("Echo"));

    key(Qt::Key_Left);
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(highlighted(0), QStringLiteral("Echo")) << "its row stays highlighted";
    key(Qt::Key_Left);
    EXPECT_EQ(depth(), 1) << "Left at the first level does nothing";

    // "Echo" kept its highlight when its submenu closed, so Return opens it again, as Right did.
    key(Qt::Key_Return);
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(highlighted(1), QStringLiteral("Inner"));
    key(Qt::Key_Escape);
    EXPECT_EQ(depth(), 1);
    key(Qt::Key_Escape);
    EXPECT_FALSE(menu.isOpen());
    // Gives an action wrongly queued by the closing a turn to run, so the empty list means
    // something.
    settle();
    EXPECT_TRUE(ran.isEmpty()) << "closing runs nothing";
    EXPECT_EQ(surface->keys, 0);
}

TEST_F(ThemedMenuKeyboardTest, ReturnOnAnOpenSubmenusRowPicksItsFirstChoice)
{
    openMixed();
    click(0, QStringLiteral("Echo"));
    ASSERT_EQ(depth(), 2);
    // Opening by click highlights nothing inside, which is why Up then starts from the last entry.
    EXPECT_EQ(highlighted(1), QString());
    key(Qt::Key_Up);
    EXPECT_EQ(highlighted(1), QStringLiteral("Last"));
    key(Qt::Key_Escape);
    // Escape closed only the submenu and left "Echo" highlighted, so Return opens it afresh, this
    // time with its first choice picked.
    key(Qt::Key_Return);
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(highlighted(1), QStringLiteral("Inner"));
}

TEST_F(ThemedMenuKeyboardTest, ACtrlChordClosesTheMenuAndStillDoesItsWork)
{
    int copies = 0;
    auto* copy = new QAction(&window);
    copy->setShortcut(QKeySequence::Copy);
    // Parenting only gives ownership; the shortcut is active once the action is added to a widget.
    window.addAction(copy);
    QObject::connect(copy, &QAction::triggered, [&] { ++copies; });
    openMixed();
    // Highlights "Bravo", so the empty list below also shows that the chord did not choose the
    // highlighted row.
    key(Qt::Key_Down);
    key(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(copies, 1);
    settle();
    EXPECT_TRUE(ran.isEmpty());

    // A chord no shortcut takes arrives as a key press, and goes on too.
    openMixed();
    // Calling the handler directly shows its answer: false means the key was not consumed, even
    // though it closed the menu.
    EXPECT_FALSE(menu.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier)));
    EXPECT_FALSE(menu.isOpen());
}

TEST_F(ThemedMenuKeyboardTest, AShortcutOfAPlainKeyDoesNotFireUnderTheMenu)
{
    int refreshes = 0;
    auto* refresh = new QAction(&window);
    refresh->setShortcut(QKeySequence(Qt::Key_R));
    window.addAction(refresh);
    QObject::connect(refresh, &QAction::triggered, [&] { ++refreshes; });
    openMixed();
    // No entry of this menu starts with R, so the letter search finds nothing and the key is still
    // swallowed.
    key(Qt::Key_R, {}, QStringLiteral("r"));
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(menu.isOpen());
    menu.dismiss();
    // Proves that the shortcut was set up properly, so the zero above is the menu's doing.
    key(Qt::Key_R, {}, QStringLiteral("r"));
    EXPECT_EQ(refreshes, 1) << "the shortcut works with the menu closed";
}

TEST_F(ThemedMenuKeyboardTest, TypingALetterHighlightsTheFirstEnabledEntryStartingWithIt)
{
    // The disabled "Rename" comes before two enabled matches in different case, which tests
    // skipping, order and case-blind comparison at once.
    open([](MenuModel& model) {
        model.item(QStringLiteral("Rename"), false, [] {});
        model.item(QStringLiteral("open"), true, [] {});
        model.item(QStringLiteral("Refresh"), true, [] {});
        model.item(QStringLiteral("reveal"), true, [] {});
        model.item(QStringLiteral("5 Stars"), true, [] {});
    });
    key(Qt::Key_R, Qt::ShiftModifier, QStringLiteral("R"));
    EXPECT_EQ(highlighted(0), QStringLiteral("Refresh"));
    key(Qt::Key_Down);
    EXPECT_EQ(highlighted(0), QStringLiteral("reveal"));
    key(Qt::Key_R, {}, QStringLiteral("r"));
    EXPECT_EQ(highlighted(0), QStringLiteral("Refresh")) << "every press searches from the top";
    key(Qt::Key_E, {}, QStringLiteral("e"));
    EXPECT_EQ(highlighted(0), QStringLiteral("Refresh")) << "no match changes nothing; letters do not add up";

    // "5 Stars" does start with 5, yet the highlight stays: digits and punctuation do not search.
    for (const auto& [pressed, text] : {std::pair{Qt::Key_5, "5"}, std::pair{Qt::Key_Period, "."}}) {
        key(pressed, {}, QString::fromLatin1(text));
        EXPECT_EQ(highlighted(0), QStringLiteral("Refresh")) << text;
    }
    EXPECT_EQ(surface->keys, 0) << "nothing typed reaches the window";
    EXPECT_TRUE(menu.isOpen());
}

} // namespace
} // namespace tarnwick
