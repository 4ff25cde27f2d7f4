/*
 * Checks what the command history records at two moments: when a plan has been made and when it
 * has been run. plannedItem turns a pipeline result into an item that has not run, or into nothing
 * if the request itself failed. ranItem does the same for the report of a run. The helpers build
 * small results by hand, so neither a model nor real files are needed.
 */
#include "agent/pipeline/CommandHistoryItems.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::AgentPipeline {
namespace {

// A fixed moment shows that items carry the date they are given and not the current time.
const QDateTime kDate = QDateTime::fromString(u"2026-12-19T10:00:00Z"_s, Qt::ISODate);

Agent::Preview preview(const QString& summary, std::optional<QString> problem = std::nullopt)
{
    Agent::Preview made{Agent::Step(Agent::Tool::select)};
    made.summary = summary;
    made.targets = {QUrl(u"file:///w/a.pdf"_s)};
    made.problem = std::move(problem);
    return made;
}

Result planned(QList<Agent::Preview> previews, int corrections)
{
    Result result;
    result.parsed = Agent::Plan{};
    result.previews = std::move(previews);
    result.corrections = corrections;
    return result;
}

TEST(CommandHistoryItemsTest, APlanLogsItsStepsItsProblemsAndItsCorrections)
{
    // A correction adds a line but is no failure. One step with a problem fails the whole item,
    // even next to a step that could run, and so does a plan without steps.
    const struct {
        const char* name;
        Result result;
        QStringList lines;
        bool failed;
    } cases[] = {
        {"as the model wrote it", planned({preview(u"Select 1 item"_s)}, 0), {u"Select 1 item"_s}, false},
        {"one step corrected", planned({preview(u"Select 1 item"_s)}, 1),
         {u"Select 1 item"_s, u"· 1 corrected by the app"_s}, false},
        {"a step that cannot run", planned({preview(u"Select 1 item"_s), preview(u"Describe"_s, u"No model."_s)}, 0),
         {u"Select 1 item"_s, u"Describe ⛔ No model."_s}, true},
        {"no steps", planned({}, 0), {}, true},
    };
    for (const auto& entry : cases) {
        const std::optional<AgentHistory::Item> item = plannedItem(entry.result, u"select"_s, kDate);
        ASSERT_TRUE(item) << entry.name;
        EXPECT_EQ(item->lines, entry.lines) << entry.name;
        EXPECT_EQ(item->failed, entry.failed) << entry.name;
        EXPECT_EQ(item->ran, false);
        EXPECT_EQ(item->date, kDate);
    }
}

TEST(CommandHistoryItemsTest, AFailedRequestLogsNothingAndAnUnreadableAnswerItsFirst200Characters)
{
    Result failed;
    failed.error = u"Ollama isn't running — start it with “ollama serve” (or “sudo systemctl start ollama” for its system service) and try again; Settings ▸ Voice shows how to install it."_s;
    EXPECT_FALSE(plannedItem(failed, u"x"_s, kDate));

    Result unreadable;
    // The answer has 250 characters, and the cut at 200 keeps all 150 of the first letter and 50
    // of the second. The first takes two bytes in UTF-8, so a cut by bytes would give another
    // result.
    unreadable.answer = QString(150, u'я') + QString(100, u'z');
    const std::optional<AgentHistory::Item> item = plannedItem(unreadable, u"x"_s, kDate);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->lines, QStringList{u"?? "_s + QString(150, u'я') + QString(50, u'z')});
    EXPECT_TRUE(item->failed);
    // No answer at all: the mark alone.
    EXPECT_EQ(plannedItem(Result{}, u"x"_s, kDate)->lines, QStringList{u"?? "_s});
}

TEST(CommandHistoryItemsTest, ARunLogsItsLinesThenEachFailureMarked)
{
    Agent::Report report;
    report.lines = {u"Created “Archive”"_s};
    // Without failures the item is not failed but has run, which are the last two values.
    EXPECT_EQ(ranItem(report, u"make"_s, kDate), (AgentHistory::Item{kDate, u"make"_s, report.lines, false, true}));
    // The report keeps its line from before, so this run has partly succeeded. It still counts as
    // failed, and what was done is listed ahead of what was not.
    report.failures = {u"a.pdf: it is locked"_s, u"b.pdf: gone"_s};
    const AgentHistory::Item item = ranItem(report, u"make"_s, kDate);
    EXPECT_EQ(item.lines, (QStringList{u"Created “Archive”"_s, u"✕ a.pdf: it is locked"_s, u"✕ b.pdf: gone"_s}));
    EXPECT_TRUE(item.failed);
}

} // namespace
} // namespace tarnwick::AgentPipeline
