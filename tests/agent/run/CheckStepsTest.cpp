/*
 * Runs the preflight and brand check steps with a scripted checker and explainer and checks the
 * counts, the stored reports, the explanation and the files handed on. A case fills `statuses` per
 * file name; the checker turns that into a report, the step sorts each report into pass, warning
 * or fail, and it asks the explainer only when something did not pass. Files that fail are the
 * ones the next step receives, which cases confirm by recording the inputs of a move. The last
 * fixture uses the checker that Tools::make builds, on a real picture.
 */
#include "agent/run/StepRunFixture.h"

#include "checks/brand/BrandStore.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTimer>

#include <QHash>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Agent {
namespace {

using Preflight::Status;

// A report whose items have the statuses given; none is a report without items.
Preflight::Report reportOf(const QUrl& file, const QList<Status>& statuses)
{
    // Everything but the address and the statuses is fixed, so a case can build the expected
    // report a second time and compare it with ==.
    Preflight::Report report;
    report.url = file;
    report.profileName = u"Web delivery"_s;
    for (const Status status : statuses)
        report.items.append({Preflight::Section::image, u"code"_s, u"Colour space"_s, u"CMYK"_s, status, u"sRGB"_s, {}, {}});
    return report;
}

class CheckStepsTest : public test::StepRunTest {
protected:
    CheckStepsTest()
    {
        // The parameters are taken by value because the coroutine suspends below; its frame then
        // owns them while the caller moves on.
        tools.checker = [this](QUrl file, Step step) -> QCoro::Task<std::optional<Preflight::Report>> {
            // Noted before the wait, as in "ok.png Web delivery", so `checked` shows the order of
            // the calls and the profile or guide each was given.
            checked.append(file.fileName() + u' ' + step.against);
            // A real suspension, so the step is tested with a checker that answers later and not
            // only with one that returns at once.
            co_await QCoro::sleepFor(1ms);
            // An absent name and an empty list differ: without an entry the file can't be checked,
            // while an entry with no items gives a report that passes.
            if (!statuses.contains(file.fileName()))
                co_return std::nullopt;
            co_return reportOf(file, statuses.value(file.fileName()));
        };
        tools.explainer = [this](QList<Preflight::Report> reports,
                                 QString language) -> QCoro::Task<std::optional<QString>> {
            explained.append({reports, language});
            co_await QCoro::sleepFor(1ms);
            // Handed back as a copy: the task's promise moves from what it is given.
            co_return std::optional<QString>(explanation);
        };
    }

    Preview check(Tool tool, const QStringList& names)
    {
        // The files have to exist, since a run drops items that are gone before the step sees
        // them.
        for (const QString& name : names)
            temp.file(name);
        Preview made = preview(tool, urls(names));
        made.step.against = u"Web delivery"_s;
        return made;
    }

    QHash<QString, QList<Status>> statuses; // file name → item statuses; absent: not checkable
    // What the scripted explainer answers, and so what the report's explanation is compared with.
    std::optional<QString> explanation = u"The cover is in CMYK; export it as sRGB."_s;
    QStringList checked;
    QList<std::pair<QList<Preflight::Report>, QString>> explained;
};

TEST_F(CheckStepsTest, NoTargetsGiveTheZeroLineAndAskNothing)
{
    // With no files the step still writes its line, all zeros, but asks neither the checker nor
    // the explainer.
    const Report report = run({check(Tool::preflight, {})});
    EXPECT_EQ(report.lines, QStringList{u"Checked 0 items: 0 pass, 0 with warnings, 0 fail"_s});
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_TRUE(explained.isEmpty());
    EXPECT_TRUE(report.checks.isEmpty());
    EXPECT_FALSE(report.explanation);
}

TEST_F(CheckStepsTest, InfoAndNoItemsPassWithoutAnExplanation)
{
    statuses = {{u"a.png"_s, {Status::info, Status::pass}}, {u"b.png"_s, {}}};
    recordInputsOf(Tool::move);
    const Report report =
        run({check(Tool::preflight, {u"a.png"_s, u"b.png"_s}), preview(Tool::move, {}, Source::previous)});
    EXPECT_EQ(report.lines, QStringList{u"Checked 2 items: 2 pass, 0 with warnings, 0 fail"_s});
    EXPECT_TRUE(explained.isEmpty());
    EXPECT_TRUE(report.result.isEmpty());
    // One inner list that is empty: the move did run, once, and was handed nothing, because
    // passing files aren't passed on.
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{}});
}

