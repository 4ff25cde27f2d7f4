/*
 * Attaches a ListSelectionChrome to a bare widget for the right pane while the left one is active,
 * so that a change of side shows the chrome at work. The fixture's handler keeps each list of URLs
 * it is sent, and the test counts those lists before, during and after the chrome has the tab.
 */
#include "core/panes/PaneModel.h"
#include "state/AppState.h"
#include "state/opening/ViewHandlers.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/ListSelectionChrome.h"
#include "ui/kit/RowEnvironment.h"
#include "ui/kit/ViewEnvironment.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class ListSelectionChromeTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.txt", "b.txt"})
            temp.file(QStringLiteral("Rows/") + name, "x");
        list(PaneSide::right, "Rows");
        state().setActiveSide(PaneSide::left);
        state().handlers().setQuickLookFollowHandler([this](const QList<QUrl>& urls) { heard.append(urls); });
    }

    TabModel& tab() { return *state().right().activeTab(); }

    QWidget table{&window};
    QList<QList<QUrl>> heard;
};

TEST_F(ListSelectionChromeTest, ASelectionMadeAnywhereActivatesThePaneAndTellsTheFollower)
{
    ListSelectionChrome chrome(state(), PaneSide::right, table);
    EXPECT_EQ(ViewEnvironment::value<PaneFocusKey>(table), &state().right().focus());
    chrome.setTab(&tab());
    EXPECT_TRUE(heard.isEmpty()) << "showing the tab tells nothing";
    EXPECT_EQ(state().activeSide(), PaneSide::left);

    // As the command agent would: straight on the tab, the parent row too.
    tab().setSelection({tab().displayItems().first().url, url("Rows/b.txt"), url("Rows/a.txt")});
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    ASSERT_EQ(heard.size(), 1);
    // The selection was set as parent, b, a; the follower gets the two files alone, in the order
    // a, b.
    EXPECT_EQ(heard.first(), (QList<QUrl>{url("Rows/a.txt"), url("Rows/b.txt")}));

    // With the tab taken away, a change to its selection no longer reaches the follower.
    chrome.setTab(nullptr);
    tab().setSelection({});
    EXPECT_EQ(heard.size(), 1);
}

} // namespace
} // namespace tarnwick
