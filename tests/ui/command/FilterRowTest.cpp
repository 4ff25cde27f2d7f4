/*
 * Checks the text row in the pane bars, which serves as assistant prompt, session command or
 * header query depending on the state, and the view mode buttons beside it. The bars of both panes
 * share one state and one command centre, so what is typed in one row must show in the other.
 * Tests send keys, clicks and hover changes and then read the centre, the session and the tabs. A
 * submitted command goes to a loopback server whose address SetUp puts in the defaults, and hover
 * delays run on the test clock.
 */
#include "llm/clients/OllamaClient.h"
#include "state/chrome/WindowBars.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "ui/PaneFixture.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/command/FilterRow.h"
#include "ui/command/JustAskMark.h"
#include "ui/command/PaneViewBar.h"
#include "ui/command/ViewModeCluster.h"
#include "support/LoopbackHttpServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Kind = VoiceSession::Phase::Kind;
using Phase = VoiceSession::Phase;

class FilterRowTest : public test::PaneWidgetTest {
protected:
    // A submitted command asks a model server of the test's own, which
    // knows no model.
    void SetUp() override { defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString()); }

    // The pane bars of the left and the right pane, one above the other.
    void makeBars()
    {
        // Both bars get the same state and centre and differ only in their side. Index 0 in `bars`
        // is the left pane, index 1 the right.
        for (const PaneSide side : {PaneSide::left, PaneSide::right}) {
            auto* bar = new PaneViewBar(state(), side, centre, clock, &window);
            bar->setGeometry(0, side == PaneSide::left ? 0 : 50, 600, PaneViewBar::kHeight);
            bars.append(bar);
        }
        showWindow(600, 100);
    }

    QLineEdit& field(int bar) const { return bars[bar]->field().editor(); }

    // Declared before the centre and so destroyed after it, which keeps the server there for as
    // long as the centre may have a request open.
    test::LoopbackHttpServer server;
    VoiceCommandCenter centre;
    QList<PaneViewBar*> bars;
};

// The right side is active in both rounds, so typing in the left bar shows that the session takes
// the active side and not the side of the bar typed into.
TEST_F(FilterRowTest, ATypedCharacterMakesASessionForTheActiveSideInEveryRow)
{
    makeBars();
    for (const int typedInto : {0, 1}) {
        // Ends the session of the round before; otherwise the second character would be added to
        // an existing command instead of starting a new one.
        centre.closeAssistant();
        state().setActiveSide(PaneSide::right);
        settle();
        field(typedInto).setFocus();
        QTest::keyClicks(&field(typedInto), QStringLiteral("m"));
        settle();
        ASSERT_NE(centre.session(), nullptr) << typedInto;
        EXPECT_EQ(centre.session()->side(), PaneSide::right);
        EXPECT_EQ(centre.session()->command(), QStringLiteral("m"));
        for (int row = 0; row < bars.size(); ++row) {
            EXPECT_EQ(bars[row]->field().mode(), FilterRow::Mode::session);
            EXPECT_EQ(field(row).text(), QStringLiteral("m")) << typedInto << " " << row;
        }
    }
}

TEST_F(FilterRowTest, TheEmptyPromptIsTheMarkLitUnderThePointer)
{
    makeBars();
    FilterRow& row = bars[0]->field();
    EXPECT_EQ(row.mode(), FilterRow::Mode::prompt);
    EXPECT_TRUE(row.mark().isVisible());
    EXPECT_FALSE(row.mark().isLit());
    // The event is sent straight to the row, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.mark().isLit());
    EXPECT_EQ(field(0).accessibleName(), QStringLiteral("Ask the assistant"));
}

