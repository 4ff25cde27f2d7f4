/*
 * Runs plans with describe steps against two fake services, a seer for looks and a summarizer for
 * text, and checks who is asked, in what order, and what the report says. The fakes live in
 * Models, which notes each question and answers for the names a test has listed. A table of cases
 * covers the choice of service by kind of file. The other tests cover what a step hands to the
 * next one, counting across steps, failures in the middle of a list, and stopping.
 */
#include "agent/run/StepRunFixture.h"

#include <QCoro/QCoroTimer>

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Agent {
namespace {

// Services that answer, a moment later, for the file names they were given
// and write every question down as "<service> <name> <languages>".
struct Models {
    QSet<QString> seen;       // names the seer describes
    QSet<QString> summarized; // names the summarizer sums up
    QStringList asked;
    // Questions asked and not yet answered; the highest value seen stays in mostOutstanding, which
    // shows whether files are handled one at a time.
    int outstanding = 0;
    int mostOutstanding = 0;

    // Static and built from its arguments alone, so a test can work out the expected description:
    // "seer on beach.jpg" for that service and file.
    static VisionDescription answer(const QString& service, const QUrl& file)
    {
        return {file.fileName(), service + u" on "_s + file.fileName(), {service}};
    }

    // answers is held by reference, so names may be set after the service is installed; the set
    // must outlive the service.
    Tools::Describer service(const QString& service, const QSet<QString>& answers)
    {
        // The captures belong to the lambda object and not to the coroutine, so the stored service
        // must stay alive until its task is done. The file and languages are taken by value and
        // survive the wait.
        return [this, service, &answers](QUrl file, VisionLM::Languages languages)
                   -> QCoro::Task<std::optional<VisionDescription>> {
            asked.append(service + u' ' + file.fileName() + u' ' + languages.name + u'/' + languages.text);
            mostOutstanding = std::max(mostOutstanding, ++outstanding);
            // This wait gives a second question the chance to start while the first is open.
            // Without it each call would finish at once and mostOutstanding could never pass 1.
            co_await QCoro::sleepFor(1ms);
            --outstanding;
            if (!answers.contains(file.fileName()))
                co_return std::nullopt;
            co_return answer(service, file);
        };
    }
};

class DescribeStepsTest : public test::StepRunTest {
protected:
    // A test that doesn't call this leaves the seer out, which is different from a seer that is
    // there but has no answer.
    void withSeer() { tools.seer = models.service(u"seer"_s, models.seen); }
    void withSummarizer() { tools.summarizer = models.service(u"summarizer"_s, models.summarized); }

    Models models;
};

TEST_F(DescribeStepsTest, NoTargetsAskNothingAndHandOnAnEmptyList)
{
    withSeer();
    withSummarizer();
    recordInputsOf(Tool::move);
    temp.file(u"beach.jpg"_s);
    // The move is planned with beach.jpg but takes its input from the step before. It must run
    // once with the empty list and not fall back on the planned file.
    const Report report = run({preview(Tool::describe), preview(Tool::move, {url(u"beach.jpg"_s)}, Source::previous)});
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_TRUE(models.asked.isEmpty());
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_EQ(report.lines, QStringList{u"Described 0 items"_s});
    EXPECT_TRUE(report.result.isEmpty());
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{}});
}

TEST_F(DescribeStepsTest, APictureTheSeerDescribesIsKeptWhole)
{
    withSeer();
    withSummarizer();
    temp.file(u"beach.jpg"_s);
    models.seen = {u"beach.jpg"_s};
    const Report report = run({preview(Tool::describe, {url(u"beach.jpg"_s)})});
    EXPECT_EQ(progress, QStringList{u"Looking at 1 of 1: beach.jpg"_s});
    // The part after the name is the language pair, name before text.
    EXPECT_EQ(models.asked, QStringList{u"seer beach.jpg en/cs"_s});
    const Described described{url(u"beach.jpg"_s), Models::answer(u"seer"_s, url(u"beach.jpg"_s))};
    EXPECT_EQ(report.descriptions, QList<Described>{described});
    EXPECT_EQ(report.lines, QStringList{u"Described 1 item"_s});
    EXPECT_EQ(report.result, QList<QUrl>{url(u"beach.jpg"_s)});
    // Describing changes no file, so there is nothing to undo.
    EXPECT_TRUE(report.journal.isEmpty());
}

