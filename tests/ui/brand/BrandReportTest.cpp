/*
 * Runs layout checks through the brand sheet's state and clicks the footer's report button, which
 * has to put the text of the latest run's reports on the clipboard in their order.
 */
#include "ui/brand/BrandFooter.h"

#include "ui/brand/BrandFixture.h"
#include "ui/kit/SheetButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

class BrandReportTest : public test::BrandFixture {};

TEST_F(BrandReportTest, ReportPutsEveryReportsTextOnTheClipboardOneEmptyLineApart)
{
    savedGuide();
    BrandGuardianSheet& shown = openSheet({});
    // Waits for readiness to arrive before turning it off, because a later arrival would undo the
    // false set below.
    ASSERT_TRUE(spinUntil([&] { return shown.state().qwenReady(); }));
    BrandGuardianState& state = shown.state();
    state.setQwenReady(false);
    BrandFooter& footer = *shown.findChild<BrandFooter*>();
    // A known text shows that the click replaced the clipboard.
    QGuiApplication::clipboard()->setText(u"before"_s);
    EXPECT_FALSE(footer.reportButton().isEnabled());

    ASSERT_TRUE(state.checkLayouts(QList<QUrl>{pdf(u"good.pdf"_s)}));
    ASSERT_TRUE(ranOut(state));
    QTest::mouseClick(&footer.reportButton(), Qt::LeftButton);
    // Refers into the state's list, so it is used before the next run replaces the reports.
    const Preflight::Report& only = state.reports().front();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), only.plainText());
    EXPECT_TRUE(only.plainText().startsWith(u"good.pdf — PASS — profile: Acme"_s)) << only.plainText().toStdString();

    const QList<QUrl> three{pdf(u"a.pdf"_s), pdf(u"bare.pdf"_s, {u"Sale"_s}), url(u"l/gone.pdf"_s)};
    ASSERT_TRUE(state.checkLayouts(three));
    ASSERT_TRUE(ranOut(state));
    QTest::mouseClick(&footer.reportButton(), Qt::LeftButton);
    const QList<Preflight::Report>& reports = state.reports();
    // Three and not four: a new run drops the earlier report, and the file that was never made
    // still gets one.
    ASSERT_EQ(reports.size(), 3);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, reports[0].plainText() + u"\n\n"_s + reports[1].plainText() + u"\n\n"_s + reports[2].plainText());
    EXPECT_FALSE(copied.startsWith(u'\n'));
    EXPECT_FALSE(copied.endsWith(u'\n'));
    EXPECT_TRUE(copied.contains(u"FAIL (1 error)"_s));
}

} // namespace
} // namespace tarnwick
