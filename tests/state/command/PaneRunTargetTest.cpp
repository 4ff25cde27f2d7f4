/*
 * Runs hand-built previews through the agent's runner against a real pane and checks what the pane
 * shows afterwards. The previews stand for a plan already resolved, so no model is asked. The
 * runner changes the disk and tells its pane target, which selects, lists or refreshes in the tab.
 * The target may outlive its app state, and a run has to finish even then.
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

class PaneRunTargetTest : public test::FolderStateTest {
protected:
    Agent::Report run(QList<Agent::Preview> previews, std::shared_ptr<const Agent::RunPane> pane)
    {
        Agent::Report report = test::runTask(Agent::run(std::move(previews), std::move(pane),
                                                        Agent::Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr));
        // The run can leave the pane waiting for a new listing. Delivering it here lets callers
        // check rows and selection right away.
        test::deliverListings();
        return report;
    }

    Agent::Preview createIn(const QString& destination, const QStringList& names) const
    {
        // Only paths are prepared, nothing is created yet. For "Shoot" with "Raw" and "Selects"
        // the new folders are Shoot/Raw and Shoot/Selects, both below the destination.
        Agent::Preview made{Agent::Step(Agent::Tool::createFolders)};
        made.step.source = Agent::Source::none;
        made.destination = url(destination);
        for (const QString& name : names)
            made.newFolders.append(url(destination + u'/' + name));
        return made;
    }
};

TEST_F(PaneRunTargetTest, TheFoldersARunCreatedAreSelectedInTheRefreshedPane)
{
    temp.file(u"Shoot/cover.psd"_s);
    TabModel& tab = *state().right().activeTab();
    // Starts with cover.psd selected, so the check below also proves that the new folders replace
    // the old selection instead of joining it.
    show(tab, u"Shoot"_s, {u"cover.psd"_s});
    const Agent::Report report =
        run({createIn(u"Shoot"_s, {u"Raw"_s, u"Selects"_s})}, std::make_shared<PaneRunTarget>(state(), PaneSide::right));
    EXPECT_EQ(report.lines, QStringList{u"Created 2 folders"_s});
    EXPECT_EQ(tab.selection(), (QSet<QUrl>{url(u"Shoot/Raw"_s), url(u"Shoot/Selects"_s)}));
    EXPECT_EQ(state().activeSide(), PaneSide::right);
}

TEST_F(PaneRunTargetTest, AShowStepListsItsFilesFromSeveralFoldersWithNothingSelected)
{
    temp.file(u"One/a.png"_s);
    temp.file(u"Two/b.mov"_s);
    TabModel& tab = *state().left().activeTab();
    show(tab, u"One"_s, {u"a.png"_s});
    Agent::Preview shown{Agent::Step(Agent::Tool::show)};
    shown.step.source = Agent::Source::match;
    // The list's title is made from these kinds, in this order: "image, video".
    shown.step.match.kinds = {Agent::Kind::image, Agent::Kind::video};
    shown.targets = {url(u"One/a.png"_s), url(u"Two/b.mov"_s)};
    run({shown}, std::make_shared<PaneRunTarget>(state(), PaneSide::left));
    EXPECT_EQ(tab.virtualTitle(), u"image, video"_s);
    QSet<QUrl> listed;
    for (const FileItem& item : tab.fileItems())
        listed.insert(item.url);
    EXPECT_EQ(listed, (QSet<QUrl>{url(u"One/a.png"_s), url(u"Two/b.mov"_s)}));
    // a.png was selected before the step and is in the new list as well, but showing files must
    // not carry a selection over.
    EXPECT_TRUE(tab.selection().isEmpty());
}

TEST_F(PaneRunTargetTest, ATargetWhoseStateIsGoneIsDetached)
{
    // A settings file of its own keeps the second state apart from the fixture's. It is declared
    // first, so it outlives the state that uses it.
    Defaults otherDefaults{temp / u"other.json"_s};
    auto other = std::make_unique<AppState>(clock, otherDefaults);
    const auto target = std::make_shared<PaneRunTarget>(*other, PaneSide::left);
    EXPECT_TRUE(target->isAttached());
    other.reset();
    EXPECT_FALSE(target->isAttached());
    // The detached target does not stop the work: the folder is still created and reported. A
    // single folder is reported by its name, where two were reported as a count.
    const Agent::Report report = run({createIn(u"Place"_s, {u"A"_s})}, target);
    EXPECT_EQ(report.lines, QStringList{u"Created “A”"_s});
}

} // namespace
} // namespace tarnwick