// Escape works in stages. A running session ignores it, any other phase goes back to idle with its
// command kept, and only an idle session is closed.
TEST_F(FilterRowTest, EscapeReturnsAnIdleSessionToThePromptAndLeavesARunningOneAlone)
{
    makeBars();
    field(0).setFocus();
    QTest::keyClicks(&field(0), QStringLiteral("zip"));
    VoiceSession* session = centre.session();
    ASSERT_NE(session, nullptr);

    session->setPhase(Phase::running(QStringLiteral("Working…")));
    QTest::keyClick(&field(0), Qt::Key_Escape);
    EXPECT_EQ(centre.session(), session);
    EXPECT_EQ(session->phase(), Phase::running(QStringLiteral("Working…")));

    // Any other state is reset, keeping the command.
    session->setPhase(Phase::message(QStringLiteral("Which files?"), false));
    QTest::keyClick(&field(0), Qt::Key_Escape);
    EXPECT_EQ(session->phase().kind, Kind::idle);
    EXPECT_EQ(session->command(), QStringLiteral("zip"));

    // The session is idle by now, so this Escape closes it, and the field returns to an empty
    // prompt.
    QTest::keyClick(&field(0), Qt::Key_Escape);
    settle();
    EXPECT_EQ(centre.session(), nullptr);
    EXPECT_EQ(centre.fieldMode(), AssistantField::Mode::filter);
    EXPECT_EQ(bars[0]->field().mode(), FilterRow::Mode::prompt);
    EXPECT_TRUE(field(0).text().isEmpty());
}

