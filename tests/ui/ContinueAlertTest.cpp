/*
 * Checks the blocking form of the continue alert: `present` returns the answer itself, so each
 * answer must be queued with `whenShown` before the call. The queued step then runs while the
 * alert is up, reads the box and closes it, which lets `present` return true for Continue and
 * false for Stop or Escape.
 */
#include "ui/ContinueAlert.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tarnwick;

namespace {

// Runs `answer` on the alert once it is up, so the test can look at it and
// press a button.
void whenShown(const std::function<void(QMessageBox&)>& answer)
{
    // The zero timer fires at the next turn of an event loop, which is the alert's own. `answer`
    // is captured by value because `whenShown` has returned by then.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no alert is shown";
            return;
        }
        answer(*box);
    });
}

// Matches the whole text of the button; null when none has it.
QPushButton* buttonTitled(QMessageBox& box, const QString& title)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == title)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

TEST(ContinueAlertTest, AsksWhetherToGoOnWithContinueAsTheDefault)
{
    whenShown([](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.text(), "Operation failed");
        EXPECT_EQ(box.informativeText(), "“a.txt” can't be copied.");
        ASSERT_EQ(box.buttons().size(), 2);
        QPushButton* const goOn = buttonTitled(box, "Continue");
        ASSERT_TRUE(goOn);
        ASSERT_TRUE(buttonTitled(box, "Stop"));
        EXPECT_EQ(box.defaultButton(), goOn);
        goOn->click();
    });
    EXPECT_TRUE(ContinueAlert::present("“a.txt” can't be copied."));

    whenShown([](QMessageBox& box) { buttonTitled(box, "Stop")->click(); });
    EXPECT_FALSE(ContinueAlert::present("“a.txt” can't be copied."));

    // Escape stops.
    whenShown([](QMessageBox& box) { box.reject(); });
    EXPECT_FALSE(ContinueAlert::present("“a.txt” can't be copied."));
}

} // namespace