TEST_F(CheckStepsTest, OneOfEachHandsOnTheFailingFileAndExplainsAllThreeReports)
{
    // The worst status decides and each file counts once. soft.png has a pass and a warn and
    // counts as a warning; bad.png has a warn, a fail and an info and counts as a fail only.
    statuses = {{u"ok.png"_s, {Status::pass}},
                {u"soft.png"_s, {Status::pass, Status::warn}},
                {u"bad.png"_s, {Status::warn, Status::fail, Status::info}}};
    recordInputsOf(Tool::move);
    const Report report = run({
        check(Tool::brandCheck, {u"ok.png"_s, u"soft.png"_s, u"bad.png"_s}),
        preview(Tool::move, {}, Source::previous),
    });
    EXPECT_EQ(report.lines, QStringList{u"Checked 3 items: 1 pass, 1 with warnings, 1 fail"_s});
    EXPECT_EQ(progress, (QStringList{u"Checking 1 of 3: ok.png"_s, u"Checking 2 of 3: soft.png"_s,
                                     u"Checking 3 of 3: bad.png"_s, u"Explaining the results…"_s}));
    EXPECT_EQ(checked, (QStringList{u"ok.png Web delivery"_s, u"soft.png Web delivery"_s, u"bad.png Web delivery"_s}));
    const QList<Preflight::Report> reports{reportOf(url(u"ok.png"_s), statuses[u"ok.png"_s]),
                                           reportOf(url(u"soft.png"_s), statuses[u"soft.png"_s]),
                                           reportOf(url(u"bad.png"_s), statuses[u"bad.png"_s])};
    EXPECT_EQ(report.checks, reports);
    ASSERT_EQ(explained.size(), 1);
    // The explainer gets the passing report too, not just the two that need explaining.
    EXPECT_EQ(explained.front().first, reports);
    EXPECT_EQ(explained.front().second, u"cs"_s); // the run's text language
    EXPECT_EQ(report.explanation, explanation);
    EXPECT_EQ(report.result, QList<QUrl>{url(u"bad.png"_s)});
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{url(u"bad.png"_s)}});
    EXPECT_TRUE(report.failures.isEmpty());
}

TEST_F(CheckStepsTest, WarningsAloneAreExplainedAndHandOnNoFiles)
{
    // A warning is enough to ask for an explanation but not to hand the file on; only a fail does
    // that.
    statuses = {{u"soft.png"_s, {Status::warn}}};
    const Report report = run({check(Tool::preflight, {u"soft.png"_s})});
    EXPECT_EQ(report.lines, QStringList{u"Checked 1 item: 0 pass, 1 with warnings, 0 fail"_s});
    EXPECT_EQ(explained.size(), 1);
    EXPECT_TRUE(report.result.isEmpty());
}

TEST_F(CheckStepsTest, FilesThatCannotBeCheckedAreFailuresCountedNowhere)
{
    // `statuses` is empty here, so the checker answers nothing for both files. Each becomes a
    // failure and is left out of the total, though its progress text still counts it.
    const Report report = run({check(Tool::preflight, {u"notes.txt"_s, u"readme.md"_s})});
    EXPECT_EQ(report.failures,
              (QStringList{u"notes.txt: couldn't be checked."_s, u"readme.md: couldn't be checked."_s}));
    EXPECT_EQ(report.lines, QStringList{u"Checked 0 items: 0 pass, 0 with warnings, 0 fail"_s});
    EXPECT_EQ(progress, (QStringList{u"Checking 1 of 2: notes.txt"_s, u"Checking 2 of 2: readme.md"_s}));
    EXPECT_TRUE(explained.isEmpty());
}

TEST_F(CheckStepsTest, ALaterStepKeepsAnEarlierExplanationUnlessItAsksAndHearsNothing)
{
    statuses = {{u"bad.png"_s, {Status::fail}}, {u"ok.png"_s, {Status::pass}}};
    // The second step finds only a pass and never asks, so the first step's explanation stays. The
    // reports of both steps are collected, which makes two.
    const Report kept = run({check(Tool::preflight, {u"bad.png"_s}), check(Tool::brandCheck, {u"ok.png"_s})});
    EXPECT_EQ(kept.explanation, explanation);
    EXPECT_EQ(kept.checks.size(), 2);

    // The explainer answers the first step and is silent for the second.
    tools.explainer = [this](QList<Preflight::Report> reports, QString) -> QCoro::Task<std::optional<QString>> {
        // Appended before the size is read, so the first call sees 1 and answers, and the second
        // sees 2 and stays silent.
        explained.append({reports, {}});
        co_return explained.size() == 1 ? std::optional<QString>(explanation) : std::nullopt;
    };
    // The run above left an entry behind. Without this the first call would already count as the
    // second.
    explained.clear();
    const Report cleared = run({check(Tool::preflight, {u"bad.png"_s}), check(Tool::preflight, {u"bad.png"_s})});
    EXPECT_EQ(explained.size(), 2);
    EXPECT_FALSE(cleared.explanation);
}

