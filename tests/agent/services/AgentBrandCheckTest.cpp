/*
 * Runs brand_check steps over files in a temporary folder, with guides saved in a store on disk
 * and the checker wired to Agent::check. The constructor fills the store and the tools first; each
 * test then writes its files, names a guide in `against` and reads the report.
 */
#include "agent/run/StepRunFixture.h"
#include "agent/services/CheckService.h"
#include "checks/brand/BrandStore.h"
#include "platform/store/Defaults.h"
#include "support/PdfPages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Preflight::Status;

// A brand_check step run over real files against a guide saved in a real
// store, through the service the agent's checker is.
class AgentBrandCheckTest : public test::StepRunTest {
protected:
    AgentBrandCheckTest()
    {
        // This guide asks for one line and forbids one word, so a file can break either rule. The
        // second guide sets no text rules and makes the choice by name matter.
        BrandGuide acme(BrandGuide::newId(), u"Acme"_s);
        acme.legalText = {u"© Acme Ltd"_s};
        acme.forbiddenText = {u"cheapest"_s};
        brands.save(acme);
        BrandGuide other(BrandGuide::newId(), u"Northwind"_s);
        brands.save(other);
        tools.checker = [this](QUrl file, Step step) { return Agent::check(file, step, brands, defaults); };
        tools.brands = {u"Acme"_s, u"Northwind"_s};
    }

    Preview brandCheck(const QStringList& names, const QString& against)
    {
        Preview made = preview(Tool::brandCheck, urls(names));
        made.step.against = against;
        return made;
    }

    void pdf(const QString& name, const QStringList& lines)
    {
        tarnwick::test::writePdf(temp / name, {{lines}}, {400, 300});
    }

    // Declared before the store, which is built with it; members are made in this order.
    Defaults defaults{temp / u"defaults.json"_s};
    BrandStore brands{temp / u"brands"_s, defaults};
};

TEST_F(AgentBrandCheckTest, APosterIsCheckedAgainstTheSavedGuide)
{
    pdf(u"poster.pdf"_s, {u"Summer sale"_s, u"© Acme Ltd"_s});
    pdf(u"flyer.pdf"_s, {u"The cheapest summer"_s, u"© Acme Ltd"_s});
    temp.file(u"notes.txt"_s, "Summer sale");
    const Report report = run({brandCheck({u"poster.pdf"_s, u"flyer.pdf"_s, u"notes.txt"_s}, u"Acme"_s)});
    // The poster passes, the flyer fails on "cheapest" despite its legal line, and the text file
    // gives a warning as unreadable.
    EXPECT_EQ(report.lines, QStringList{u"Checked 3 items: 1 pass, 1 with warnings, 1 fail"_s});
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
    ASSERT_EQ(report.checks.size(), 3);
    EXPECT_EQ(report.checks[0].profileName, u"Acme"_s);
    EXPECT_EQ(report.checks[0].items.first().code, u"BRAND_LEGAL_OK"_s);
    EXPECT_EQ(report.checks[1].overallStatus(), Status::fail);
    EXPECT_EQ(report.checks[2].items.first().code, u"BRAND_UNREADABLE"_s);
    // Only the failing file is handed on, not the one with a warning.
    EXPECT_EQ(report.result, QList<QUrl>{url(u"flyer.pdf"_s)});
}

// An unknown guide name makes a failure for the file and no check, so it can't be taken for a
// pass.
TEST_F(AgentBrandCheckTest, AGuideThatIsNotSavedChecksNothing)
{
    pdf(u"poster.pdf"_s, {u"Summer sale"_s});
    const Report report = run({brandCheck({u"poster.pdf"_s}, u"Contoso"_s)});
    EXPECT_EQ(report.failures, QStringList{u"poster.pdf: couldn't be checked."_s});
    EXPECT_TRUE(report.checks.isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
