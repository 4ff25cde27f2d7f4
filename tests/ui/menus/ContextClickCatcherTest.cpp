/*
 * Clicks in a window where nested views each have a themed context menu, and checks which menu
 * opens and which views still see the click. The views share the fixture's one menu, and each
 * gives it a single entry named after the view, so opened() tells which of them answered. press()
 * sends the mouse events to the window rather than to a view, so Qt itself finds the receiver.
 * What is not caught shows up in the counters of the Counting views.
 */
#include "MenuFixture.h"

#include "ui/menus/ContextClickCatcher.h"

#include <QContextMenuEvent>
#include <QListWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A view that counts the left presses and the context-menu events that
// reach it. The right press itself reaches the view before the context
// click, as Qt delivers it, so a view may select what lies under it.
class Counting : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    int contexts = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            ++presses;
        // An ignored press would travel on to the parent, and a click in the row would be counted
        // by the list as well.
        event->accept();
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++contexts;
        event->accept();
    }
};

// A list filling the window with a row inside it, each with its own menu,
// and a hidden row elsewhere whose menu must never open.
class ContextClickCatcherTest : public test::MenuTest {
protected:
    ContextClickCatcherTest()
    {
        list = new Counting(&window);
        // The list fills the window from its origin, so the places of its children are also window
        // coordinates, as press() takes them.
        list->setGeometry(window.rect());
        row = new Counting(list);
        row->setGeometry(20, 20, 200, 40);
        hidden = new Counting(list);
        hidden->setGeometry(20, 150, 200, 40);
        hidden->hide();
        themedContextMenu(*list, [](MenuModel& model) { model.item(QStringLiteral("List"), true, [] {}); }, menu);
        themedContextMenu(*row, [](MenuModel& model) { model.item(QStringLiteral("Row"), true, [] {}); }, menu);
        themedContextMenu(*hidden, [](MenuModel& model) { model.item(QStringLiteral("Hidden"), true, [] {}); }, menu);
        // The window is already visible, and a child added to a visible parent stays hidden until
        // it is shown. The row appears with the list; the other one keeps its explicit hide().
        list->show();
        settle();
    }

    // The title of the one entry of the open menu; empty when none is open.
    QString opened() const
    {
        // With no menu open there may be no first level to read.
        if (!menu.isOpen())
            return {};
        return menu.levels().front().model->entries().front()->title;
    }

    // Clicks at a point in window coordinates. The menu of an earlier click is dismissed first, so
    // that it can neither take this press nor pass for its result.
    void press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        menu.dismiss();
        settle();
        QTest::mousePress(window.windowHandle(), button, modifiers, at);
        settle();
        QTest::mouseRelease(window.windowHandle(), button, modifiers, at);
        settle();
    }

    Counting* list = nullptr;
    Counting* row = nullptr;
    Counting* hidden = nullptr;
};

TEST_F(ContextClickCatcherTest, TheInnermostCatcherTakesTheClickAndTheOuterOneTheRest)
{
    // The row covers x 20 to 219 and y 20 to 59, so (50, 30) lies in it and (300, 30) to its
    // right. (50, 160) lies within the hidden row's rectangle, yet the list must answer there.
    const struct {
        const char* name;
        QPoint at;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QString menu;
    } cases[] = {
        {"right click in the row", {50, 30}, Qt::RightButton, {}, "Row"},
        {"right click outside the row", {300, 30}, Qt::RightButton, {}, "List"},
        {"Meta click in the row", {50, 30}, Qt::LeftButton, Qt::MetaModifier, "Row"},
        {"Meta click outside the row", {300, 250}, Qt::LeftButton, Qt::MetaModifier, "List"},
        {"right click where a hidden row lies", {50, 160}, Qt::RightButton, {}, "List"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        press(each.at, each.button, each.modifiers);
        EXPECT_EQ(opened(), each.menu);
        // Stops here when nothing opened, as the next line reads the first level.
        ASSERT_TRUE(menu.isOpen());
        EXPECT_EQ(menu.levels().front().panel->geometry().topLeft(), window.mapToGlobal(each.at))
            << "the menu opens at the pointer";
    }
    // The counters have run through all five cases, so one click let through in any of them shows
    // here.
    EXPECT_EQ(row->presses + row->contexts, 0);
    EXPECT_EQ(list->presses + list->contexts, 0) << "a context click goes no further";
    EXPECT_EQ(hidden->presses + hidden->contexts, 0);
}

TEST_F(ContextClickCatcherTest, APlainClickAndTheMenuKeyPassUntouched)
{
    press({50, 30}, Qt::LeftButton);
    press({300, 30}, Qt::LeftButton);
    // Control is not the modifier that opens the menu: this click counts as the row's second plain
    // press.
    press({50, 30}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(row->presses, 2);
    EXPECT_EQ(list->presses, 1);

    // Sent straight to the row, since a keyboard request comes without a mouse press.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(row, &key);
    settle();
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(row->contexts, 1) << "the menu key's event reaches the view";
}

TEST_F(ContextClickCatcherTest, AnEmptyMenuOpensNothingAndSwallowsTheClick)
{
    // Covers x 250 to 349 and y 150 to 209, around the point clicked below and clear of the other
    // two rows.
    auto* quiet = new Counting(list);
    quiet->setGeometry(250, 150, 100, 60);
    themedContextMenu(*quiet, [](MenuModel&) {}, menu);
    quiet->show();
    settle();
    press({300, 180}, Qt::RightButton);
    EXPECT_FALSE(menu.isOpen()) << "neither its own menu nor the list's";
    press({300, 180}, Qt::LeftButton, Qt::MetaModifier);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(quiet->presses + quiet->contexts, 0);
    EXPECT_EQ(list->presses + list->contexts, 0);
}

TEST_F(ContextClickCatcherTest, AScrollAreaCatchesOnItsViewport)
{
    // Created after the list, so it is stacked above it and gets the clicks where they overlap.
    auto* items = new QListWidget(&window);
    items->setGeometry(250, 150, 140, 140);
    items->addItem(QStringLiteral("one"));
    themedContextMenu(*items, [](MenuModel& model) { model.item(QStringLiteral("Items"), true, [] {}); }, menu);
    items->show();
    settle();
    // Within a scroll area the pointer is over the viewport, a child widget, and not over the list
    // widget itself.
    const QPoint inside = items->viewport()->mapTo(&window, QPoint(10, 10));
    press(inside, Qt::RightButton);
    EXPECT_EQ(opened(), "Items");
}

} // namespace
} // namespace tarnwick
