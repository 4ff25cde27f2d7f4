/*
 * Checks how often a view's focus request is repeated and what ends the repeats. Each test hands a
 * counting request to one of the two delayed-focus calls, runs the event loop past the whole
 * schedule, then reads the count and, where it matters, the focused widget or the selection. The
 * request writes the fixture's counter, so the final count means something only after the wait.
 */
#include "support/EventLoop.h"
#include "ui/kit/DelayedFocus.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// A shown, active window with two line edits; the routine's requests are
// counted and may or may not give the first field the focus.
class DelayedFocusTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(window.get());
        column->addWidget(field);
        column->addWidget(other);
        field->setText(QStringLiteral("untitled folder"));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), int(test::kEventWait.count())));
        // Puts the focus on the window itself, so that neither line edit holds it when a test
        // starts; a focused field would end the repeats early.
        window->setFocus();
    }

    // A request that gives the field the focus when `takes` allows it.
    FocusRequest counted(bool takes)
    {
        return [this, takes] {
            ++requests;
            if (takes)
                field->setFocus();
        };
    }

    // Longer than the whole schedule of two passes.
    static void waitOut() { test::runEventLoop(700ms); }

    // Owns both line edits once SetUp has added them to its layout.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* field = new QLineEdit;
    QLineEdit* other = new QLineEdit;
    int requests = 0;
};

TEST_F(DelayedFocusTest, AFieldThatTakesTheFirstRequestGetsExactlyOne)
{
    delayedFocus(window.get(), counted(true));
    waitOut();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(DelayedFocusTest, AFieldThatNeverTakesTheFocusIsAskedThreeTimesInAll)
{
    delayedFocus(window.get(), counted(false));
    test::runEventLoop(20ms);
    EXPECT_EQ(requests, 1) << "the first request is made at once";
    waitOut();
    EXPECT_EQ(requests, 3);
}

TEST_F(DelayedFocusTest, TheFirstRequestIsMadeEvenWhileAnotherFieldHasTheFocusThenItStops)
{
    other->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), other);
    delayedFocus(window.get(), counted(false));
    waitOut();
    EXPECT_EQ(requests, 1);
}

TEST_F(DelayedFocusTest, AViewGoneDuringThePauseGetsNoSecondRequest)
{
    auto owner = std::make_unique<QObject>();
    delayedFocus(owner.get(), counted(false));
    // The owner goes before the event loop runs, so the one request counted at the end was made
    // inside the call.
    owner.reset();
    waitOut();
    EXPECT_EQ(requests, 1);
}

TEST_F(DelayedFocusTest, AViewLetGoDuringThePauseGetsNoFurtherRequestNorDoAnyInside)
{
    auto* sheet = new QWidget(window.get());
    auto* owner = new QWidget(sheet);
    delayedFocusSelectingAll(owner, counted(false));
    // Called on the sheet and not on the owner inside it, so the stop has to reach descendants.
    stopDelayedFocus(*sheet);
    waitOut();
    EXPECT_EQ(requests, 1);
}

TEST_F(DelayedFocusTest, SelectingAllSelectsTheFieldsWholeTextOnceItHasTheFocus)
{
    delayedFocusSelectingAll(window.get(), counted(true));
    waitOut();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(field->selectedText(), QStringLiteral("untitled folder"));
    QTest::keyClicks(field, QStringLiteral("Work"));
    EXPECT_EQ(field->text(), QStringLiteral("Work")) << "typing replaces the suggested name";
}

TEST_F(DelayedFocusTest, SelectingAllWithoutAFocusedFieldEndsAfterTheSecondPassSelectingNothing)
{
    delayedFocusSelectingAll(window.get(), counted(false));
    waitOut();
    // Two passes of three requests each, 2 * 3 = 6; plain delayedFocus ends after one pass with 3.
    EXPECT_EQ(requests, 6);
    EXPECT_TRUE(field->selectedText().isEmpty());
}

} // namespace
} // namespace tarnwick