// One file, which services there are and which of them answer: the
// questions asked, in order, and the outcome.
struct RouteCase {
    const char* name;
    bool seer;
    bool summarizer;
    bool seerAnswers;
    bool summarizerAnswers;
    const char* progress;
    QStringList asked;
    const char* failure; // empty when described
};

class DescribeRoutes : public DescribeStepsTest, public testing::WithParamInterface<RouteCase> {};

// Runs one row of the table below: sets up the file and services, describes that single target,
// then compares the questions, the progress text and the outcome.
TEST_P(DescribeRoutes, EachFileTakesItsRoute)
{
    const RouteCase& route = GetParam();
    const QString name = QString::fromUtf8(route.name);
    // A name ending in "Shoot" becomes a folder, the one target in the table that isn't a file.
    if (name.endsWith(u"Shoot"_s))
        temp.folder(name);
    else
        temp.file(name);
    if (route.seer)
        withSeer();
    if (route.summarizer)
        withSummarizer();
    if (route.seerAnswers)
        models.seen = {name};
    if (route.summarizerAnswers)
        models.summarized = {name};

    const Report report = run({preview(Tool::describe, {url(name)})});
    // There is one progress line per target, even when two services are asked about it in turn.
    EXPECT_EQ(progress, QStringList{QString::fromUtf8(route.progress) + u"1 of 1: "_s + name});
    QStringList asked;
    for (const QString& service : route.asked)
        asked.append(service + u' ' + name + u" en/cs"_s);
    EXPECT_EQ(models.asked, asked);
    const QString failure = QString::fromUtf8(route.failure);
    if (failure.isEmpty()) {
        ASSERT_EQ(report.descriptions.size(), 1);
        EXPECT_TRUE(report.failures.isEmpty());
    } else {
        EXPECT_TRUE(report.descriptions.isEmpty());
        EXPECT_EQ(report.failures, QStringList{name + u": "_s + failure});
    }
    // The target is handed on whether or not it was described.
    EXPECT_EQ(report.result, QList<QUrl>{url(name)});
}

const char* const kReading = "Reading ";
const char* const kLooking = "Looking at ";
const char* const kNoText = "no text to read.";
const char* const kNoLook = "the model couldn't look at it.";

// The four flags are: seer present, summarizer present, seer answers, summarizer answers. In the
// first row the summarizer is asked, gives nothing, and the seer then describes the file. In the
// notes.txt row the seer would answer too, yet it isn't asked, so the text failure stands.
INSTANTIATE_TEST_SUITE_P(
    Routes, DescribeRoutes,
    testing::Values(
        // A PDF the summarizer leaves empty goes to the seer, under the one "Reading" text.
        RouteCase{"offer.pdf", true, true, true, false, kReading, {u"summarizer"_s, u"seer"_s}, ""},
        RouteCase{"offer.pdf", true, true, false, true, kReading, {u"summarizer"_s}, ""},
        RouteCase{"offer.pdf", false, false, false, false, kReading, {}, kNoText},
        RouteCase{"offer.pdf", true, false, false, false, kReading, {u"seer"_s}, kNoText},
        RouteCase{"logo.ai", true, true, true, false, kReading, {u"summarizer"_s, u"seer"_s}, ""},
        // Other documents have the summarizer alone.
        RouteCase{"notes.txt", true, true, true, false, kReading, {u"summarizer"_s}, kNoText},
        RouteCase{"brief.docx", true, false, true, false, kReading, {}, kNoText},
        // Pictures and everything else go to the seer alone.
        RouteCase{"beach.jpg", false, true, false, true, kLooking, {}, kNoLook},
        RouteCase{"beach.jpg", true, true, false, true, kLooking, {u"seer"_s}, kNoLook},
        RouteCase{"clip.mov", true, true, true, true, kLooking, {u"seer"_s}, ""},
        RouteCase{"Shoot", true, true, true, true, kLooking, {u"seer"_s}, ""},
        RouteCase{"assets.zip", true, true, true, true, kLooking, {u"seer"_s}, ""},
        // Letter case of the extension changes no route.
        RouteCase{"BEACH.JPG", true, true, true, true, kLooking, {u"seer"_s}, ""},
        RouteCase{"OFFER.PDF", true, true, true, false, kReading, {u"summarizer"_s, u"seer"_s}, ""},
        RouteCase{"NOTES.TXT", true, true, true, false, kReading, {u"summarizer"_s}, kNoText}));

