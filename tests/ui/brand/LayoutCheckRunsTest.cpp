/*
 * Runs layout checks on the guardian state and follows them through its signals: the progress
 * text, the reports as they arrive, and which files count as last checked. A run goes on after the
 * call that starts it returns, so the run cases wait with ranOut before they read the results. The
 * model's readiness is a separate finding, set by a probe of the server or directly, and a run
 * takes it as it stood at the start. The cases steer the state through the fixture's selection,
 * prompter, defaults and model server, which have to be set before the call that reads them.
 */
#include "ui/brand/BrandGuardianState.h"

#include "support/RunTask.h"
#include "support/LoopbackHttpServer.h"
#include "ui/brand/BrandFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using Preflight::Status;

class LayoutCheckRunsTest : public test::BrandFixture {
protected:
    void SetUp() override
    {
        BrandFixture::SetUp();
        // Saved before any case calls makeState(), so the states start with the guide "Acme" that
        // the reports and the chooser name.
        savedGuide();
    }

    // Every text `checking` took, in order.
    static std::shared_ptr<QStringList> progressOf(BrandGuardianState& state)
    {
        // Shared between the slot and the caller, because the slot goes on filling the list after
        // this function has returned.
        auto shown = std::make_shared<QStringList>();
        // The text is read back from the state at each change, so the clearing at the end of a run
        // is taken too, as a last empty string. With the state as context, the connection ends
        // with it.
        QObject::connect(&state, &BrandGuardianState::checkingChanged, &state,
                         [&state, shown] { shown->append(state.checking()); });
        return shown;
    }
};

TEST_F(LayoutCheckRunsTest, OneFileShowsItsNameAndFiveCountTheirWayThroughInOrder)
{
    const std::unique_ptr<BrandGuardianState> state = makeState();
    const std::shared_ptr<QStringList> shown = progressOf(*state);
    ASSERT_TRUE(state->checkLayouts(QList<QUrl>{pdf(u"poster.pdf"_s)}));
    ASSERT_TRUE(ranOut(*state));
    EXPECT_EQ(*shown, (QStringList{u"poster.pdf"_s, QString()}));

    // Emptied in place: the slot still holds this very list and fills it again in the second run.
    shown->clear();
    QList<QUrl> five;
    // Neither sorted by name nor reversed, so a run that reordered its files would show in the
    // texts and in the reports.
    for (const QString& name : {u"e.pdf"_s, u"a.pdf"_s, u"poster.pdf"_s, u"d.pdf"_s, u"b.pdf"_s})
        five.append(pdf(name));
    ASSERT_TRUE(state->checkLayouts(five));
    ASSERT_TRUE(ranOut(*state));
    EXPECT_EQ(*shown, (QStringList{u"1 of 5: e.pdf"_s, u"2 of 5: a.pdf"_s, u"3 of 5: poster.pdf"_s, u"4 of 5: d.pdf"_s,
                                   u"5 of 5: b.pdf"_s, QString()}));
    // Asserted, not just expected, since the loop below indexes the reports by the size of `five`.
    ASSERT_EQ(state->reports().size(), 5);
    for (qsizetype index = 0; index < five.size(); ++index)
        EXPECT_EQ(state->reports()[index].url, five[index]) << "in the run's order";
}

