#include "ui/deck/ActiveToolDefaultAction.h"

#include "support/EventLoop.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A form made on its own and later put into a window: the button's scope
// moves from the form to the window while the window shows the form's
// children, which Qt walks from a copy of their list.
TEST(ActiveToolDefaultActionTest, AButtonRescopedWhileItsFormIsShownMovesItsShortcutAndReturnClicksItOnce)
{
    auto* form = new QWidget;
    auto* button = new QPushButton(QStringLiteral("Go"), form);
    auto* action = new ActiveToolDefaultAction(*button);
    const QPointer<QShortcut> first = action->shortcut();
    ASSERT_EQ(first->parent(), form);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    QWidget window;
    form->setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));

    ASSERT_TRUE(action->shortcut());
    EXPECT_EQ(action->shortcut()->parent(), &window);
    EXPECT_TRUE(action->armed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "the shortcut of the old scope stayed";

    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tarnwick