TEST_F(CheckStepsTest, AStopEndsTheStepWithItsLineAndWithoutAnExplanation)
{
    statuses = {{u"bad.png"_s, {Status::fail}}, {u"late.png"_s, {Status::fail}}};
    // A copy taken before the replacement, so the wrapper below calls the recording checker and
    // not itself.
    const auto checker = tools.checker;
    tools.checker = [this, checker](QUrl file, Step step) -> QCoro::Task<std::optional<Preflight::Report>> {
        // The stop comes while the first file is being checked. That check still finishes and
        // counts, the second file is never started, and the explanation is left out although a
        // file failed. The failing file is still handed on.
        cancel->cancel();
        co_return co_await checker(file, step);
    };
    const Report report = run({check(Tool::preflight, {u"bad.png"_s, u"late.png"_s})});
    EXPECT_EQ(checked, QStringList{u"bad.png Web delivery"_s});
    EXPECT_EQ(report.lines, (QStringList{u"Checked 1 item: 0 pass, 0 with warnings, 1 fail"_s,
                                         u"Stopped during step 1 of 1."_s}));
    EXPECT_TRUE(explained.isEmpty());
    EXPECT_EQ(report.result, QList<QUrl>{url(u"bad.png"_s)});
}

TEST_F(CheckStepsTest, WithoutACheckerTheStepSaysSoAndHandsOnNothing)
{
    // An empty function means that checks aren't available. The step reports that once, not per
    // file, and adds no line of its own.
    tools.checker = nullptr;
    recordInputsOf(Tool::move);
    const Report report = run({
        preview(Tool::select, urls({})),
        check(Tool::preflight, {u"a.png"_s}),
        preview(Tool::move, {url(u"a.png"_s)}, Source::previous),
    });
    EXPECT_EQ(report.failures, QStringList{u"Checks aren't available here."_s});
    EXPECT_EQ(report.lines, QStringList{u"Selected 0 items"_s});
    EXPECT_TRUE(progress.isEmpty());
    // The move gets an empty list and not its own target a.png: a step that couldn't run still
    // replaces what is handed on.
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{}});
}

// The run's check steps with the checker of a submitted command's bundle,
// in a home of the case's own.
class BundleCheckStepsTest : public test::StepRunTest {
protected:
    // Only the checker is taken from the bundle; the fixture's other tools stay as they are.
    BundleCheckStepsTest() { tools.checker = Tools::make(url(QString()), u"qwen2.5vl:7b"_s).checker; }

    // As a member it is set up before the constructor's body makes the checker, and it goes away
    // with the case.
    tarnwick::test::TempHome home;
};

TEST_F(BundleCheckStepsTest, APictureIsCheckedByAProfileAndByTheGuideNamed)
{
    temp.file(u"cover.png"_s, tarnwick::test::solidPicture(800, 600, Qt::darkCyan, "png"));
    // Saved before the run, because the brand check has to find the guide by the name given in
    // `against`.
    BrandStore().save(BrandGuide(u"northwind"_s, u"Northwind"_s));
    Preview preflight = preview(Tool::preflight, {url(u"cover.png"_s)});
    Preview brand = preview(Tool::brandCheck, {url(u"cover.png"_s)});
    brand.step.against = u"Northwind"_s;
    const Report report = run({preflight, brand});
    ASSERT_EQ(report.checks.size(), 2);
    EXPECT_EQ(report.checks.front().profileName, u"Print"_s) << "the first built-in for pictures";
    EXPECT_EQ(report.checks.back().profileName, u"Northwind"_s);
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
    EXPECT_EQ(report.lines.size(), 2);
    // A guide of a name alone finds nothing to hold against the picture.
    EXPECT_EQ(report.lines.back(), u"Checked 1 item: 1 pass, 0 with warnings, 0 fail"_s);
}

} // namespace
} // namespace tarnwick::Agent
