/*
 * Drives the advanced selection's page through its fields, switches and button, and compares what
 * it shows with the model's rule and the source tab's selection. open() lists the source on the
 * left, makes the right side active and builds the page on a ToolTab naming the left tab, so
 * applying has to find its way back to the source. Typing changes the rule, which updates the
 * count, the chips and the button; the button or Return then applies it and calls the dismiss
 * handler set on the window. A rule left pending in the state before open() becomes the new page's
 * starting rule.
 */
#include "ui/selection/AdvancedSelectPage.h"

#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "ui/PaneFixture.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/selection/AdvancedSelectModel.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {
namespace {

// The advanced selection's page of a tool whose source is a real tab.
class AdvancedSelectPageTest : public PaneWidgetTest {
protected:
    AdvancedSelectPageTest()
    {
        // Padding to four digits gives IMG_0001.jpg to IMG_0009.jpg. With notes.txt and the folder
        // Trip that makes 11 listed items.
        for (int i = 1; i <= 9; ++i)
            temp.file(QStringLiteral("Pics/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        temp.file("Pics/notes.txt");
        temp.file("Pics/.notes.txt");
        temp.folder("Pics/Trip");
        temp.folder("Empty");
        // Dismissal is only counted, so the page stays alive and can be examined after it was
        // applied.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
    }

    AdvancedSelectPage& open(const QString& folder = "Pics", const QStringList& selected = {})
    {
        TabModel& tab = list(PaneSide::left, folder, selected);
        source = &tab;
        list(PaneSide::right, "Empty");
        state().setActiveSide(PaneSide::right);
        // Replacing the pointer destroys the ToolTab of an earlier open(), so tests that open
        // twice delete the old page first.
        tool = std::make_unique<ToolTab>(ToolTab::Kind::advancedSelect, QList<QUrl>{}, &tab, PaneSide::left);
        page = new AdvancedSelectPage(state(), *tool, &window);
        window.layout()->addWidget(page);
        showWindow(800, 1000);
        return *page;
    }

    static void retype(DeckField& field, const QString& text)
    {
        // With everything selected, the first typed key replaces the old text instead of adding to
        // it. Typing an empty string would send no keys at all, which is why that case clears the
        // editor.
        field.editor().selectAll();
        if (text.isEmpty())
            field.editor().clear();
        else
            QTest::keyClicks(&field.editor(), text);
    }

    QStringList selectedNames() const
    {
        QStringList out;
        for (const QUrl& u : source->selection())
            out.append(u.fileName());
        out.sort();
        return out;
    }

    std::unique_ptr<ToolTab> tool;
    // A child of the window. A test that deletes it must call open() again before using this
    // pointer, which is set anew there.
    AdvancedSelectPage* page = nullptr;
    TabModel* source = nullptr;
    int dismissed = 0;
};

TEST_F(AdvancedSelectPageTest, TheMatchesCardCountsAndShowsEightChips)
{
    AdvancedSelectPage& view = open();
    EXPECT_EQ(view.tabBadge().text(), "Pics");
    EXPECT_EQ(view.tabNote().text(), "In Pics");
    EXPECT_EQ(view.matches().unit(), "of 11 items") << "the hidden file is not listed";
    // The rule is still a plain contains test, so the brackets in "IMG_000[1-8]" are ordinary
    // characters and match nothing. Nine matches fill eight chips and leave one for the label.
    const struct {
        QString text;
        int matches;
        int chips;
        std::optional<QString> more;
    } table[] = {
        {"IMG_", 9, 8, "+1 more"},
        {"IMG_000", 9, 8, "+1 more"},
        {"0000", 0, 0, std::nullopt},
        {"IMG_000[1-8]", 0, 0, std::nullopt},
        {"notes", 1, 1, std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text.toStdString());
        retype(view.textField(), row.text);
        EXPECT_EQ(view.matches().value(), QString::number(row.matches));
        EXPECT_EQ(view.deck().head().count, row.matches);
        int shown = 0;
        // Asks whether the chip is hidden within the page, so that chips left over from a longer
        // match list do not count.
        for (const ThemeText* chip : view.chips())
            shown += chip->isVisibleTo(&view) ? 1 : 0;
        EXPECT_EQ(shown, row.chips);
        EXPECT_EQ(view.moreLabel().isVisibleTo(&view), row.more.has_value());
        // The label has to be emptied as well as hidden when there is no remainder.
        EXPECT_EQ(view.moreLabel().text(), row.more.value_or(QString()));
        EXPECT_EQ(view.mainButton().text(), QStringLiteral("Select %1").arg(row.matches));
        EXPECT_EQ(view.mainButton().actionEnabled(), row.matches > 0);
    }
    retype(view.textField(), "IMG_0001");
    // After the one match of the "notes" row, the first chip must carry the new name and not the
    // earlier one.
    EXPECT_EQ(view.chips().first()->text(), "IMG_0001.jpg");
}

TEST_F(AdvancedSelectPageTest, TheMainButtonSelectsInTheListingAsItIsNowAndActivatesTheSourcePane)
{
    // notes.txt starts out selected and must be gone at the end, because the select action
    // replaces the selection.
    AdvancedSelectPage& view = open("Pics", {"notes.txt"});
    retype(view.textField(), "IMG_0001");
    // Fixes the count at one before the second file appears, so the later "2" can only come from
    // the new listing.
    ASSERT_EQ(view.model().matchCount(), 1);
    // Listed after the page was made: the rule takes it too.
    temp.file("Pics/IMG_0001 copy.jpg");
    source->reload();
    // Lets the reloaded listing arrive before the page is read.
    settle();
    EXPECT_EQ(view.matches().value(), "2");
    EXPECT_EQ(view.mainButton().text(), "Select 2");
    view.mainButton().click();
    // The copy sorts first because a space has a lower character code than a dot.
    EXPECT_EQ(selectedNames(), (QStringList{"IMG_0001 copy.jpg", "IMG_0001.jpg"}));
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AdvancedSelectPageTest, ReturnInTheTextFieldApplies)
{
    AdvancedSelectPage& view = open("Pics");
    retype(view.textField(), "notes");
    QTest::keyClick(&view.textField().editor(), Qt::Key_Return);
    EXPECT_EQ(selectedNames(), QStringList{"notes.txt"});
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AdvancedSelectPageTest, InvertRunsWithoutMatchesButNotOnAnEmptyTab)
{
    AdvancedSelectPage& view = open("Pics", {"notes.txt"});
    retype(view.textField(), "nothing like this");
    // Cell 3 is the invert action; the click goes to the middle of the cell, as the switch is one
    // widget with several cells.
    QTest::mouseClick(&view.thenSwitch(), Qt::LeftButton, {}, view.thenSwitch().cellRect(3).center().toPoint());
    EXPECT_EQ(view.model().rule().action, SelectRule::Action::invert);
    EXPECT_EQ(view.mainButton().text(), "Invert selection");
    ASSERT_TRUE(view.mainButton().actionEnabled());
    view.mainButton().click();
    // Of 11 listed items one was selected, so inverting selects the other ten, the folder Trip
    // included.
    EXPECT_EQ(selectedNames().size(), 10);
    EXPECT_FALSE(selectedNames().contains("notes.txt"));

    delete page;
    AdvancedSelectPage& empty = open("Empty");
    // Invert needs no matches but does need a listed item, and this tab has none.
    QTest::mouseClick(&empty.thenSwitch(), Qt::LeftButton, {}, empty.thenSwitch().cellRect(3).center().toPoint());
    EXPECT_EQ(empty.matches().unit(), "of 0 items");
    EXPECT_FALSE(empty.mainButton().actionEnabled());
}

TEST_F(AdvancedSelectPageTest, ThePlusKeysRuleIsTakenOnceAndShown)
{
    SelectRule plus;
    plus.match = SelectRule::Match::glob;
    plus.text = "*.";
    plus.action = SelectRule::Action::add;
    // Set before open(), since the page takes the pending rule while it is being built and shown.
    state().setPendingSelectRule(plus);
    AdvancedSelectPage& view = open();
    EXPECT_EQ(state().pendingSelectRule(), std::nullopt);
    EXPECT_EQ(view.textField().editor().text(), "*.");
    EXPECT_EQ(view.testMenu().currentTitle(), "Matches (*.txt)");
    EXPECT_EQ(view.fieldMenu().currentTitle(), "Name");
    EXPECT_EQ(view.thenSwitch().selection(), 1);
    EXPECT_EQ(view.textField().placeholder().text(), "*.png");
    // As a glob, "*." asks for names ending in a dot, and no file here has one.
    EXPECT_EQ(view.mainButton().text(), "Add 0 to selection");

    delete page;
    AdvancedSelectPage& again = open();
    // Nothing is pending the second time, so the page starts from a default rule and not from the
    // one shown before.
    EXPECT_EQ(again.model().rule(), SelectRule{});
    EXPECT_EQ(again.textField().placeholder().text(), "Text in the name");
    EXPECT_EQ(again.thenSwitch().selection(), 0);
}

TEST_F(AdvancedSelectPageTest, ThePromptAndTheFontFollowTheTest)
{
    const struct {
        SelectRule::Field field;
        SelectRule::Match match;
        QString prompt;
        bool fixed;
    } table[] = {
        {SelectRule::Field::ext, SelectRule::Match::contains, "Text in the extension", false},
        {SelectRule::Field::kind, SelectRule::Match::prefix, "Text in the kind", false},
        {SelectRule::Field::name, SelectRule::Match::glob, "*.png", true},
        {SelectRule::Field::name, SelectRule::Match::regex, "^IMG_\\d+", true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.prompt.toStdString());
        SelectRule rule;
        rule.field = row.field;
        rule.match = row.match;
        // The pending rule serves to bring the new page up with this field and test already
        // chosen.
        state().setPendingSelectRule(rule);
        delete page;
        AdvancedSelectPage& view = open();
        EXPECT_EQ(view.textField().placeholder().text(), row.prompt);
        // Compared with the expected flag both ways: glob and regex must use the system's fixed
        // font, and the plain tests must not.
        EXPECT_EQ(view.textField().editor().font().family() == QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                  row.fixed);
    }
}

TEST_F(AdvancedSelectPageTest, TheItemsSwitchKeepsFoldersOrFiles)
{
    AdvancedSelectPage& view = open();
    // One folder and ten files add up to the 11 items. Cell 0 comes last, so its click has to
    // bring the target back from filesOnly.
    const struct {
        int cell;
        SelectRule::Target target;
        int matches;
    } table[] = {{2, SelectRule::Target::foldersOnly, 1}, {1, SelectRule::Target::filesOnly, 10},
                 {0, SelectRule::Target::all, 11}};
    for (const auto& row : table) {
        QTest::mouseClick(&view.itemsSwitch(), Qt::LeftButton, {}, view.itemsSwitch().cellRect(row.cell).center().toPoint());
        EXPECT_EQ(view.model().rule().target, row.target);
        EXPECT_EQ(view.matches().value(), QString::number(row.matches));
    }
    // "1,5" is not read as a number. Taken as a limit of 1 or 15 it could go unnoticed with such
    // small files, but it must not empty the matches.
    retype(view.maxField(), "1,5");
    EXPECT_EQ(view.matches().value(), "11") << "a decimal comma is no limit";
}

} // namespace
} // namespace tarnwick::test