TEST_F(LayoutCheckRunsTest, TheReportsGrowFileByFileAndLastCheckedHoldsTheRunsFilesEvenWhenTheyFail)
{
    const std::unique_ptr<BrandGuardianState> state = makeState();
    std::vector<qsizetype> sizes;
    QObject::connect(state.get(), &BrandGuardianState::reportsChanged, state.get(),
                     [&] { sizes.push_back(state->reports().size()); });
    // Three outcomes in one run: a text without the legal line, a path where no file was written,
    // and a layout that passes. The failures come first, so the last report also shows that they
    // do not end the run.
    const QList<QUrl> files{pdf(u"bare.pdf"_s, {u"Summer sale"_s}), url(u"l/gone.pdf"_s), pdf(u"good.pdf"_s)};
    ASSERT_TRUE(state->checkLayouts(files));
    EXPECT_TRUE(state->running());
    // No file is finished within the call itself; the reports come while ranOut waits.
    EXPECT_TRUE(state->reports().isEmpty());
    ASSERT_TRUE(ranOut(*state));
    EXPECT_EQ(sizes, (std::vector<qsizetype>{1, 2, 3})) << "emptied at the start (already empty), then one by one";
    EXPECT_EQ(state->lastChecked(), files);
    ASSERT_EQ(state->reports().size(), 3);
    EXPECT_EQ(state->reports()[0].overallStatus(), Status::fail) << "the legal line is missing";
    EXPECT_EQ(state->reports()[1].items.front().code, u"BRAND_UNREADABLE"_s);
    EXPECT_EQ(state->reports()[2].overallStatus(), Status::pass);
    EXPECT_EQ(state->reports()[2].profileName, u"Acme"_s);
    EXPECT_TRUE(state->checking().isEmpty());
}

TEST_F(LayoutCheckRunsTest, WithoutAListAndWithoutASelectionNothingChanges)
{
    const std::unique_ptr<BrandGuardianState> state = makeState();
    // A finished run first, so that there are reports and last checked files a refused call could
    // wrongly clear.
    ASSERT_TRUE(state->checkLayouts(QList<QUrl>{pdf(u"a.pdf"_s)}));
    ASSERT_TRUE(ranOut(*state));
    const QList<Preflight::Report> before = state->reports();
    EXPECT_FALSE(state->checkLayouts());
    EXPECT_FALSE(state->checkLayouts(QList<QUrl>{}));
    EXPECT_EQ(state->reports(), before);
    EXPECT_EQ(state->lastChecked(), QList<QUrl>{url(u"l/a.pdf"_s)});
    EXPECT_FALSE(state->running());

    // With a selection the same call checks it.
    selection = {pdf(u"b.pdf"_s)};
    EXPECT_TRUE(state->checkLayouts());
    EXPECT_EQ(state->lastChecked(), selection);
    ASSERT_TRUE(ranOut(*state));
}

TEST_F(LayoutCheckRunsTest, TheModelReviewsOnlyWhenItWasFoundReadyAtTheStartOfTheRun)
{
    const std::unique_ptr<BrandGuardianState> state = makeState();
    // Layout rules ask for the reading the model looks at.
    BrandGuide guide = state->guide();
    // A copy of the guide is edited here, so the state knows of the new rule only after setGuide.
    guide.layout.emplace().edgeRatio = 0.05;
    state->setGuide(guide);
    const QList<QUrl> files{pdf(u"a.pdf"_s), pdf(u"b.pdf"_s)};
    ASSERT_FALSE(state->qwenReady());
    ASSERT_TRUE(state->checkLayouts(files));
    ASSERT_TRUE(ranOut(*state));
    EXPECT_TRUE(server->chatBodies().isEmpty()) << "the server runs, but was not found ready";

    test::runTask(state->probe());
    ASSERT_TRUE(state->qwenReady());
    ASSERT_TRUE(ranOut(*state)) << "the probe checks the selection, none here";
    ASSERT_TRUE(state->checkLayouts(files));
    // Withdrawn right after the start: the run still asks the model about both files, as it took
    // the readiness when it began. The two requests counted below are all from this run, since the
    // first one sent none.
    state->setQwenReady(false);
    ASSERT_TRUE(ranOut(*state));
    ASSERT_EQ(server->chatBodies().size(), 2) << "one look a file, as the run began";
    EXPECT_TRUE(server->chatBodies().front().contains("\"model\":\"qwen3-vl:8b\""));
}

TEST_F(LayoutCheckRunsTest, TheProbeFindsAServerWithoutTheModelOrNoneAtAllNotReady)
{
    server = std::make_unique<test::FakeModelServer>(QStringList{u"llama3:8b"_s});
    // The replaced server has its own address, which must be in the defaults before the state that
    // asks it is made.
    defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server->base().toString());
    const std::unique_ptr<BrandGuardianState> lacking = makeState();
    test::runTask(lacking->probe());
    EXPECT_FALSE(lacking->qwenReady());

    server->stopAfter(0);
    const std::unique_ptr<BrandGuardianState> stopped = makeState();
    // Set to ready by hand, since a new state starts as not ready and the probe would otherwise
    // have nothing to change.
    stopped->setQwenReady(true);
    test::runTask(stopped->probe());
    EXPECT_FALSE(stopped->qwenReady());
}

