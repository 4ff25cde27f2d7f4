/*
 * Checks how a job passes its busy state to the tool's tab, when a finished job asks the view to
 * close, and how the tab gets the job's stop. Each case builds a host widget with a child view and
 * a job, puts the tab and a close callback into the host's environment, drives setBusy() and then
 * reads the tab's flag and the host's counters.
 */
#include "ui/tools/ToolTabJob.h"

#include "core/panes/ToolTab.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolContextKey.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A tool's view inside a host that stands for the tab's page (or, without
// a tool, for a sheet).
struct Hosted {
    explicit Hosted(ToolTab* tool, bool closeWhenDone, bool busy = false)
        : view(new QWidget(&host)), job(*view, busy, [closeWhenDone] { return closeWhenDone; }, [this] { ++stops; })
    {
        // The job is already built when these values are set, so it has to find them through the
        // host later, not in its constructor. Without a tool the key stays unset.
        if (tool)
            ViewEnvironment::set<ToolContextKey>(host, QPointer<ToolTab>(tool));
        ViewEnvironment::set<SheetDismissKey>(host, [this] { ++closes; });
    }

    // Member order matters: the view is a child of the host and the job refers to the view, so the
    // job is also destroyed before the host deletes the view.
    QWidget host;
    QWidget* view;
    ToolTabJob job;
    int stops = 0;
    int closes = 0;
};

TEST(ToolTabJobTest, ReportsChangesNotTheFirstValueAndClosesOnlyWhenAJobEndsInATab)
{
    ToolTab tool(ToolTab::Kind::checksum);
    // Starts busy, so setBusy(true) changes nothing, while the step from true to false counts as
    // an end and closes once.
    Hosted started(&tool, true, true);
    EXPECT_FALSE(tool.busy()) << "the first value is not reported";
    started.job.setBusy(true);
    EXPECT_FALSE(tool.busy()) << "no change";
    started.job.setBusy(false);
    EXPECT_FALSE(tool.busy());
    EXPECT_EQ(started.closes, 1);

    ToolTab second(ToolTab::Kind::checksum);
    Hosted tab(&second, true);
    tab.job.setBusy(true);
    EXPECT_TRUE(second.busy());
    EXPECT_EQ(tab.closes, 0) << "false → true never closes";
    tab.job.setBusy(false);
    EXPECT_EQ(tab.closes, 1);

    ToolTab third(ToolTab::Kind::checksum);
    Hosted staying(&third, false);
    staying.job.setBusy(true);
    staying.job.setBusy(false);
    EXPECT_EQ(staying.closes, 0) << "the tool did not want to close";

    Hosted sheet(nullptr, true);
    sheet.job.setBusy(true);
    sheet.job.setBusy(false);
    EXPECT_EQ(sheet.closes, 0) << "a sheet closes itself, not through the job";
}

TEST(ToolTabJobTest, ShowingTheViewInstallsItsStop)
{
    ToolTab tool(ToolTab::Kind::checksum);
    Hosted hosted(&tool, false);
    EXPECT_FALSE(tool.onStop());
    hosted.host.show();
    ASSERT_TRUE(tool.onStop());
    tool.onStop()();
    EXPECT_EQ(hosted.stops, 1);
}

} // namespace
} // namespace tarnwick