TEST_F(DescribeStepsTest, FailuresInTheMiddleLeaveEveryPositionAndTheWholeResult)
{
    withSeer();
    const QStringList names{u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s, u"d.jpg"_s, u"e.jpg"_s};
    for (const QString& name : names)
        temp.file(name);
    models.seen = {u"a.jpg"_s, u"c.jpg"_s, u"e.jpg"_s};
    const Report report = run({preview(Tool::describe, urls(names))});
    // Positions count targets, not successes: b.jpg fails but still takes 2 of 5, and c.jpg is 3.
    EXPECT_EQ(progress, (QStringList{u"Looking at 1 of 5: a.jpg"_s, u"Looking at 2 of 5: b.jpg"_s,
                                     u"Looking at 3 of 5: c.jpg"_s, u"Looking at 4 of 5: d.jpg"_s,
                                     u"Looking at 5 of 5: e.jpg"_s}));
    EXPECT_EQ(report.failures, (QStringList{u"b.jpg: the model couldn't look at it."_s,
                                            u"d.jpg: the model couldn't look at it."_s}));
    QList<QUrl> described;
    for (const Described& entry : report.descriptions)
        described.append(entry.url);
    EXPECT_EQ(described, urls({u"a.jpg"_s, u"c.jpg"_s, u"e.jpg"_s}));
    EXPECT_EQ(report.result, urls(names));
    // The summary counts descriptions, 3 here, while the result above keeps all five targets in
    // order.
    EXPECT_EQ(report.lines, QStringList{u"Described 3 items"_s});
    EXPECT_EQ(models.mostOutstanding, 1);
}

TEST_F(DescribeStepsTest, ALinkIsDescribedAsItself)
{
    withSeer();
    temp.file(u"beach.jpg"_s);
    QFile::link(temp / u"beach.jpg"_s, temp / u"shortcut.jpg"_s);
    // Only the link's own name has an answer. Had the link been followed, the question would be
    // about beach.jpg and nothing would be described.
    models.seen = {u"shortcut.jpg"_s};
    const Report report = run({preview(Tool::describe, {url(u"shortcut.jpg"_s)})});
    EXPECT_EQ(models.asked, QStringList{u"seer shortcut.jpg en/cs"_s});
    ASSERT_EQ(report.descriptions.size(), 1);
    EXPECT_EQ(report.descriptions.front().url, url(u"shortcut.jpg"_s));
}

TEST_F(DescribeStepsTest, TwoDescribeStepsCountTogetherAndHandOnEveryTarget)
{
    withSeer();
    recordInputsOf(Tool::move);
    for (const QString& name : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s})
        temp.file(name);
    models.seen = {u"a.jpg"_s, u"c.jpg"_s};
    const Report report = run({
        preview(Tool::describe, {url(u"a.jpg"_s)}),
        preview(Tool::describe, urls({u"b.jpg"_s, u"c.jpg"_s})),
        preview(Tool::move, {}, Source::previous),
    });
    // The count runs on across steps: the first step describes a.jpg, the second fails on b.jpg
    // and adds c.jpg, so its line says 2 for 1 + 1 and not for its two targets.
    EXPECT_EQ(report.lines, (QStringList{u"Described 1 item"_s, u"Described 2 items"_s}));
    EXPECT_EQ(report.descriptions.size(), 2);
    // The move gets the targets of the step right before it, including the failed b.jpg but not
    // a.jpg from the first step.
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{urls({u"b.jpg"_s, u"c.jpg"_s})});
}

TEST_F(DescribeStepsTest, StoppingEndsTheStepAsAfterItsLastItem)
{
    for (const QString& name : {u"a.jpg"_s, u"b.jpg"_s})
        temp.file(name);
    tools.seer = [this](QUrl file, VisionLM::Languages) -> QCoro::Task<std::optional<VisionDescription>> {
        models.asked.append(file.fileName());
        // The stop arrives while a.jpg is being described. Its answer is still kept, and b.jpg is
        // never asked about.
        cancel->cancel();
        co_return Models::answer(u"seer"_s, file);
    };
    const Report report = run({preview(Tool::describe, urls({u"a.jpg"_s, u"b.jpg"_s}))});
    EXPECT_EQ(models.asked, QStringList{u"a.jpg"_s});
    EXPECT_EQ(report.lines, (QStringList{u"Described 1 item"_s, u"Stopped during step 1 of 1."_s}));
    // The result holds both targets, including the one not reached, just as it would after a full
    // run.
    EXPECT_EQ(report.result, urls({u"a.jpg"_s, u"b.jpg"_s}));
}

} // namespace
} // namespace tarnwick::Agent
