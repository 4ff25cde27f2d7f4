/*
 * Checks the model behind the advanced selection: which listed items a SelectRule matches, which
 * texts follow from the counts, and what apply() does to the tab and the panes. The fixture writes
 * a small tree to disk, and work() shows it in the left pane's active tab. A model made with a
 * null tool works on that tab here; the apply test hands it a ToolTab that names the source tab
 * and side. Files added after the first listing reach the model through reload() and then
 * deliverListings().
 */
#include "ui/selection/AdvancedSelectModel.h"

#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "state/FolderStateFixture.h"
#include "state/selection/SelectionCommands.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

// The advanced selection's model over a real tab listing a folder with
// hidden files, a package, a folder and photos.
class AdvancedSelectModelTest : public FolderStateTest {
protected:
    AdvancedSelectModelTest()
    {
        // Two mebibytes, enough to pass a 1 MB minimum; the other files are given no content.
        temp.file("Work/holiday.jpg", QByteArray(2 * 1048576, 'x'));
        temp.file("Work/IMG_0001.JPG");
        temp.file("Work/notes.txt");
        temp.file("Work/.notes.txt");
        temp.folder("Work/Trip");
        // The foldersOnly case expects this package to be left out, so Trip is its sole match.
        temp.folder("Work/Tool.app/Contents");
        temp.file("Work/a b.txt");
    }

    TabModel& work(const QStringList& selected = {})
    {
        TabModel& tab = *state().pane(PaneSide::left).activeTab();
        show(tab, "Work", selected);
        return tab;
    }

    SelectRule rule(SelectRule::Match match, const QString& text) const
    {
        SelectRule r;
        r.match = match;
        r.text = text;
        return r;
    }

    static QStringList names(const QList<FileItem>& items)
    {
        QStringList out;
        for (const FileItem& item : items)
            out.append(item.name);
        // Sorting frees the comparison from the listing's order. It goes by character code, so
        // capitals come first and IMG_0001.JPG stands before holiday.jpg in the expected lists.
        out.sort();
        return out;
    }

    QStringList selectedNames(const TabModel& tab) const
    {
        QStringList out;
        for (const QUrl& u : tab.selection())
            out.append(u.fileName());
        out.sort();
        return out;
    }
};

TEST_F(AdvancedSelectModelTest, CountsFollowTheRuleOverTheTabAsShown)
{
    work();
    AdvancedSelectModel model(state(), nullptr);
    const qsizetype shown = model.candidateCount();
    // An empty listing would satisfy the next comparison as 0 equal to 0, so the test stops here
    // instead.
    ASSERT_GT(shown, 0);
    // An empty text takes every shown item but the parent row.
    EXPECT_EQ(model.matchCount(), shown);
    EXPECT_EQ(model.footerText(), QStringLiteral("Matches: %1 of %1").arg(shown));

    struct Case {
        SelectRule::Match match;
        QString text;
        QStringList expected;
    };
    // Contains ignores case, so JPG finds holiday.jpg too. A regex may match inside a name, while
    // equals needs the whole name and finds nothing for txt. The unfinished pattern "([" must
    // match nothing rather than everything.
    const Case cases[] = {
        {SelectRule::Match::contains, " ", {"a b.txt"}},
        {SelectRule::Match::regex, "([", {}},
        {SelectRule::Match::regex, "txt", {"a b.txt", "notes.txt"}},
        {SelectRule::Match::equals, "txt", {}},
        {SelectRule::Match::contains, "JPG", {"IMG_0001.JPG", "holiday.jpg"}},
    };
    for (const Case& c : cases) {
        model.setRule(rule(c.match, c.text));
        EXPECT_EQ(names(model.matchList()), c.expected) << c.text.toStdString();
    }
    // A hidden file the tab does not show is no candidate.
    model.setRule(rule(SelectRule::Match::glob, ".notes.txt"));
    EXPECT_EQ(model.matchCount(), 0);

    SelectRule folders;
    // The text stays empty, so the target alone decides.
    folders.target = SelectRule::Target::foldersOnly;
    model.setRule(folders);
    EXPECT_EQ(names(model.matchList()), QStringList{"Trip"});
    SelectRule big;
    big.minSizeMB = "1";
    model.setRule(big);
    EXPECT_EQ(names(model.matchList()), QStringList{"holiday.jpg"});
    // Exponent form still acts as a limit: 1e3 is 1000 MB, above the 2 MB file. Were it ignored,
    // the listed items would match as they do for an empty rule.
    big.minSizeMB = "1e3";
    model.setRule(big);
    EXPECT_EQ(model.matchCount(), 0);
}

