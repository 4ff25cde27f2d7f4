/*
 * Checks the card that shows what one assistant session is doing: its title, icon, buttons and
 * body, and when it goes away by itself. A test either puts a phase straight into the session or
 * lets a loopback planner answer a command, then reads back what the card shows. The card is built
 * on first use and follows the session from then on, so a later phase tests updating, while
 * resetting view_ tests a fresh build. Delays pass on the test clock through advance(), and tests
 * that run a plan or an undo also turn the event loop.
 */
#include "ui/command/AssistantPhaseView.h"

#include "AssistantCardProbe.h"
#include "agent/run/AgentReport.h"
#include "agent/voice/VoiceRecorder.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "state/command/CommandSessionFixture.h"
#include "support/RunTask.h"
#include "ui/command/LevelMeter.h"
#include "ui/command/PhaseIcon.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QCursor>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Weight = SheetButtonStyle::Weight;

// A planner's answer with a single step that needs no existing file. Running it leaves a journal,
// so the report that follows offers Undo.
constexpr const char* kMakeArchive = R"({"steps":[{"tool":"create_folders","folders":["Archive"]}]})";

class AssistantPhaseViewTest : public test::CommandSessionTest {
protected:
    void SetUp() override
    {
        CommandSessionTest::SetUp();
        temp.file(u"Work/a.pdf"_s, "%PDF-1.4 a");
        temp.file(u"Work/b.pdf"_s, "%PDF-1.4 b");
        temp.file(u"Work/c.png"_s, "png");
        // The files are written before the tab shows Work, so that its listing can include them.
        show(*state().left().activeTab(), u"Work"_s);
    }

    // Builds the card on the first call and returns the same one afterwards. A test can therefore
    // set up the session before any card exists, and must reset view_ to get a new one.
    AssistantPhaseView& view()
    {
        if (!view_)
            view_ = std::make_unique<AssistantPhaseView>(session(), 360, clock);
        return *view_;
    }
    // Titles come in the order the view hands out its buttons, so comparing the whole list checks
    // the order and the absence of extra buttons too.
    QStringList buttonTitles()
    {
        QStringList titles;
        for (const SheetButton* button : view().buttons())
            titles.append(button->text());
        return titles;
    }
    // Searches by exact title and gives null when there is none. Look a button up again after each
    // phase change instead of keeping the pointer, since a title such as Cancel can give way to
    // another.
    SheetButton* button(const QString& title)
    {
        for (SheetButton* each : view().buttons())
            if (each->text() == title)
                return each;
        return nullptr;
    }
    // Makes a preview without asking a planner. The targets are named a0.pdf, a1.pdf and so on,
    // which SetUp does not create: they are for showing, not for running. With targets at 0 the
    // step has nothing to work on.
    Agent::Preview step(Agent::Tool tool, int targets = 1) const
    {
        Agent::Preview preview{Agent::Step(tool)};
        for (int i = 0; i < targets; ++i)
            preview.targets.append(url(u"Work/a%1.pdf"_s.arg(i)));
        preview.summary = u"Step"_s;
        return preview;
    }
    // Starts with one plain line, the least a finished run reports, and lets `fill` add what the
    // test is about. That is the last chance to change the report, as it is handed out as const.
    std::shared_ptr<const Agent::Report> report(std::function<void(Agent::Report&)> fill)
    {
        auto made = std::make_shared<Agent::Report>();
        made->lines = {u"Made 1 folder"_s};
        fill(*made);
        return made;
    }
    // The phase is set before the card is asked for. On a first call the card is thus built from
    // this phase; when a card already exists, it has to notice the change through the session.
    void showPhase(const Phase& phase)
    {
        session().setPhase(phase);
        view();
    }

    // Destroyed before the members of the base fixture, so the clock given to the view outlives
    // it.
    std::unique_ptr<AssistantPhaseView> view_;
};