TEST_F(FilterRowTest, CtrlReturnHandsTheTrimmedFilterToTheCentre)
{
    makeBars();
    TabModel& tab = list(PaneSide::left, QStringLiteral("Work"));
    // The spaces around the filter test the trimming: "  two words " must become the command "two
    // words". The filter itself is emptied, since its text has moved to the assistant.
    tab.setFilter(QStringLiteral("  two words "));
    field(0).setFocus();
    QTest::keyClick(&field(0), Qt::Key_Return);
    EXPECT_EQ(centre.session(), nullptr) << "plain Return does nothing in the prompt";
    QTest::keyClick(&field(0), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(tab.filter().isEmpty());
    ASSERT_NE(centre.session(), nullptr);
    EXPECT_EQ(centre.session()->command(), QStringLiteral("two words"));
    // The command is sent at once and not merely filled in. The phase is read before the event
    // loop has turned, so no answer can have changed it yet.
    EXPECT_EQ(centre.session()->phase().kind, Kind::thinking);
    EXPECT_EQ(field(0).text(), QStringLiteral("two words"));
}

// A plan belongs to the text it was made from, so typing on drops it together with the status. The
// new character is still added to the old command: "a" and "b" give "ab".
TEST_F(FilterRowTest, TypingOverAShownPlanResetsTheSessionFirst)
{
    makeBars();
    field(0).setFocus();
    QTest::keyClicks(&field(0), QStringLiteral("a"));
    VoiceSession& session = *centre.session();
    session.setStatus(QStringLiteral("Looking at 3 files"));
    session.setPhase(Phase::plan({}));
    QTest::keyClicks(&field(0), QStringLiteral("b"));
    EXPECT_EQ(session.phase().kind, Kind::idle);
    EXPECT_TRUE(session.status().isEmpty());
    EXPECT_EQ(session.command(), QStringLiteral("ab"));
    // In a message the phase stays; only the command changes.
    session.setPhase(Phase::message(QStringLiteral("No"), true));
    QTest::keyClicks(&field(0), QStringLiteral("c"));
    EXPECT_EQ(session.phase().kind, Kind::message);
    EXPECT_EQ(session.command(), QStringLiteral("abc"));
}

TEST_F(FilterRowTest, TheHeaderQueryOpensItsToolAndEmpties)
{
    makeBars();
    state().bars().setHeaderFieldMode(HeaderFieldMode::findFiles);
    settle();
    FilterRow& row = bars[0]->field();
    EXPECT_EQ(row.mode(), FilterRow::Mode::headerQuery);
    EXPECT_EQ(row.placeholderText().text(), QStringLiteral("Find files by name…"));
    field(0).setFocus();
    QTest::keyClicks(&field(0), QStringLiteral("  poster "));
    // The query keeps its spaces while it is being typed.
    EXPECT_EQ(state().bars().headerQuery(), QStringLiteral("  poster "));
    // Escape and Return both empty the query, and neither may start an assistant session: in this
    // mode the row's text belongs to the header.
    QTest::keyClick(&field(0), Qt::Key_Escape);
    EXPECT_TRUE(state().bars().headerQuery().isEmpty());
    QTest::keyClicks(&field(0), QStringLiteral(" poster "));
    QTest::keyClick(&field(0), Qt::Key_Return);
    EXPECT_TRUE(state().bars().headerQuery().isEmpty());
    EXPECT_EQ(centre.session(), nullptr);
}

TEST_F(FilterRowTest, TheBarShowsAllSixModesWithTheCurrentOneOnAndNoDividers)
{
    makeBars();
    state().left().setViewMode(ViewMode::video);
    settle();
    const ViewModeCluster& cluster = bars[0]->cluster();
    ASSERT_EQ(cluster.buttons().size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(cluster.buttons()[i]->isVisible()) << i;
        // The buttons follow the order of ViewMode::allCases, so the index links each button to
        // its mode, and exactly one is on.
        EXPECT_EQ(cluster.buttons()[i]->isOn(), ViewMode::allCases[size_t(i)] == ViewMode::video) << i;
    }
    for (QWidget* divider : cluster.dividers())
        EXPECT_FALSE(divider->isVisible());
    // Choosing a mode goes through the state for this pane and side.
    state().setActiveSide(PaneSide::right);
    // The right side was made active just before. A click in the left bar's cluster must change
    // the left pane and make the left side active too.
    QTest::mouseClick(cluster.buttons()[1], Qt::LeftButton);
    EXPECT_EQ(state().left().viewMode(), ViewMode::icons);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
}

TEST_F(FilterRowTest, AnIslandOpensAfterNinetyMillisecondsAndClosesAfterFourHundredFifty)
{
    // This cluster stands alone in the window, without a bar around it, and is given the test
    // clock so that its delays can be stepped to the millisecond.
    auto* island = new ViewModeCluster(state(), PaneSide::left, {.showsBackground = true, .island = true, .expandsOnHover = true},
                                       clock, &window);
    showWindow(600, 100);
    const auto shown = [&] {
        int count = 0;
        for (ToolbarIconButton* button : island->buttons())
            count += button->isVisible() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown(), 1);
    // Closed, the island shows a single button, and that button is not highlighted. It lights up
    // only once the others are there to compare it with.
    EXPECT_FALSE(island->buttons()[0]->isOn());
    island->hover(true);
    // At 89 ms the island is still closed and one more opens it, which fixes the limit at exactly
    // 90.
    advance(std::chrono::milliseconds(89));
    EXPECT_FALSE(island->isExpanded());
    advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(island->isExpanded());
    EXPECT_EQ(shown(), 6);
    EXPECT_TRUE(island->buttons()[0]->isOn());
    // No divider beside the highlighted first button; the others show.
    EXPECT_EQ(island->dividers()[0]->isVisible(), true);
    // Leaving briefly and coming back keeps it open.
    island->hover(false);
    // 400 ms is short of the 450 needed to close. Another 450 after coming back would pass that
    // limit if the first wait were still counting, so staying open shows that it was cancelled.
    advance(std::chrono::milliseconds(400));
    island->hover(true);
    advance(std::chrono::milliseconds(450));
    EXPECT_TRUE(island->isExpanded());
    island->hover(false);
    // The full 450 ms count again from this second leaving: open at 449, closed one later.
    advance(std::chrono::milliseconds(449));
    EXPECT_TRUE(island->isExpanded());
    advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(island->isExpanded());
    EXPECT_EQ(shown(), 1);
}

} // namespace
} // namespace tarnwick
