/*
 * Checks the continue alert in its coroutine form, where `present` gives a task and takes a parent
 * window, here none. `whenShown` queues the answer first; `QCoro::waitFor` then runs the event
 * loop in which the alert opens, is answered and lets the task finish with true for Continue and
 * false otherwise.
 */
#include "support/AlertDriver.h"
#include "ui/alerts/ContinueAlert.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

TEST(ContinueAlertTest, AsksWhetherToGoOnWithContinueAsTheDefault)
{
    whenShown([](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.text(), "Operation failed");
        EXPECT_EQ(box.informativeText(), "“a.txt” can't be copied.");
        ASSERT_EQ(box.buttons().size(), 2);
        QAbstractButton* const goOn = buttonTitled(box, "Continue");
        ASSERT_TRUE(goOn);
        ASSERT_TRUE(buttonTitled(box, "Stop"));
        EXPECT_EQ(box.defaultButton(), goOn);
        goOn->click();
    });
    EXPECT_TRUE(QCoro::waitFor(ContinueAlert::present("“a.txt” can't be copied.", nullptr)));

    // Each queued answer serves one alert, so every call of `present` needs its own.
    whenShown([](QMessageBox& box) { buttonTitled(box, "Stop")->click(); });
    EXPECT_FALSE(QCoro::waitFor(ContinueAlert::present("“a.txt” can't be copied.", nullptr)));

    // Escape stops.
    whenShown([](QMessageBox& box) { box.reject(); });
    EXPECT_FALSE(QCoro::waitFor(ContinueAlert::present("“a.txt” can't be copied.", nullptr)));
}

} // namespace
