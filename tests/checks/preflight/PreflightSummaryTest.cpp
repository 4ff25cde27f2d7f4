/*
 * Checks the texts, the figure and the end mark of the preflight summary card, and the state word
 * shown for a run. Reports are built by a helper from bare lists of statuses, since the card's
 * results depend on how many findings fail or warn. The same functions are then called with the
 * running flag off and on, which shows that a run under way overrides whatever the reports say.
 * The state word is tested apart, from plain numbers and flags.
 */
#include "checks/preflight/PreflightSummary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::PreflightSummary {
namespace {

using Preflight::Report;
using Preflight::Status;

// Builds a report with one item for each status, in the order given. An empty list gives a report
// without findings, which still counts as a checked file.
Report reportOf(const char* name, std::initializer_list<Status> statuses)
{
    Report report;
    report.url = QUrl::fromLocalFile(u"/media/"_s + QString::fromLatin1(name));
    for (const Status status : statuses) {
        Preflight::Item item;
        // The number is taken before the item is appended, so the names start at "Item 1".
        item.name = QStringLiteral("Item %1").arg(report.items.size() + 1);
        item.status = status;
        report.items.append(item);
    }
    return report;
}

// The card after a check: each headline, its detail line, the figure and
// the end mark, from the counts over all reports.
TEST(PreflightSummaryTest, TheCardAfterACheckFollowsTheFailuresThenTheWarnings)
{
    // The figure counts failures if there are any, otherwise warnings, and never their sum. In the
    // second row a.mov and b.mov give one failure each and b.mov one warning, so the figure is 2,
    // not 3. Counts of zero are left out of the detail line, apart from the file count, and the
    // nouns follow singular and plural.
    const struct {
        const char* what;
        QList<Report> reports;
        QString headline;
        QString detail;
        qsizetype hero;
        Indicator indicator;
    } table[] = {
        {"no check yet", {}, u"Not checked yet."_s, u"0 files checked"_s, 0, Indicator::none},
        {"two failures and a warning over three files",
         {reportOf("a.mov", {Status::fail, Status::pass}), reportOf("b.mov", {Status::warn, Status::fail}),
          reportOf("c.mov", {Status::info})},
         u"Needs your attention."_s, u"3 files checked · 2 blocking issues · 1 warning"_s, 2, Indicator::attention},
        {"only warnings",
         {reportOf("a.mov", {Status::warn, Status::warn, Status::warn}), reportOf("b.mov", {Status::pass})},
         u"Almost there."_s, u"2 files checked · 3 warnings"_s, 3, Indicator::attention},
        {"one failure alone", {reportOf("a.png", {Status::fail})}, u"Needs your attention."_s,
         u"1 file checked · 1 blocking issue"_s, 1, Indicator::attention},
        {"pass and info only", {reportOf("a.png", {Status::pass, Status::info}), reportOf("b.png", {})},
         u"Ready to ship."_s, u"2 files checked"_s, 0, Indicator::done},
    };
    for (const auto& row : table) {
        EXPECT_EQ(headline(false, row.reports), row.headline) << row.what;
        EXPECT_EQ(detail(false, std::nullopt, row.reports), row.detail) << row.what;
        EXPECT_EQ(heroCount(row.reports), row.hero) << row.what;
        EXPECT_EQ(indicator(false, row.reports), row.indicator) << row.what;
    }
}

// While a check runs the card names the file under way, whatever the
// reports so far say.
TEST(PreflightSummaryTest, WhileRunningTheCardNamesTheFileUnderWay)
{
    // The report so far holds a failure, which would give "Needs your attention." and the
    // attention mark once the run is over. Here it must not show through.
    const QList<Report> sofar{reportOf("a.mov", {Status::fail})};
    const QUrl current = QUrl::fromLocalFile(u"/media/Spot 30s.mov"_s);
    EXPECT_EQ(headline(true, sofar), u"Checking…"_s);
    EXPECT_EQ(detail(true, current, sofar), u"Spot 30s.mov"_s);
    // Between files there may be no current URL. The detail line is then empty and doesn't fall
    // back to the counts.
    EXPECT_EQ(detail(true, std::nullopt, sofar), QString());
    EXPECT_EQ(indicator(true, sofar), Indicator::spinner);
}

TEST(PreflightSummaryTest, TheStateWordTakesTheFirstRuleThatApplies)
{
    // The rules apply in this order: a spec check, a files run, existing reports, then READY. A
    // spec check with a total of 0 is shown as "0 / 1". Progress is a fraction turned into whole
    // percent: 0.125 is 12.5 and reads 13 %. In the "after a check" row the counts and the
    // progress are full, but with both running flags off only the reports matter.
    const struct {
        const char* what;
        bool specRunning;
        int done;
        int total;
        bool running;
        double progress;
        bool reports;
        QString word;
    } table[] = {
        {"the spec check before its first report", true, 0, 0, false, 0, false, u"CHECKING 0 / 1"_s},
        {"the spec check under way, over a files run", true, 3, 12, true, 0.5, true, u"CHECKING 3 / 12"_s},
        {"a files run, half rounded up", false, 0, 0, true, 0.125, true, u"CHECKING 13 %"_s},
        {"a files run at its start", false, 0, 0, true, 0, false, u"CHECKING 0 %"_s},
        {"a files run at a file's end", false, 0, 0, true, 1.0, false, u"CHECKING 100 %"_s},
        {"after a check", false, 4, 4, false, 1.0, true, u"CHECK COMPLETE"_s},
        {"nothing yet", false, 0, 0, false, 0, false, u"READY"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(statusWord(row.specRunning, row.done, row.total, row.running, row.progress, row.reports), row.word)
            << row.what;
}

} // namespace
} // namespace tarnwick::PreflightSummary