TEST_F(AdvancedSelectModelTest, AGlobMatchesANameThatIsNotUtf8)
{
    // Created from raw bytes, because 0xE9 followed by a dot is not valid UTF-8 and a QString
    // encoded as a path would not give this name.
    const int made = ::open((nativePath(temp / "Work") + "/caf\xe9.txt").constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(made, 0);
    ::close(made);
    work();
    AdvancedSelectModel model(state(), nullptr);
    // The question mark has to cover the one byte that cannot be decoded.
    model.setRule(rule(SelectRule::Match::glob, "caf?.txt"));
    ASSERT_EQ(model.matchCount(), 1);
    // The item's URL must lead back to the same bytes, or the file could not be reached through
    // it.
    EXPECT_TRUE(nativePath(model.matchList().first().url).endsWith("caf\xe9.txt"));
}

TEST_F(AdvancedSelectModelTest, TheMatchListFollowsNewRowsOfTheTab)
{
    TabModel& tab = work();
    AdvancedSelectModel model(state(), nullptr);
    model.setRule(rule(SelectRule::Match::suffix, ".txt"));
    EXPECT_EQ(model.matchCount(), 2);
    // Made after setRule(), so signals caused by the rule itself are not counted.
    QSignalSpy changed(&model, &AdvancedSelectModel::changed);
    temp.file("Work/more.txt");
    tab.reload();
    // Delivers the reloaded listing before the counts are read; more.txt joins a b.txt and
    // notes.txt.
    deliverListings();
    EXPECT_GE(changed.size(), 1);
    EXPECT_EQ(model.matchCount(), 3);
}

TEST_F(AdvancedSelectModelTest, ApplySetsTheTargetTabsSelectionAndActivatesTheSourceSide)
{
    TabModel& tab = work({"notes.txt"});
    state().pane(PaneSide::right).activeTab();
    // The tool names the left tab as its source while the right side is made active, so a model
    // that followed the active side would change the wrong tab.
    ToolTab tool(ToolTab::Kind::advancedSelect, {}, &tab, PaneSide::left);
    state().setActiveSide(PaneSide::right);
    AdvancedSelectModel model(state(), &tool);
    int dismissed = 0;
    model.setDismiss([&] { ++dismissed; });
    // Two names contain jpg in either case; with add they join the selected notes.txt, which makes
    // three.
    SelectRule adding = rule(SelectRule::Match::contains, "jpg");
    adding.action = SelectRule::Action::add;
    model.setRule(adding);
    EXPECT_EQ(model.mainTitle(), "Add 2 to selection");
    ASSERT_TRUE(model.canApply());
    model.apply();
    EXPECT_EQ(selectedNames(tab), (QStringList{"IMG_0001.JPG", "holiday.jpg", "notes.txt"}));
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AdvancedSelectModelTest, InvertIsOfferedWhileThereIsAnythingListed)
{
    work();
    AdvancedSelectModel model(state(), nullptr);
    SelectRule none = rule(SelectRule::Match::equals, "nothing here");
    model.setRule(none);
    EXPECT_FALSE(model.canApply());
    EXPECT_EQ(model.mainTitle(), "Select 0");
    // Invert can run with zero matches, since the listed items can still be flipped.
    none.action = SelectRule::Action::invert;
    model.setRule(none);
    EXPECT_TRUE(model.canApply());
    EXPECT_EQ(model.mainTitle(), "Invert selection");
}

TEST_F(AdvancedSelectModelTest, ChipsShowEightAndCountTheRest)
{
    // Nine files are one more than the eight chips, hence "+1 more". The range shot[0-7] further
    // down hits the limit exactly and must leave moreText() empty.
    for (int i = 0; i < 9; ++i)
        temp.file(QStringLiteral("Work/shot%1.png").arg(i));
    work();
    AdvancedSelectModel model(state(), nullptr);
    model.setRule(rule(SelectRule::Match::glob, "*.png"));
    EXPECT_EQ(model.chipNames().size(), 8);
    EXPECT_EQ(model.moreText(), std::optional<QString>("+1 more"));
    model.setRule(rule(SelectRule::Match::glob, "shot[0-7].png"));
    EXPECT_EQ(model.chipNames().size(), 8);
    EXPECT_FALSE(model.moreText());
}

TEST_F(AdvancedSelectModelTest, ThePendingRuleIsTakenOnce)
{
    work();
    // Leaves a rule with text "*." and action add in the state; takePendingRule() moves it into
    // the model and clears it there.
    state().selection().selectByPattern(true);
    ASSERT_TRUE(state().pendingSelectRule());
    AdvancedSelectModel model(state(), nullptr);
    model.takePendingRule();
    EXPECT_EQ(model.rule().text, "*.");
    EXPECT_EQ(model.rule().action, SelectRule::Action::add);
    EXPECT_FALSE(state().pendingSelectRule());
    SelectRule edited = model.rule();
    edited.text = "*.txt";
    model.setRule(edited);
    model.takePendingRule();  // shown again: nothing pending, the edit stays
    EXPECT_EQ(model.rule().text, "*.txt");
}

TEST_F(AdvancedSelectModelTest, TextsByCountAndTest)
{
    temp.folder("One");
    temp.file("One/only.txt");
    TabModel& tab = *state().pane(PaneSide::left).activeTab();
    show(tab, "One");
    AdvancedSelectModel model(state(), nullptr);
    // The phrase counts the listed items, not the matches, and is singular at one.
    EXPECT_EQ(model.countPhrase(), "of 1 item");
    EXPECT_EQ(model.textPrompt(), "Text in the name");
    SelectRule r;
    r.field = SelectRule::Field::ext;
    model.setRule(r);
    EXPECT_EQ(model.textPrompt(), "Text in the extension");
    // The field is still ext, yet the glob's sample pattern takes the place of the field's prompt.
    r.match = SelectRule::Match::glob;
    model.setRule(r);
    EXPECT_EQ(model.textPrompt(), "*.png");
    temp.file("One/second.txt");
    tab.reload();
    deliverListings();
    EXPECT_EQ(model.countPhrase(), "of 2 items");
}

} // namespace
} // namespace tarnwick::test