// A single step with a `confirm` text is enough to change the button for the whole plan: from
// "Run" in the primary weight to "Yes, Run It" in the danger weight. It stays enabled, because the
// plan itself is sound.
TEST_F(AssistantPhaseViewTest, APlanThatAsksForConfirmationRunsOnlyByTheDangerButton)
{
    Agent::Preview trash = step(Agent::Tool::trash, 2);
    trash.confirm = u"moves 2 items to the trash"_s;
    showPhase(Phase::plan({trash}));
    EXPECT_EQ(view().titleText().text(), u"Check the plan and press Run"_s);
    EXPECT_EQ(view().titleText().ink(), Theme::text().resolve());
    EXPECT_EQ(view().icon().symbol(), u"list.number"_s);
    EXPECT_EQ(view().icon().ink(), Theme::accent());
    EXPECT_EQ(buttonTitles(), (QStringList{u"Cancel"_s, u"Yes, Run It"_s}));
    SheetButton* run = button(u"Yes, Run It"_s);
    EXPECT_EQ(run->weight(), Weight::danger);
    EXPECT_TRUE(run->isEnabled());
    EXPECT_EQ(run->toolTip(), u"Check the list first — Return doesn't run this one"_s);
    // Without focus and without a shortcut the button takes no key presses, so a Return typed out
    // of habit cannot start a plan that moves files to the trash.
    EXPECT_EQ(run->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(run->shortcut().isEmpty());
    ASSERT_TRUE(view().body());
    EXPECT_LE(view().body()->maximumHeight(), AssistantPhaseView::kPlanHeight);
}

// The cases show which rule wins. One problem blocks the plan even beside a good step; failing
// that, a plan without a target in any step has nothing to do. The last plan has one target in its
// first step and none in its second: it may run, and its title still counts both steps.
TEST_F(AssistantPhaseViewTest, PlanTitlesAndTheRunButtonFollowTheSteps)
{
    Agent::Preview problem = step(Agent::Tool::move);
    problem.problem = u"There is no folder “Out”."_s;
    const struct {
        const char* what;
        QList<Agent::Preview> previews;
        const char* title;
        bool runs;
    } cases[] = {
        {"a problem", {step(Agent::Tool::copy), problem}, "This can't run as it is — see below", false},
        {"every step empty", {step(Agent::Tool::copy, 0), step(Agent::Tool::move, 0)}, "Nothing to do — no files fit",
         false},
        {"no steps", {}, "Nothing to do — no files fit", false},
        {"two steps", {step(Agent::Tool::copy), step(Agent::Tool::move, 0)}, "2 steps — check them and press Run", true},
    };
    for (const auto& c : cases) {
        // Both functions are static, so the table is checked without building a card. With the
        // second argument empty, the title ends without a model's name.
        EXPECT_EQ(AssistantPhaseView::planTitle(c.previews, {}), QString::fromUtf8(c.title)) << c.what;
        const AssistantPhaseView::RunButton run = AssistantPhaseView::runButton(c.previews);
        // None of these steps asks for confirmation, so title, weight and tooltip are the same
        // throughout and only `enabled` varies.
        EXPECT_EQ(run.title, u"Run"_s) << c.what;
        EXPECT_EQ(run.weight, Weight::primary) << c.what;
        EXPECT_EQ(run.enabled, c.runs) << c.what;
        EXPECT_EQ(run.toolTip, u"Run the plan (Return)"_s) << c.what;
    }
    showPhase(Phase::plan({problem}));
    EXPECT_EQ(view().titleText().ink(), Theme::text().resolve()) << "a problem is no failure";
    EXPECT_FALSE(button(u"Run"_s)->isEnabled());
}

// A plan made by the loopback planner names the model that made it.
TEST_F(AssistantPhaseViewTest, AModelsPlanOfThreeStepsNamesItsModel)
{
    // The answer is set before plan() makes the session ask for it. The second step moves files
    // into a folder that only the first step creates, and the plan must still count as one that
    // can run.
    answerPlans({R"({"steps":[{"tool":"create_folders","folders":["Archive"]},)"
                 R"({"tool":"move","kinds":["pdf"],"inside":"Archive"},{"tool":"select","kinds":["png"]}]})"});
    VoiceSession& asked = plan(u"archive the PDFs and select the pictures"_s);
    ASSERT_EQ(asked.phase().kind, Kind::plan) << asked.phase().text.toStdString();
    ASSERT_EQ(asked.phase().previews.size(), 3);
    EXPECT_EQ(view().titleText().text(), u"3 steps — check them and press Run · "_s + QString::fromLatin1(kModel));
    EXPECT_EQ(button(u"Run"_s)->weight(), Weight::primary);
    EXPECT_TRUE(button(u"Run"_s)->isEnabled());
}

// A journal does not hold the card: this report offers Undo and still leaves by itself, because it
// has nothing to read beyond its lines.
TEST_F(AssistantPhaseViewTest, AReportOfOnlyLinesLeavesAfterFourSecondsAndEmptiesTheCommand)
{
    answerPlans({kMakeArchive});
    plan(u"make a folder Archive"_s);
    runShown();
    ASSERT_EQ(session().phase().kind, Kind::done);
    ASSERT_FALSE(session().phase().report->journal.isEmpty());
    ASSERT_TRUE(AssistantPhaseView::leavesByItself(*session().phase().report));
    EXPECT_EQ(view().titleText().text(), u"Done"_s);
    EXPECT_EQ(view().icon().symbol(), u"checkmark.circle.fill"_s);
    EXPECT_EQ(buttonTitles(), (QStringList{u"Undo"_s, u"Done"_s}));
    EXPECT_EQ(button(u"Done"_s)->weight(), Weight::primary);
    ASSERT_TRUE(view().body());

    // The two steps close in on the four seconds: at 3900 ms the report is still there, at 4100 ms
    // it is gone. Leaving this way empties the command, just as pressing Done does.
    advance(std::chrono::milliseconds(3900));
    EXPECT_EQ(session().phase().kind, Kind::done);
    advance(std::chrono::milliseconds(200));
    EXPECT_EQ(session().phase().kind, Kind::idle);
    EXPECT_TRUE(session().command().isEmpty());
}

// Each case adds one thing to the plain report, so each is shown to be enough by itself to keep
// the card open.
TEST_F(AssistantPhaseViewTest, AReportWithMoreToReadStaysAndAFailureIsTitledInDanger)
{
    const struct {
        const char* what;
        std::function<void(Agent::Report&)> fill;
    } cases[] = {
        {"a failure", [](Agent::Report& r) { r.failures = {u"a.pdf: no room"_s}; }},
        {"an explanation", [](Agent::Report& r) { r.explanation = QString(); }},
        {"a description", [](Agent::Report& r) { r.descriptions = {{QUrl(u"file:///a.jpg"_s), {}}}; }},
        {"a pair", [](Agent::Report& r) { r.pairs = {{QUrl(u"file:///a.psd"_s), {}}}; }},
        {"a check", [](Agent::Report& r) { r.checks = {Preflight::Report()}; }},
    };
    for (const auto& c : cases) {
        session().setCommand(u"do it"_s);
        // The old card goes before the new phase is set, so that every case is built afresh and
        // starts its own wait. Ten seconds is well past the four after which a plain report would
        // leave.
        view_.reset();
        showPhase(Phase::done(report(c.fill)));
        EXPECT_TRUE(buttonTitles() == QStringList{u"Done"_s}) << c.what << ": no journal, no Undo";
        advance(std::chrono::seconds(10));
        EXPECT_EQ(session().phase().kind, Kind::done) << c.what;
        session().setPhase(Phase::of(Kind::idle));
    }
    // The card from the last case is still alive here, so this report reaches it as an update. The
    // title takes the danger colour while the icon takes the warning one.
    session().setPhase(Phase::done(report([](Agent::Report& r) { r.failures = {u"a.pdf: no room"_s}; })));
    EXPECT_EQ(view().titleText().text(), u"Done, but not everything went through"_s);
    EXPECT_EQ(view().titleText().ink(), Theme::danger());
    EXPECT_EQ(view().icon().symbol(), u"exclamationmark.triangle.fill"_s);
    EXPECT_EQ(view().icon().ink(), Theme::warning());
}

// The journal is both saved as the last command and put into the shown report, so the menu's undo
// and the card's button speak of the same run. The failure in the report keeps the card from
// leaving by itself meanwhile.
TEST_F(AssistantPhaseViewTest, AReportWhoseRunTheMenuUndidNoLongerOffersUndo)
{
    temp.file(u"Work/a copy.pdf"_s, "copy");
    const Agent::Journal journal{Agent::Entry::copied(url(u"Work/a copy.pdf"_s))};
    AgentUndo::save({QDateTime::currentDateTimeUtc(), u"copy it"_s, journal}, AgentUndo::fileURL());
    showPhase(Phase::done(report([&](Agent::Report& r) {
        r.journal = journal;
        r.failures = {u"b.pdf: no room"_s};
    })));
    ASSERT_TRUE(button(u"Undo"_s));
    EXPECT_TRUE(button(u"Undo"_s)->isEnabled());

    // Undone through the centre and not through the card, which has to find out and disable its
    // button. The button stays in place, only disabled.
    test::runTask(centre.undoLastCommand(state()));
    ASSERT_FALSE(exists(u"Work/a copy.pdf"_s));
    ASSERT_TRUE(button(u"Undo"_s));
    EXPECT_FALSE(button(u"Undo"_s)->isEnabled());
    // A new file now stands where the undone copy was. If the click still started an undo, it
    // would remove this file; the 50 ms of event loop give such an undo time to show.
    temp.file(u"Work/a copy.pdf"_s, "mine");
    QTest::mouseClick(button(u"Undo"_s), Qt::LeftButton);
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_TRUE(exists(u"Work/a copy.pdf"_s));
    EXPECT_EQ(session().phase().kind, Kind::done);
}

// The pointer resting on the card holds it: the Undo it is reaching for
// does not vanish and let the click fall on the pane below.
TEST_F(AssistantPhaseViewTest, AReportStaysWhileThePointerRestsOnIt)
{
    answerPlans({kMakeArchive});
    plan(u"make a folder Archive"_s);
    runShown();
    ASSERT_EQ(session().phase().kind, Kind::done);
    // The card needs a size and must be on screen before its centre can be mapped to a place for
    // the pointer.
    view().resize(360, 200);
    view().show();
    QCursor::setPos(view().mapToGlobal(view().rect().center()));
    advance(std::chrono::seconds(20));
    EXPECT_EQ(session().phase().kind, Kind::done) << "the pointer is on the card";
    ASSERT_TRUE(button(u"Undo"_s));

    // Forty pixels beyond the lower right corner is clearly off the card. One full delay is then
    // enough for it to leave, however long the pointer had held it before.
    QCursor::setPos(view().mapToGlobal(QPoint(view().width() + 40, view().height() + 40)));
    advance(AssistantPhaseView::kDismissDelay);
    EXPECT_EQ(session().phase().kind, Kind::idle) << "the pointer left";
}

// A new phase before the four seconds are up keeps the session where it is.
TEST_F(AssistantPhaseViewTest, APhaseChangeCancelsThePendingDismissal)
{
    // Two seconds and then three make five, past the point where the report would have left. A
    // dismissal still pending from the report would have turned the message into idle.
    showPhase(Phase::done(report([](Agent::Report&) {})));
    advance(std::chrono::seconds(2));
    session().setPhase(Phase::message(u"Undone."_s, false));
    advance(std::chrono::seconds(3));
    EXPECT_EQ(session().phase().kind, Kind::message);
    EXPECT_EQ(view().icon().symbol(), u"info.circle"_s);
    EXPECT_EQ(view().icon().ink(), Theme::textDim().resolve());
}

// Two things must hold for the button: the message is a failure, and its text is one of those
// about the microphone. The last case repeats the first text without the failure and gets no
// button.
TEST_F(AssistantPhaseViewTest, OnlyARefusedOrMissingMicrophoneOffersItsSettings)
{
    const struct {
        QString text;
        bool failed;
        bool offers;
    } cases[] = {
        {u"The microphone is off for Tarnwick — allow it in the desktop's settings."_s, true, true},
        {u"No microphone found."_s, true, true},
        {u"The model server doesn't answer."_s, true, false},
        {u"The microphone is off for Tarnwick — allow it in the desktop's settings."_s, false, false},
    };
    for (const auto& c : cases) {
        view_.reset();
        showPhase(Phase::message(c.text, c.failed));
        EXPECT_EQ(buttonTitles() == QStringList{u"Microphone Settings…"_s}, c.offers) << c.text.toStdString();
        EXPECT_EQ(buttonTitles().isEmpty(), !c.offers) << c.text.toStdString();
        EXPECT_EQ(view().titleText().text(), c.text);
        EXPECT_EQ(view().titleText().ink(), c.failed ? Theme::danger() : Theme::text().resolve());
        EXPECT_EQ(view().icon().symbol(), c.failed ? u"exclamationmark.triangle.fill"_s : u"info.circle"_s);
    }
}

// Cancel leaves the command in the field to be changed and sent again, whereas Done means it is
// finished with. Both end in idle, so the command is what tells them apart.
TEST_F(AssistantPhaseViewTest, CancelKeepsTheCommandAndDoneEmptiesIt)
{
    session().setCommand(u"make a folder Archive"_s);
    showPhase(Phase::of(Kind::thinking));
    EXPECT_EQ(view().titleText().text(), u"Making a plan…"_s);
    EXPECT_EQ(view().icon().look(), PhaseIcon::Look::spinner);
    // While the session is thinking, a status takes the place of the standing title. Cancel has to
    // clear it, or it would outlast the request it describes.
    session().setStatus(u"Asking qwen3-vl:8b…"_s);
    EXPECT_EQ(view().titleText().text(), u"Asking qwen3-vl:8b…"_s);
    ASSERT_EQ(buttonTitles(), QStringList{u"Cancel"_s});
    QTest::mouseClick(button(u"Cancel"_s), Qt::LeftButton);
    EXPECT_EQ(session().phase().kind, Kind::idle);
    EXPECT_EQ(session().command(), u"make a folder Archive"_s);
    EXPECT_TRUE(session().status().isEmpty());

    showPhase(Phase::done(report([](Agent::Report& r) { r.failures = {u"x: y"_s}; })));
    QTest::mouseClick(button(u"Done"_s), Qt::LeftButton);
    EXPECT_EQ(session().phase().kind, Kind::idle);
    EXPECT_TRUE(session().command().isEmpty());
}

// The running plan can be stopped: Cancel only stops it, and the run's
// report of what it did still comes.
TEST_F(AssistantPhaseViewTest, CancelStopsARunningPlanWhichStillReports)
{
    answerPlans({kMakeArchive});
    plan(u"make a folder Archive"_s);
    // The card is made while the plan is showing, so the change to running reaches it as an
    // update.
    view();
    session().run();
    ASSERT_EQ(session().phase().kind, Kind::running);
    EXPECT_EQ(view().icon().look(), PhaseIcon::Look::spinner);
    EXPECT_EQ(view().titleText().text(), session().phase().text);
    ASSERT_EQ(buttonTitles(), QStringList{u"Cancel"_s});
    QTest::mouseClick(button(u"Cancel"_s), Qt::LeftButton);
    EXPECT_EQ(session().phase().kind, Kind::running) << "stopping is not leaving";
    // The button is renamed and disabled after the first click, so a stop cannot be asked for
    // twice while the run winds down.
    ASSERT_EQ(buttonTitles(), QStringList{u"Stopping…"_s});
    EXPECT_FALSE(button(u"Stopping…"_s)->isEnabled());
    ASSERT_TRUE(test::spinUntil([&] { return session().phase().kind != Kind::running; }));
    EXPECT_EQ(session().phase().kind, Kind::done);
    // Checked by `contains` and not as a full list, since an Undo may stand beside Done, depending
    // on how much the run did before it stopped.
    EXPECT_FALSE(buttonTitles().contains(u"Stopping…"_s));
    EXPECT_TRUE(buttonTitles().contains(u"Done"_s));
}

// Switching the recorder while the phase stays at listening must update the title and the meter at
// once. The hint to pause appears for Whisper and for OpenAI alike.
TEST_F(AssistantPhaseViewTest, ListeningSaysWhetherTheOwnRecorderWaitsForAPause)
{
    showPhase(Phase::of(Kind::listening));
    EXPECT_EQ(view().titleText().text(), u"Listening — say what to do"_s);
    EXPECT_EQ(view().icon().look(), PhaseIcon::Look::listening);
    EXPECT_EQ(view().icon().symbol(), u"mic.fill"_s);
    EXPECT_EQ(view().icon().ink(), Theme::danger());
    EXPECT_EQ(buttonTitles(), QStringList{u"Cancel"_s});
    EXPECT_EQ(view().icon().meter(), nullptr) << "the desktop's dictation has no meter";
    session().setUsesWhisper(true);
    EXPECT_EQ(view().titleText().text(), u"Listening — say what to do, then pause"_s);
    ASSERT_NE(view().icon().meter(), nullptr);
    EXPECT_EQ(view().icon().meter()->level(), session().recorder().level());
    session().setUsesWhisper(false);
    session().setUsesOpenAI(true);
    EXPECT_EQ(view().titleText().text(), u"Listening — say what to do, then pause"_s);
    showPhase(Phase::of(Kind::transcribing));
    EXPECT_EQ(view().titleText().text(), u"Recognizing speech…"_s);
}

// Progress lines and statuses retitle; only a new kind of phase, or a new
// plan, report or message, builds the body again.
TEST_F(AssistantPhaseViewTest, ProgressRetitlesAndOnlyANewPhaseRebuilds)
{
    showPhase(Phase::running(u"Step 1 of 3…"_s));
    const int built = view().builds();
    session().setPhase(Phase::running(u"Step 2 of 3…"_s));
    EXPECT_EQ(view().titleText().text(), u"Step 2 of 3…"_s);
    EXPECT_EQ(view().builds(), built);
    session().setPhase(Phase::plan({step(Agent::Tool::copy)}));
    EXPECT_EQ(view().builds(), built + 1);
    session().setPhase(Phase::plan({step(Agent::Tool::copy, 2)}));
    EXPECT_EQ(view().builds(), built + 2);
    // The first plan had only a0.pdf as a target, the second a0.pdf and a1.pdf. Finding a1.pdf
    // proves that the body was filled from the new plan and not merely counted as rebuilt.
    EXPECT_TRUE(test::shownChip(*view().body(), u"a1.pdf"_s));
}

} // namespace
} // namespace tarnwick
