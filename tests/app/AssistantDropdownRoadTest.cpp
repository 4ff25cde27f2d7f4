/*
 * Takes one typed command through the card under the window's command field: plan shown, run,
 * undone and dismissed. The plan comes from the fixture's loopback server, the session's phase
 * tells how far the command has come, and the shared panel holds the card whose buttons are
 * clicked by title. Each stage waits for the phase or the card before it acts, since the answer
 * and the file work arrive through the event loop. Card geometry, keyboard focus and the files on
 * disk are checked on the way.
 */
#include "CommandRoadFixture.h"

#include "support/EventLoop.h"
#include "ui/command/AssistantDropdown.h"
#include "ui/command/AssistantDropdownPanel.h"
#include "ui/command/AssistantPhaseView.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = VoiceSession::Phase::Kind;

// The window's command field and the card under it, in front of a loopback
// server that answers like the local model server.
class AssistantDropdownRoadTest : public test::CommandRoadTest {
protected:
    AssistantDropdownPanel& panel() const { return AssistantDropdownPanel::shared(); }
    // Gives null when there is no card or when no visible button has the title, so it can serve as
    // a wait condition while the card changes its buttons between phases.
    SheetButton* cardButton(const QString& title)
    {
        if (!panel().card())
            return nullptr;
        for (SheetButton* button : panel().card()->phaseView().buttons())
            if (button->text() == title && button->isVisible())
                return button;
        return nullptr;
    }
};

TEST_F(AssistantDropdownRoadTest, ThePlanHangsUnderTheFieldRunsOnAClickAndIsUndoneFromTheCard)
{
    // The answer has to be in place before Return sends the command. The folder step comes before
    // the move that goes inside it.
    answerPlan(R"({"steps":[{"tool":"create_folders","folders":["Archive"]},)"
               R"({"tool":"move","kinds":["pdf"],"inside":"Archive"}]})");
    QLineEdit& field = row().editor();
    QTest::mouseClick(&field, Qt::LeftButton);
    QTest::keyClicks(&field, u"move the PDFs to Archive"_s);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), &field) << "the session's focus request keeps the typing in the field shown";
    EXPECT_FALSE(panel().isShown()) << "an idle session shows no card";
    QTest::keyClick(&field, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind == Kind::plan; }));
    // The phase and the card are awaited separately: the session can already hold the plan while
    // the card or its Run button is not visible yet.
    ASSERT_TRUE(test::spinUntil([&] { return panel().isShown() && cardButton(u"Run"_s); }));

    // Under the field, 6 points down, inside the window, as wide as the field
    // or 360.
    const QRect fieldFrame(row().mapTo(main.get(), QPoint(0, 0)), row().size());
    AssistantDropdown* card = panel().card();
    EXPECT_EQ(card->window(), main.get());
    const QRect shown(card->mapTo(main.get(), card->cardRect().topLeft()), card->cardRect().size());
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A field at row 10
    // with height 28 has bottom 37, so the card starts at 37 + 1 + 6 = 44.
    EXPECT_EQ(shown.top(), fieldFrame.bottom() + 1 + 6);
    EXPECT_EQ(shown.width(), std::max(360, fieldFrame.width()));
    EXPECT_LE(shown.right(), main->width() - 8);
    EXPECT_EQ(card->phaseView().titleText().text(), u"2 steps — check them and press Run · qwen3-vl:8b"_s);
    // The card is as tall as its parts: the buttons keep their height.
    EXPECT_EQ(cardButton(u"Run"_s)->height(), int(SheetButtonStyle::kHeight));
    EXPECT_EQ(card->cardRect().height(), card->phaseView().heightForWidth(card->cardRect().width()));

    QTest::mouseClick(cardButton(u"Run"_s), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &field) << "typing stays in the field";
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind == Kind::done; }));
    EXPECT_TRUE(QFileInfo::exists(temp / "Left/Archive/report.pdf"));
    ASSERT_TRUE(test::spinUntil([&] { return cardButton(u"Undo"_s) != nullptr; }));
    EXPECT_EQ(panel().card()->phaseView().titleText().text(), u"Done"_s);

    QTest::mouseClick(cardButton(u"Undo"_s), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &field);
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind == Kind::message; }));
    // Undoing has to reverse both steps: the file is back in its place and the folder the run
    // created is gone.
    EXPECT_TRUE(QFileInfo::exists(temp / "Left/report.pdf"));
    EXPECT_FALSE(QFileInfo::exists(temp / "Left/Archive"));
    EXPECT_TRUE(panel().isShown()) << "the card says how the undo went";

    // Escape is sent to the field because the clicks on the card left the keyboard there.
    QTest::keyClick(&field, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(panel().isShown());
}

} // namespace
} // namespace tarnwick
