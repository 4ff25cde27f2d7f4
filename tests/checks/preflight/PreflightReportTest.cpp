#include "checks/preflight/PreflightReport.h"
#include "platform/text/Localization.h"
#include "platform/text/PseudoBundle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tarnwick::Preflight {
namespace {

Report reportOf(std::initializer_list<Status> statuses)
{
    Report report;
    for (const Status status : statuses) {
        Item item;
        item.name = QStringLiteral("Item %1").arg(report.items.size() + 1);
        item.status = status;
        report.items.append(item);
    }
    return report;
}

TEST(PreflightReportTest, TheVerdictNamesTheWorstStatusAndCountsOnlyIt)
{
    const struct {
        std::initializer_list<Status> statuses;
        const char* verdict;
    } table[] = {
        {{}, "PASS"},
        {{Status::info, Status::info}, "PASS"},
        {{Status::pass, Status::warn}, "PASS with 1 warning"},
        {{Status::warn, Status::info, Status::warn, Status::warn}, "PASS with 3 warnings"},
        {{Status::warn, Status::fail, Status::warn}, "FAIL (1 error)"},
        {{Status::fail, Status::fail, Status::pass}, "FAIL (2 errors)"},
    };
    for (const auto& row : table)
        EXPECT_EQ(reportOf(row.statuses).summary(), QString::fromUtf8(row.verdict)) << row.verdict;
}

TEST(PreflightReportTest, UnderThePseudoLanguageOnlyTheCountPhraseIsMarked)
{
    PseudoBundle bundle;
    bundle.install();
    EXPECT_EQ(reportOf({Status::warn}).summary(), "PASS with " + pseudoMarked(QStringLiteral("1 warning")));
    EXPECT_EQ(reportOf({Status::fail}).summary(), "FAIL (" + pseudoMarked(QStringLiteral("1 error")) + ")");
    QCoreApplication::removeTranslator(&bundle);
}

} // namespace
} // namespace tarnwick::Preflight
