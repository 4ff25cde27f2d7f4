/*
 * Applies share steps to a real AppState and reads them back from its sharing part. Both steps and
 * the late one carry the same CancelFlag, which stands for one run: once it is cancelled, a
 * further step must leave the display as it was.
 */
#include "state/AppState.h"
#include "state/ShareSteps.h"
#include "state/sharing/Sharing.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include "core/jobs/CancelFlag.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;

namespace {

class ShareStepsTest : public TempHomeTest {
protected:
    AppState state{std::make_shared<ManualClock>()};
};

TEST_F(ShareStepsTest, AStepShowsUntilItsRunIsStopped)
{
    const auto flag = std::make_shared<CancelFlag>();
    applyShareStep(state, {u"Uploading 5 MB · ~9s left"_s, 0.4, true, 5'000'000}, flag);
    EXPECT_EQ(state.sharing().shareStatus(), u"Uploading 5 MB · ~9s left"_s);
    EXPECT_EQ(state.sharing().shareFraction(), 0.4);
    EXPECT_TRUE(state.sharing().shareEstimated());
    EXPECT_EQ(state.sharing().shareTotal(), 5'000'000);

    // The new step replaces the old one whole: its missing total has to clear the 5'000'000 set
    // before, not leave it standing.
    applyShareStep(state, {u"Making a link…"_s, 1.0, false, std::nullopt}, flag);
    EXPECT_EQ(state.sharing().shareStatus(), u"Making a link…"_s);
    EXPECT_FALSE(state.sharing().shareEstimated());
    EXPECT_EQ(state.sharing().shareTotal(), std::nullopt);

    flag->cancel();
    applyShareStep(state, {u"Uploaded 5 MB"_s, 1.0, false, 5'000'000}, flag);
    EXPECT_EQ(state.sharing().shareStatus(), u"Making a link…"_s) << "a stopped run's late step is not shown";
    EXPECT_EQ(state.sharing().shareTotal(), std::nullopt);
}

} // namespace
