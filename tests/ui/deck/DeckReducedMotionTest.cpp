/*
 * Checks that deck widgets skip their animations when the desktop asks for reduced motion, by
 * reading their state right after each change without running the event loop in between.
 */
#include "support/EventLoop.h"
#include "support/ReducedMotionDesktop.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/kit/Motion.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The program's reduced-motion reader, made on a private session bus whose
// portal stand-in says the desktop turned animations off.
class DeckReducedMotionTest : public testing::Test {
protected:
    // The desktop has to be started before a widget reads the motion setting. A non-empty answer
    // from start() is the reason it could not run, and the test is skipped with it.
    void SetUp() override
    {
        if (const std::string skip = desktop.start(); !skip.empty())
            GTEST_SKIP() << skip;
    }

    test::ReducedMotionDesktop desktop;
};

TEST_F(DeckReducedMotionTest, OptionCardsAndExpandRowsChangeAtOnce)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* option = new DeckOptionCard(QStringLiteral("star"), QStringLiteral("Fast"), {}, false, false, false, [] {});
    bool open = false;
    auto* content = new QLabel(QStringLiteral("More options"));
    auto* row = new DeckExpandRow(std::nullopt, QStringLiteral("More"), false,
                                  {[&] { return open; }, [&](bool now) { open = now; }}, content);
    column->addWidget(option);
    column->addWidget(row);
    host.resize(400, 400);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, int(test::kEventWait.count())));

    // A fade would still be near 0.0 at this point, so reading 1.0 means the call itself finished
    // the change.
    option->setSelected(true);
    EXPECT_FALSE(option->fading());
    EXPECT_DOUBLE_EQ(option->selection(), 1.0);
    option->setSelected(false);
    EXPECT_DOUBLE_EQ(option->selection(), 0.0);

    // The row opens through its binding, so the click has to reach the local flag as well as the
    // row's reveal.
    QTest::mouseClick(&row->header(), Qt::LeftButton, {}, QPoint(row->header().width() / 2, 3));
    ASSERT_TRUE(open);
    EXPECT_FALSE(row->moving());
    EXPECT_DOUBLE_EQ(row->reveal(), 1.0);
}

} // namespace
} // namespace tarnwick
