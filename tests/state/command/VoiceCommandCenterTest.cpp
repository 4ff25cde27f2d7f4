/*
 * Checks how the command centre opens, replaces and closes its session, and how a session turns
 * its phase into what the field shows. The centre switches the field between filter and assistant
 * mode, counts focus requests, and ties a session to the side that was active when it opened. Most
 * tests set phases directly instead of waiting for a model. The last ones cover the choice among
 * several registered field frames and the model's warm-up, which depends on the test clock.
 */
#include "agent/backends/VoiceCommand.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "llm/clients/OllamaClient.h"
#include "state/FolderStateFixture.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Kind = VoiceSession::Phase::Kind;
using Phase = VoiceSession::Phase;
using Stage = VoiceSession::Stage;

class VoiceCommandCenterTest : public test::FolderStateTest {
protected:
    void SetUp() override
    {
        // Warm-ups go to the loopback server, under a model of this test's own.
        defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
        defaults.set(QString::fromLatin1(VoiceCommand::kModelKey),
                     QStringLiteral("vision-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        server.answer("/api/generate", test::LoopbackHttpServer::Answer::json("{}"));
    }

    // The session belongs to the centre, so the reference holds only until the centre closes or
    // replaces it.
    VoiceSession& open()
    {
        centre.openAssistant(state(), false);
        return *centre.session();
    }

    test::LoopbackHttpServer server;
    VoiceCommandCenter centre;
};

TEST_F(VoiceCommandCenterTest, OpeningTwiceKeepsTheSessionAndAsksForFocusEachTime)
{
    VoiceSession& session = open();
    session.setCommand(QStringLiteral("move PDFs to Archive"));
    session.setPhase(Phase::message(QStringLiteral("Which folder?"), false));
    centre.openAssistant(state(), false);
    EXPECT_EQ(centre.session(), &session);
    EXPECT_EQ(session.command(), QStringLiteral("move PDFs to Archive"));
    EXPECT_EQ(session.phase(), Phase::message(QStringLiteral("Which folder?"), false));
    // The request is a counter, not a flag: the first opening makes it 1 and the second 2, so the
    // field can react again although the mode did not change.
    EXPECT_EQ(centre.focusRequest(), 2);
    EXPECT_EQ(centre.fieldMode(), AssistantField::Mode::assistant);
}

TEST_F(VoiceCommandCenterTest, AnotherActiveSideCancelsTheSessionForAnIdleOne)
{
    // Held by QPointer because the centre drops this session below, and a plain reference could
    // not tell when it is gone.
    QPointer<VoiceSession> old = &open();
    old->setCommand(QStringLiteral("zip them"));
    state().setActiveSide(PaneSide::right);
    centre.openAssistant(state(), false);
    ASSERT_NE(centre.session(), old.data());
    EXPECT_EQ(centre.session()->side(), PaneSide::right);
    EXPECT_EQ(centre.session()->phase().kind, Kind::idle);
    EXPECT_TRUE(centre.session()->command().isEmpty());
    // The old session is deleted later, not inside openAssistant, so the pending deletion has to
    // be carried out before the pointer is checked.
    deleteDroppedTabs();
    EXPECT_TRUE(old.isNull());
}

TEST_F(VoiceCommandCenterTest, TogglingFromFilterModeRaisesTheFocusRequestByTwoAndBackCloses)
{
    centre.toggleAssistant(state());
    // Leaving filter mode raises the counter by two, from 0 to 2. Going back raises it by one, to
    // 3, and also drops the session.
    EXPECT_EQ(centre.focusRequest(), 2);
    ASSERT_NE(centre.session(), nullptr);
    centre.toggleAssistant(state());
    EXPECT_EQ(centre.session(), nullptr);
    EXPECT_EQ(centre.fieldMode(), AssistantField::Mode::filter);
    EXPECT_EQ(centre.focusRequest(), 3);
}

TEST_F(VoiceCommandCenterTest, ACommandFromABlankFilterChangesNothing)
{
    TabModel& tab = *state().left().activeTab();
    // White space and a line break count as no command. The filter must keep its exact text, with
    // no session opened and no focus moved.
    tab.setFilter(QStringLiteral("  \n  "));
    QSignalSpy focus(&centre, &VoiceCommandCenter::focusRequestChanged);
    centre.commandFromFilter(tab, state());
    EXPECT_EQ(tab.filter(), QStringLiteral("  \n  "));
    EXPECT_EQ(centre.session(), nullptr);
    EXPECT_EQ(centre.fieldMode(), AssistantField::Mode::filter);
    EXPECT_EQ(focus.count(), 0);
}

TEST_F(VoiceCommandCenterTest, ACommandFromTheFilterIsTrimmedAndSubmitted)
{
    TabModel& tab = *state().left().activeTab();
    tab.setFilter(QStringLiteral("  two words "));
    centre.commandFromFilter(tab, state());
    EXPECT_TRUE(tab.filter().isEmpty());
    ASSERT_NE(centre.session(), nullptr);
    // The outer blanks are gone and the inner one stays: "  two words " becomes "two words". The
    // filter is emptied, so the words do not go on hiding files.
    EXPECT_EQ(centre.session()->command(), QStringLiteral("two words"));
    // Checked without running the event loop, so no answer can have come in yet and the phase is
    // still the one that submitting set.
    EXPECT_EQ(centre.session()->phase().kind, Kind::thinking);
    EXPECT_FALSE(state().notice().has_value());
}

TEST_F(VoiceCommandCenterTest, ASessionThatListensThinksOrRunsKeepsItsSide)
{
    const struct {
        Phase phase;
        bool keeps;
    } cases[] = {
        {Phase::of(Kind::listening), true},     {Phase::of(Kind::transcribing), true},
        {Phase::of(Kind::thinking), true},      {Phase::running(QStringLiteral("Working…")), true},
        {Phase::of(Kind::idle), false},         {Phase::done(nullptr), false},
        {Phase::message(QStringLiteral("No"), true), false}, {Phase::plan({}), false},
    };
    for (const auto& step : cases) {
        // Each case needs a new session on the left. The side is set back and the old session
        // closed first, or a busy session from the case before would be kept.
        state().setActiveSide(PaneSide::left);
        centre.closeAssistant();
        VoiceSession& session = open();
        session.setPhase(step.phase);
        state().setActiveSide(PaneSide::right);
        centre.followActiveSide(state());
        // Listening, transcribing, thinking and running hold the session on the left. The other
        // four phases, a plan not yet run among them, give way to a session on the right.
        EXPECT_EQ(centre.session()->side(), step.keeps ? PaneSide::left : PaneSide::right) << int(step.phase.kind);
    }
}

TEST_F(VoiceCommandCenterTest, FollowingTheActiveSideNeedsAssistantMode)
{
    VoiceSession& session = open();
    centre.closeAssistant();
    EXPECT_EQ(centre.session(), nullptr);
    state().setActiveSide(PaneSide::right);
    // Closing put the field back into filter mode, so a change of side must not bring a session
    // back.
    centre.followActiveSide(state());
    EXPECT_EQ(centre.session(), nullptr);
    Q_UNUSED(session);
}

TEST_F(VoiceCommandCenterTest, StageAndDisplayTextFollowThePhase)
{
    VoiceSession& session = open();
    session.setCommand(QStringLiteral("older command"));
    // A partial transcript is set from the start, yet every case in the table shows the command,
    // because a command that is not empty goes first.
    session.setPartial(QStringLiteral("partly heard"));
    const struct {
        Phase phase;
        Stage stage;
        bool recorder;
        QString shown;
    } cases[] = {
        {Phase::plan({}), {Stage::Kind::plan, false, false}, false, QStringLiteral("older command")},
        {Phase::running(QStringLiteral("Working…")), {Stage::Kind::running}, false, QStringLiteral("older command")},
        {Phase::done(nullptr), {Stage::Kind::done}, false, QStringLiteral("older command")},
        {Phase::message(QStringLiteral("No"), true), {Stage::Kind::message}, false, QStringLiteral("older command")},
        {Phase::of(Kind::idle), {Stage::Kind::idle}, false, QStringLiteral("older command")},
        {Phase::of(Kind::listening), {Stage::Kind::listening}, true, QStringLiteral("older command")},
        {Phase::of(Kind::transcribing), {Stage::Kind::busy}, true, QStringLiteral("older command")},
        {Phase::of(Kind::thinking), {Stage::Kind::busy}, false, QStringLiteral("older command")},
    };
    for (const auto& step : cases) {
        session.setPhase(step.phase);
        session.setUsesWhisper(step.recorder);
        // Transcribing and thinking share the busy stage. The other phases each have a stage of
        // their own.
        EXPECT_EQ(session.stage(), step.stage) << int(step.phase.kind);
        EXPECT_EQ(session.displayText(), step.shown) << int(step.phase.kind);
    }
    // With the own recorder and no command yet, the partial transcript shows.
    session.setCommand(QString());
    session.setUsesWhisper(true);
    session.setPhase(Phase::of(Kind::listening));
    EXPECT_EQ(session.displayText(), QStringLiteral("partly heard"));
    // The partial transcript is still stored but belongs to listening. Once the session thinks, an
    // empty command shows as empty.
    session.setPhase(Phase::of(Kind::thinking));
    EXPECT_TRUE(session.displayText().isEmpty());
}

TEST_F(VoiceCommandCenterTest, HearingOnlyWhiteSpaceAsksToSpeakAgain)
{
    VoiceSession& session = open();
    session.setPhase(Phase::of(Kind::transcribing));
    session.heard(QStringLiteral("  \n"));
    // The command keeps the raw text as heard, and only the test for emptiness ignores white
    // space.
    EXPECT_EQ(session.command(), QStringLiteral("  \n"));
    EXPECT_EQ(session.phase(),
              Phase::message(QStringLiteral("Didn't catch that — speak again or type the command."), true));
    EXPECT_FALSE(state().notice().has_value());
}

TEST_F(VoiceCommandCenterTest, AnEqualPhaseNotifiesOnce)
{
    VoiceSession& session = open();
    QSignalSpy phases(&session, &VoiceSession::phaseChanged);
    session.setPhase(Phase::message(QStringLiteral("Done."), false));
    session.setPhase(Phase::message(QStringLiteral("Done."), false));
    EXPECT_EQ(phases.count(), 1);
    // The text is the same and only the failed mark differs. That makes it another phase, so it
    // has to notify.
    session.setPhase(Phase::message(QStringLiteral("Done."), true));
    EXPECT_EQ(phases.count(), 2);
}

TEST_F(VoiceCommandCenterTest, ListeningIsNotAvailableYet)
{
    VoiceSession& session = open();
    session.setPhase(Phase::plan({}));
    // Asks the centre to open and listen at once. The refusal goes into a notice, and the plan
    // already on the card must not be lost.
    centre.openAssistant(state(), true);
    ASSERT_TRUE(state().notice().has_value());
    EXPECT_EQ(state().notice()->title, QStringLiteral("Assistant"));
    EXPECT_EQ(state().notice()->text, QStringLiteral("Spoken commands aren't available in this version yet."));
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_EQ(session.phase(), Phase::plan({}));
}

TEST_F(VoiceCommandCenterTest, TheWidestFrameWinsAndOfEqualWidthsTheFirstRegistered)
{
    // With no field registered there is no frame to give, which is different from an empty
    // rectangle.
    EXPECT_FALSE(centre.widestFieldFrame().has_value());
    QObject a, b, c;
    centre.setFieldFrame(QRect(0, 0, 300, 36), &a);
    centre.setFieldFrame(QRect(0, 50, 500, 36), &b);
    EXPECT_EQ(centre.widestFieldFrame(), QRect(0, 50, 500, 36));
    // As wide as the second frame but registered later, so the second one goes on winning. This
    // keeps the choice from jumping between equal fields.
    centre.setFieldFrame(QRect(10, 90, 500, 36), &c);
    EXPECT_EQ(centre.widestFieldFrame(), QRect(0, 50, 500, 36));
    QSignalSpy frames(&centre, &VoiceCommandCenter::fieldFramesChanged);
    // The same owner reports the same rectangle, so nothing has changed and no signal may follow.
    centre.setFieldFrame(QRect(0, 50, 500, 36), &b);
    EXPECT_EQ(frames.count(), 0);
    centre.removeFieldFrame(&b);
    EXPECT_EQ(centre.widestFieldFrame(), QRect(10, 90, 500, 36));
    // The owner is already gone, so this removal does nothing. The count stays at 1, from the
    // removal before.
    centre.removeFieldFrame(&b);
    EXPECT_EQ(frames.count(), 1);
}

TEST_F(VoiceCommandCenterTest, ASessionWarmsTheVisionModelUpOncePerHalfMinute)
{
    // Two sessions open without the test clock moving, so the second must not warm the model up
    // again.
    open();
    centre.closeAssistant();
    open();
    EXPECT_TRUE(test::spinUntil([&] { return server.requests("/api/generate").size() >= 1; }));
    // Gives a second request time to arrive. Without the wait, a count of 1 could just mean that
    // it was still on its way.
    QTest::qWait(100);
    ASSERT_EQ(server.requests("/api/generate").size(), 1);
    EXPECT_TRUE(server.requests("/api/generate").first().body.contains(
        defaults.text(QString::fromLatin1(VoiceCommand::kModelKey))->toUtf8()));
    // Moves the test clock past the half minute, so the next session is due for a new warm-up and
    // the count reaches 2.
    advance(std::chrono::seconds(31));
    centre.closeAssistant();
    open();
    EXPECT_TRUE(test::spinUntil([&] { return server.requests("/api/generate").size() == 2; }));
}

} // namespace
} // namespace tarnwick
