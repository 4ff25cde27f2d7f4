/*
 * Checks where the files found by a related step end up when its plan is run over two real panes.
 * Each test lays out files, shows folders, runs one prepared preview for the left pane and
 * compares the rows, title and selection afterwards. The found files are given by the test, so the
 * search itself plays no part. Found files replace the folder by a virtual list, while an empty
 * result must leave the pane on its folder.
 */
#include "agent/run/AgentRun.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/FolderStateFixture.h"
#include "state/command/PaneRunTarget.h"
#include "support/RunTask.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A related step of a plan run over real panes: what the preview found is
// listed in the command's pane, and a run that changes nothing leaves it.
class RelatedRunListingTest : public test::FolderStateTest {
protected:
    Agent::Report run(QList<Agent::Preview> previews, PaneSide side)
    {
        Agent::Report report =
            test::runTask(Agent::run(std::move(previews), std::make_shared<PaneRunTarget>(state(), side),
                                     Agent::Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr));
        // The list reaches the tab only with its listing, so it is delivered before any caller
        // reads the rows.
        test::deliverListings();
        return report;
    }

    Agent::Preview related(Agent::Relation relation, QList<QUrl> found) const
    {
        Agent::Preview made{Agent::Step(Agent::Tool::related)};
        made.step.source = Agent::Source::selection;
        made.step.relation = relation;
        made.targets = std::move(found);
        // The same text whatever was found, since it stands for the preview's own wording. The
        // report is expected to repeat it as it is, not to count the targets again.
        made.summary = u"Found 2 exports of 1 source"_s;
        return made;
    }

    static QSet<QUrl> listed(const TabModel& tab)
    {
        // A set, because the tests care which files are listed and not how the tab sorts them.
        QSet<QUrl> urls;
        for (const FileItem& item : tab.fileItems())
            urls.insert(item.url);
        return urls;
    }
};

TEST_F(RelatedRunListingTest, TheExportsAreListedInTheCommandsPaneAndStayThere)
{
    temp.file(u"Design/poster.psd"_s);
    temp.file(u"Export/poster.png"_s);
    temp.file(u"Export/Web/poster.jpg"_s);
    TabModel& left = *state().left().activeTab();
    TabModel& right = *state().right().activeTab();
    show(left, u"Design"_s, {u"poster.psd"_s});
    // The right pane already shows the folder that holds one of the exports. The result must still
    // go to the left pane, where the command was given.
    show(right, u"Export"_s);

    const Agent::Report report =
        run({related(Agent::Relation::exports, {url(u"Export/poster.png"_s), url(u"Export/Web/poster.jpg"_s)})},
            PaneSide::left);
    EXPECT_EQ(report.lines, QStringList{u"Found 2 exports of 1 source"_s});
    // The title comes from the relation asked for, not from the folder the files lie in.
    EXPECT_EQ(left.virtualTitle(), u"Exports"_s);
    EXPECT_EQ(listed(left), (QSet<QUrl>{url(u"Export/poster.png"_s), url(u"Export/Web/poster.jpg"_s)}));
    // poster.psd was selected when the command was given. The virtual list starts with nothing
    // selected.
    EXPECT_TRUE(left.selection().isEmpty());
    // The other pane is left as it was.
    EXPECT_FALSE(right.virtualTitle());
    EXPECT_EQ(right.url(), url(u"Export"_s));
}

TEST_F(RelatedRunListingTest, NothingFoundLeavesTheFolderShown)
{
    temp.file(u"Design/poster.psd"_s);
    TabModel& left = *state().left().activeTab();
    show(left, u"Design"_s, {u"poster.psd"_s});
    // An empty result must not open an empty list. The tab keeps its folder, its single row and no
    // virtual title.
    run({related(Agent::Relation::missingSources, {})}, PaneSide::left);
    EXPECT_FALSE(left.virtualTitle());
    EXPECT_EQ(listed(left), QSet<QUrl>{url(u"Design/poster.psd"_s)});
}

} // namespace
} // namespace tarnwick