// A probe still waiting for the server when the model is found ready (as a
// reading finds it) answers late: its stale "not ready" leaves the finding.
TEST_F(LayoutCheckRunsTest, AProbeAnsweredAfterALaterFindingLeavesThatFinding)
{
    using Server = test::LoopbackHttpServer;
    // The promise and the flag are declared before the server, so they are destroyed after it and
    // outlive the handler that uses them.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> asked = false;
    Server slow;
    slow.answerBy("/api/tags", [&asked, released](const Server::Request&) {
        asked = true;
        // Bounded, so a failed case still lets the server's thread end.
        released.wait_for(std::chrono::seconds(60));
        return Server::Answer::json(R"({"models":[]})");
    });
    defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), slow.base().toString());
    const std::unique_ptr<BrandGuardianState> state = makeState();
    QCoro::Task<> probing = state->probe();
    // The finding has to come after the question was sent, so the case waits until the handler
    // holds the request.
    const bool reached = spinUntil([&asked] { return asked.load(); });
    state->setQwenReady(true);
    // Released before the assertion, so that a failure there does not leave the handler waiting
    // out its full minute.
    release.set_value();
    ASSERT_TRUE(reached) << "the probe asked the server";
    test::runTask(std::move(probing));
    EXPECT_EQ(slow.requests("/api/tags").size(), 1);
    EXPECT_TRUE(state->qwenReady()) << "the server without the model answered after the finding";
}

TEST_F(LayoutCheckRunsTest, ARunAskedForWhileOneRunsIsRefused)
{
    const std::unique_ptr<BrandGuardianState> state = makeState();
    const QList<QUrl> first{pdf(u"a.pdf"_s), pdf(u"b.pdf"_s), pdf(u"c.pdf"_s)};
    const QList<QUrl> second{pdf(u"d.pdf"_s)};
    ASSERT_TRUE(state->checkLayouts(first));
    EXPECT_FALSE(state->checkLayouts(second));
    // A selection is there to be checked, so the refusal can only come from the run under way.
    selection = second;
    EXPECT_FALSE(state->checkAgain());
    EXPECT_EQ(state->lastChecked(), first);
    ASSERT_TRUE(ranOut(*state));
    ASSERT_EQ(state->reports().size(), 3) << "the first run's reports alone";
    EXPECT_EQ(state->reports().back().url, first.back());

    // Once it ended, again checks the files of the latest run.
    EXPECT_TRUE(state->checkAgain());
    EXPECT_EQ(state->lastChecked(), first);
    ASSERT_TRUE(ranOut(*state));
}

TEST_F(LayoutCheckRunsTest, TheChooserAsksAgainstTheGuideAndChecksWhatItGaveInItsOrder)
{
    const std::unique_ptr<BrandGuardianState> state = makeState();
    const QList<QUrl> chosen{pdf(u"z.pdf"_s), pdf(u"a.pdf"_s)};
    // Answers for two questions in turn: an empty list, which counts as cancelled, then two files
    // out of alphabetical order.
    prompter.files = {QList<QUrl>{}, chosen};
    test::runTask(state->chooseLayoutsToCheck());
    EXPECT_FALSE(state->running()) << "cancelled";
    EXPECT_TRUE(state->lastChecked().isEmpty());
    test::runTask(state->chooseLayoutsToCheck());
    EXPECT_EQ(state->lastChecked(), chosen);
    ASSERT_EQ(prompter.filesQuestions.size(), 2u);
    EXPECT_EQ(prompter.filesQuestions.back().confirmTitle, u"Check"_s);
    EXPECT_EQ(prompter.filesQuestions.back().message, u"Layouts to check against “Acme”"_s);
    EXPECT_FALSE(prompter.filesQuestions.back().oneFile);
    ASSERT_TRUE(ranOut(*state));
}

} // namespace
} // namespace tarnwick
