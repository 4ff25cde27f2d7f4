/*
 * Checks the confirmation that precedes a permanent deletion: its texts, its two buttons, and that
 * only a click on Delete gives true. Each test queues an answer with `whenShown`, then waits for
 * the task of `DeleteConfirmation::present`, whose event loop runs that answer on the open box.
 */
#include "support/AlertDriver.h"
#include "ui/alerts/DeleteConfirmation.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Made by the same function the file operations offer, for two items, so the count in the expected
// title comes from here.
const FileOps::DeletionQuestion kQuestion = FileOps::deletionQuestion(2);

// Sends the key straight to the box, so the result does not depend on which window has the focus.
void press(QMessageBox& box, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
}

TEST(DeleteConfirmationTest, ShowsTheQuestionAsACriticalAlert)
{
    whenShown([](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.text(), "Permanently delete 2 item(s)?");
        EXPECT_EQ(box.informativeText(), "Items will not go to the Trash and cannot be recovered.");
        // Where each button stands is the desktop's button order.
        QStringList titles;
        for (const QAbstractButton* button : box.buttons())
            titles << button->text();
        // Sorting makes the comparison independent of the button order.
        titles.sort();
        EXPECT_EQ(titles, (QStringList{"Cancel", "Delete"}));
        buttonTitled(box, "Delete")->click();
    });
    EXPECT_TRUE(QCoro::waitFor(DeleteConfirmation::present(kQuestion, nullptr)));
}

TEST(DeleteConfirmationTest, EveryAnswerButDeleteKeepsTheItems)
{
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
    } cases[] = {
        {"Cancel", [](QMessageBox& box) { buttonTitled(box, "Cancel")->click(); }},
        {"Return, which presses the default", [](QMessageBox& box) { press(box, Qt::Key_Return); }},
        {"Escape", [](QMessageBox& box) { press(box, Qt::Key_Escape); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        whenShown(each.answer);
        EXPECT_FALSE(QCoro::waitFor(DeleteConfirmation::present(kQuestion, nullptr)));
    }
}

} // namespace
