/*
 * Checks, on a temporary home, that AppState's shelf lies in the application data folder and that
 * refreshAll makes it read its pockets from disk again.
 */
#include "core/panes/ListingFixture.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

class ShelfStateTest : public TempHomeTest {
protected:
    // The body runs before the members are destroyed, so clock and state still exist while delayed
    // work comes due and waiting listings arrive.
    ~ShelfStateTest() override
    {
        clock->advance(10s);
        QCoreApplication::processEvents();
        deliverListings();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    AppState state{clock};
};

TEST_F(ShelfStateTest, TheStateHoldsTheShelfAndRefreshingEverythingReloadsIt)
{
    EXPECT_EQ(state.shelf().root(), fileURL(AppFolders::applicationData() + "/Shelf"));
    // Another program parks a file in pocket 2.
    const QString parked = localPath(state.shelf().pocketFolder(1)) + "/parked.txt";
    QFile file(parked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("parked by hand");
    // Closing writes out QFile's buffer, so the reload finds the full text for the snippet.
    file.close();
    // Pocket 2 has index 1. It must still look empty here, or the later check would prove nothing
    // about refreshAll.
    ASSERT_TRUE(state.shelf().slots()[1].isEmpty());

    state.refreshAll();

    ASSERT_EQ(state.shelf().slots()[1].size(), 1);
    EXPECT_EQ(state.shelf().slots()[1].front().name, QStringLiteral("parked.txt"));
    EXPECT_EQ(state.shelf().snippets().value(fileURL(parked)), QStringLiteral("parked by hand"));
}

} // namespace
