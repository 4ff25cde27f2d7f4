/*
 * Exercises the batch rename page from its fields to the disk: open() builds a tool over files in
 * a temporary folder and shows its page, the tests type and click, and they read labels, the rule
 * in the model and finally the folder's contents. Renames go through a journal that belongs to the
 * fixture. The rule and the choice about files inside folders are kept in the shared Defaults,
 * which the destructor clears so that no test starts with another's settings. Tests that open a
 * second page delete the first before they do so.
 */
#include "ui/rename/BatchRenamePage.h"

#include "core/journal/OperationJournal.h"
#include "core/panes/ToolTab.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/ReducedMotionDesktop.h"
#include "ui/PaneFixture.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/rename/BatchRenameSheetModel.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {
namespace {

// The batch rename page of a tool over a real tab and real files, driven by
// typing and clicks; renames go through the state's journal.
class BatchRenamePageTest : public PaneWidgetTest {
protected:
    // Lays out the files before any page exists. Trip holds two visible files and a hidden one,
    // Photos and Misc one each; the counts in the tests depend on this.
    BatchRenamePageTest()
    {
        temp.file("Work/Trip/holiday.jpg");
        temp.file("Work/Trip/beach.jpg");
        temp.file("Work/Trip/.hidden");
        temp.file("Work/Photos/IMG_0001.jpg");
        temp.file("Work/Misc/readme.txt");
        temp.file("Work/notes.txt", "notes");
        temp.file("Work/plan.txt", "plan");
        temp.file("Work/IMG.JPG");
        // Pads the number to two digits with zeros, giving f01.txt to f10.txt.
        for (int i = 1; i <= 10; ++i)
            temp.file(QStringLiteral("Ten/f%1.txt").arg(i, 2, 10, QLatin1Char('0')));
        // The journal lies in a folder of its own, so its file never turns up among the names that
        // the tests compare.
        state().setJournal(journal);
        // Stands in for the tab that would close: a request to dismiss just raises the counter.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
    }
    // Both keys outlive the page. Left in place, a stored prefix or switch would change the names
    // that the next test expects.
    ~BatchRenamePageTest() override
    {
        Defaults::standard().remove(RenameRule::kRuleKey);
        Defaults::standard().remove(RenameRule::kInsideFoldersKey);
    }

    // The page of a tool whose sources are `names` in `folder`.
    BatchRenamePage& open(const QStringList& names, const QString& folder = "Work")
    {
        // The sources are built from the names as given and in that order, and the first of them
        // is the one that the page features while the rule changes nothing.
        TabModel& tab = list(PaneSide::left, folder);
        QList<QUrl> sources;
        for (const QString& name : names)
            sources.append(url(folder + "/" + name));
        // Replaces the tool of an earlier open(), on which the earlier page was built. That page
        // must be deleted first.
        tool = std::make_unique<ToolTab>(ToolTab::Kind::batchRename, sources, &tab, PaneSide::left);
        // The window becomes the page's parent, so the pointer kept here doesn't own it. After a
        // test deletes the page, the pointer is stale until the next line of this kind sets it
        // again.
        page = new BatchRenamePage(state(), *tool, &window);
        window.layout()->addWidget(page);
        showWindow(800, 1000);
        return *page;
    }

    QStringList names(const QString& folder) const
    {
        // Sorted by name and without hidden files, as the filter doesn't ask for them; Trip's
        // .hidden would not be listed.
        return QDir(temp / folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Sends real key presses, which add to the text at the cursor. Where a field already has a
    // text, the callers select it all first so that typing replaces it.
    static void type(DeckField& field, const QString& text) { QTest::keyClicks(&field.editor(), text); }

    TempFolder journalFolder;
    // Declared after journalFolder because it is built from its path, and members are constructed
    // in the order of their declaration.
    OperationJournal journal{journalFolder / "journal.json"};
    std::unique_ptr<ToolTab> tool;
    BatchRenamePage* page = nullptr;
    int dismissed = 0;
};

TEST_F(BatchRenamePageTest, WithoutItemsTheCardSaysSoAndNothingCanRun)
{
    BatchRenamePage& view = open({});
    EXPECT_TRUE(view.nothingLabel().isVisibleTo(&view));
    EXPECT_EQ(view.nothingLabel().text(), "Nothing to rename here");
    EXPECT_FALSE(view.featured().isVisibleTo(&view));
    EXPECT_TRUE(view.hint().isVisibleTo(&view));
    EXPECT_EQ(view.badge().text(), "0 will change");
    EXPECT_FALSE(view.showAllButton().isVisibleTo(&view));
    // The button still names a count when there is nothing to do, so whether it can act has to be
    // asked separately.
    EXPECT_EQ(view.renameButton().text(), "Rename 0 files");
    EXPECT_FALSE(view.renameButton().actionEnabled());
    EXPECT_FALSE(view.insideRow().isVisibleTo(&view));
    // With no items there is no folder to name, so the note uses general words; the next test sees
    // the real name, Work, in the same place.
    EXPECT_EQ(view.folderNameRow().note()->text(),
              QString::fromUtf8("Start with \u201Cthe folder\u201D instead of the current base name."));
}

TEST_F(BatchRenamePageTest, AnUnchangedRuleFeaturesTheFirstItemAndAPrefixRenamesFromTheMainButton)
{
    BatchRenamePage& view = open({"notes.txt", "plan.txt"});
    EXPECT_TRUE(view.featured().isVisibleTo(&view));
    // The old and new names agree, as the default rule changes nothing.
    EXPECT_EQ(view.featuredOld().text(), "notes.txt");
    EXPECT_EQ(view.featuredNew().text(), "notes.txt");
    EXPECT_TRUE(view.hint().isVisibleTo(&view));
    EXPECT_EQ(view.renameButton().text(), "Rename 2 files") << "the number of items while none changes";
    EXPECT_FALSE(view.renameButton().actionEnabled());
    EXPECT_FALSE(view.resetButton().isEnabled());
    EXPECT_EQ(view.folderNameRow().note()->text(),
              QString::fromUtf8("Start with \u201CWork\u201D instead of the current base name."));

    type(view.prefixField(), "2026 ");
    EXPECT_EQ(view.featuredNew().text(), "2026 notes.txt");
    EXPECT_EQ(view.badge().text(), "2 will change");
    EXPECT_FALSE(view.hint().isVisibleTo(&view));
    // The same text as before the prefix, but now it counts changes and not items, and the button
    // can act.
    EXPECT_EQ(view.renameButton().text(), "Rename 2 files");
    ASSERT_TRUE(view.renameButton().actionEnabled());
    EXPECT_TRUE(view.resetButton().isEnabled());

    // Taken on the disk after the preview showed it: the click plans again
    // and never writes over the newcomer.
    temp.file("Work/2026 notes.txt", "newcomer");
    // The preview promised "2026 notes.txt", which now exists. The old file must still be renamed,
    // under some other name, while the newcomer keeps its contents.
    view.renameButton().click();
    EXPECT_EQ(dismissed, 1) << "the tab closes once renamed";
    QFile newcomer(temp / "Work/2026 notes.txt");
    ASSERT_TRUE(newcomer.open(QIODevice::ReadOnly));
    EXPECT_EQ(newcomer.readAll(), "newcomer");
    EXPECT_TRUE(names("Work").contains("2026 plan.txt"));
    EXPECT_FALSE(names("Work").contains("notes.txt"));
    // Running the rename also stores the rule, for the next page to start with.
    EXPECT_EQ(RenameRule::load(Defaults::standard()).prefix, "2026 ");

    // The notice's Undo takes the renames back once; offered again it has
    // nothing left to take back.
    ASSERT_TRUE(state().notice() && state().notice()->action);
    EXPECT_TRUE(state().notice()->title.startsWith("Renamed "));
    // A copy is kept because the undo is run twice, and the notice it came from may have changed
    // by the second time.
    const std::function<void()> undo = state().notice()->action->run;
    undo();
    EXPECT_TRUE(names("Work").contains("notes.txt"));
    EXPECT_TRUE(names("Work").contains("plan.txt"));
    // A file with the name that the first undo gave up. If the second undo did its work again, it
    // would move this one over plan.txt.
    temp.file("Work/2026 plan.txt", "made after the undo");
    undo();
    EXPECT_TRUE(names("Work").contains("plan.txt"));
    QFile later(temp / "Work/2026 plan.txt");
    ASSERT_TRUE(later.open(QIODevice::ReadOnly));
    EXPECT_EQ(later.readAll(), "made after the undo");
}

TEST_F(BatchRenamePageTest, ShowAllOpensTheListAtItsHeight)
{
    const struct {
        QStringList sources;
        QString folder;
        bool offered;
        // Two items need 64, but ten need 260 and not five times as much, 320. A long list is held
        // to a limit.
        int height;
    } table[] = {
        {{"notes.txt"}, "Work", false, 0},
        {{"notes.txt", "plan.txt"}, "Work", true, 64},
        {{"f01.txt", "f02.txt", "f03.txt", "f04.txt", "f05.txt", "f06.txt", "f07.txt", "f08.txt", "f09.txt", "f10.txt"},
         "Ten", true, 260},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.sources.size());
        // Has no effect in the first round, when the page is null. Later it takes the old page out
        // of the window before open() replaces the tool beneath it.
        delete page;
        BatchRenamePage& view = open(row.sources, row.folder);
        EXPECT_EQ(view.showAllButton().isVisibleTo(&view), row.offered);
        // A single item is already featured in full, so there is no list to open and nothing more
        // to check.
        if (!row.offered)
            continue;
        EXPECT_EQ(view.showAllButton().text(), QStringLiteral("Show all %1").arg(row.sources.size()));
        EXPECT_FALSE(view.listBox().isVisibleTo(&view));
        QTest::mouseClick(&view.showAllButton(), Qt::LeftButton);
        EXPECT_TRUE(view.showAll());
        EXPECT_EQ(view.showAllButton().text(), "Hide the list");
        // The list opens by degrees, so its height is measured only once the reveal has reached 1.
        EXPECT_TRUE(test::spinUntil([&] { return view.listReveal() == 1.0; }));
        EXPECT_EQ(view.listBox().height(), row.height);
        // The model holds all the items even where the box is too low to show them at once.
        EXPECT_EQ(view.list().model()->rowCount(), row.sources.size());
        QTest::mouseClick(&view.showAllButton(), Qt::LeftButton);
        // Waits for the closing to finish, as the box stays visible while it shrinks.
        EXPECT_TRUE(test::spinUntil([&] { return !view.listBox().isVisibleTo(&view); }));
    }
}

TEST_F(BatchRenamePageTest, FoldersAloneStartInsideThemAndReadFolderSlashName)
{
    BatchRenamePage& view = open({"Photos"});
    // Nothing is stored under the key here, so this checks the default and not an earlier choice.
    EXPECT_TRUE(view.model().insideFolders()) << "never stored: on";
    EXPECT_EQ(view.insideRow().title().text(), "Rename the files inside the folder");
    EXPECT_EQ(view.insideRow().note()->text(),
              QString::fromUtf8("Files only \u2014 subfolders and hidden files are left alone."));
    // The folder itself is not a row: with the switch on, its one file takes its place.
    ASSERT_EQ(view.model().previewRows().size(), 1);
    EXPECT_EQ(view.featuredOld().text(), "Photos / IMG_0001.jpg");
    EXPECT_EQ(view.renameButton().text(), "Rename 1 file");

    delete page;
    BatchRenamePage& three = open({"Misc", "Photos", "Trip"});
    EXPECT_EQ(three.insideRow().title().text(), "Rename the files inside the 3 folders");
    type(three.prefixField(), "x");
    // One file in Misc, one in Photos and two in Trip make 4; Trip's .hidden would have made it 5.
    EXPECT_EQ(three.renameButton().text(), "Rename 4 files") << "the files inside, hidden ones left alone";
    QTest::mouseClick(&three.insideRow().toggle(), Qt::LeftButton);
    EXPECT_FALSE(three.model().insideFolders());
    EXPECT_EQ(three.insideRow().note()->text(),
              QString::fromUtf8("Off \u2014 the selected folders themselves get the new names."));
    // With the switch off the three folders are the items, and the button's wording goes from
    // files to items.
    EXPECT_EQ(three.renameButton().text(), "Rename 3 items");
    three.renameButton().click();
    // The whole listing is compared, to show that the folders were renamed and the files beside
    // them left alone.
    EXPECT_EQ(names("Work"), (QStringList{"IMG.JPG", "notes.txt", "plan.txt", "xMisc", "xPhotos", "xTrip"}));
    EXPECT_EQ(Defaults::standard().boolean(RenameRule::kInsideFoldersKey), false) << "stored for folders alone";
}

TEST_F(BatchRenamePageTest, MixedItemsOfferTheSwitchOffAndLeaveTheStoredChoice)
{
    // Stored as on, the opposite of how a mixed selection starts, so the last check can tell an
    // untouched value from one written over with off.
    Defaults::standard().set(RenameRule::kInsideFoldersKey, true);
    BatchRenamePage& view = open({"Photos", "Trip", "notes.txt"});
    EXPECT_TRUE(view.insideRow().isVisibleTo(&view));
    EXPECT_FALSE(view.model().insideFolders());
    type(view.suffixField(), "_v2");
    // Two folders and one file: the folders count as items themselves because the switch starts
    // off.
    EXPECT_EQ(view.renameButton().text(), "Rename 3 items");
    view.renameButton().click();
    EXPECT_TRUE(names("Work").contains("notes_v2.txt"));
    EXPECT_EQ(Defaults::standard().boolean(RenameRule::kInsideFoldersKey), true);
}

TEST_F(BatchRenamePageTest, TheFolderNameSwitchNumbersOpensNumberingAndKeepsASeparator)
{
    // A folder alone, so the names previewed are those of the files inside it, and the folder name
    // they take is Trip.
    BatchRenamePage& view = open({"Trip"});
    ASSERT_FALSE(view.numberingSection().isOpen());
    QTest::mouseClick(&view.folderNameRow().toggle(), Qt::LeftButton);
    EXPECT_TRUE(view.model().rule().baseFromFolder);
    // Files of one folder would all get the same name without a number, so the switch turns
    // numbering on as well and sees to a separator.
    EXPECT_TRUE(view.model().rule().numbering);
    EXPECT_EQ(view.model().rule().separator, " ");
    EXPECT_TRUE(view.numberingSection().isOpen());
    EXPECT_EQ(view.folderNameRow().note()->text(),
              "Each file takes the name of its folder; numbers restart in every folder.");
    EXPECT_EQ(view.featuredNew().text(), "Trip 01.jpg");
    EXPECT_EQ(view.numberRow().note()->text(), "e.g. Trip 01");
    QTest::mouseClick(&view.folderNameRow().toggle(), Qt::LeftButton);
    // Turning the switch off takes back the folder name alone; the numbering and the separator it
    // brought stay.
    EXPECT_FALSE(view.model().rule().baseFromFolder);
    EXPECT_TRUE(view.model().rule().numbering);
    EXPECT_EQ(view.model().rule().separator, " ");

    // The field holds the space set by the switch. Selecting it makes the underscore replace it
    // and not follow it.
    view.separatorField().editor().selectAll();
    type(view.separatorField(), "_");
    QTest::mouseClick(&view.folderNameRow().toggle(), Qt::LeftButton);
    // A separator that is already there is kept, so the space is not put back.
    EXPECT_EQ(view.model().rule().separator, "_");
    EXPECT_EQ(view.featuredNew().text(), "Trip_01.jpg");
}

TEST_F(BatchRenamePageTest, RegexChangesThePromptAndTheSteppersStopAtTheirEnds)
{
    BatchRenamePage& view = open({"notes.txt"});
    type(view.findField(), "no");
    EXPECT_EQ(view.findField().placeholder().text(), "Text in the name");
    QTest::mouseClick(&view.regexBox(), Qt::LeftButton);
    EXPECT_TRUE(view.model().rule().useRegex);
    EXPECT_EQ(view.findField().placeholder().text(), "Pattern");
    // The switch to a pattern changes the prompt, but what was typed must survive it.
    EXPECT_EQ(view.findField().editor().text(), "no");

    QTest::mouseClick(&view.numberingSection().header(), Qt::LeftButton);
    // The section opens with an animation. The rows are clicked once it has come to rest.
    ASSERT_TRUE(test::spinUntil([&] { return !view.numberingSection().moving(); }));
    EXPECT_FALSE(view.steppers().isVisibleTo(&view)) << "no steppers without numbering";
    QTest::mouseClick(&view.numberRow().toggle(), Qt::LeftButton);
    EXPECT_TRUE(view.steppers().isVisibleTo(&view));
    // Each stepper is pushed past both ends and must stop at them: −5 becomes 0 and 20000 becomes
    // 10000 for the start, 0 becomes 1 and 9 becomes 6 for the digits.
    const struct {
        QSpinBox* stepper;
        int below;
        int above;
        int low;
        int high;
    } table[] = {{&view.startStepper(), -5, 20000, 0, 10000}, {&view.digitsStepper(), 0, 9, 1, 6}};
    for (const auto& row : table) {
        row.stepper->setValue(row.below);
        EXPECT_EQ(row.stepper->value(), row.low);
        row.stepper->setValue(row.above);
        EXPECT_EQ(row.stepper->value(), row.high);
    }
    // The last values set were the upper ones, so the rule must hold the limits and not the 20000
    // and 9 that were asked for.
    EXPECT_EQ(view.model().rule().startNumber, 10000);
    EXPECT_EQ(view.model().rule().padding, 6);
    // One and two are tried because the word after the number changes between them.
    view.digitsStepper().setValue(1);
    EXPECT_EQ(view.digitsStepper().text(), "1 digit");
    view.digitsStepper().setValue(2);
    EXPECT_EQ(view.digitsStepper().text(), "2 digits");
    EXPECT_EQ(view.startStepper().text(), "Start at 10000");
}

TEST_F(BatchRenamePageTest, AStoredCapitalizedRuleOpensItsSectionOnTheFourthPill)
{
    RenameRule stored;
    stored.caseMode = RenameRule::CaseMode::capitalized;
    stored.keepRange = true;
    // Saved before the page is opened, since the page takes up the stored rule as it is built.
    stored.save(Defaults::standard());
    BatchRenamePage& view = open({"notes.txt"});
    // The sections whose settings differ from the default come up open, so a stored rule can't
    // work unseen. Numbering was left alone and stays closed.
    EXPECT_TRUE(view.caseSection().isOpen());
    EXPECT_TRUE(view.rangeSection().isOpen());
    EXPECT_FALSE(view.numberingSection().isOpen());
    // Counted from 0, so 3 is the fourth pill.
    EXPECT_EQ(view.casePills().selection(), 3);
    EXPECT_EQ(view.casePills().titles()[3], "Capitalized");
    EXPECT_TRUE(view.rangeFields().isVisibleTo(&view));
    // The rule keeps a range, but its default limits cover the whole name, so notes stays notes.
    // The extension is not part of it.
    EXPECT_EQ(view.keepRow().note()->text(), QString::fromUtf8("notes \u2192 notes"));
}

TEST_F(BatchRenamePageTest, RuleFieldsReachTheNames)
{
    const struct {
        const char* what;
        std::function<void(BatchRenamePage&)> edit;
        QString name;
        bool changed;
    } table[] = {
        {"a lone dot drops the extension",
         [](BatchRenamePage& view) { type(view.extensionField(), "."); }, "notes", true},
        {"a typographic minus keeps the last two characters",
         [](BatchRenamePage& view) {
             QTest::mouseClick(&view.keepRow().toggle(), Qt::LeftButton);
             // The field starts with "1", which has to go, or the text would be added to it.
             view.rangeFromField().editor().selectAll();
             // Typed as a text, since no key of the keyboard table writes it.
             view.rangeFromField().editor().insert(QString::fromUtf8("\u22122"));
         },
         "es.txt", true},
        {"lowercase on a name in capitals",
         [](BatchRenamePage& view) {
             // The pills lie inside a closed section, so it is opened and allowed to settle before
             // the click is aimed at a pill.
             QTest::mouseClick(&view.caseSection().header(), Qt::LeftButton);
             ASSERT_TRUE(test::spinUntil([&] { return !view.caseSection().moving(); }));
             // The pills are one widget, so a choice is made by the place of the click: the middle
             // of cell 1, the second pill.
             QTest::mouseClick(&view.casePills(), Qt::LeftButton, {}, view.casePills().cellRect(1).center().toPoint());
         },
         "img.JPG", true},
    };
    // The order matters at the end: the button clicked after the loop belongs to the last row's
    // page, so the row in lowercase must stay last.
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        delete page;
        // The row's label chooses the source file: one that starts with "lowercase" gets IMG.JPG,
        // any other notes.txt. Rewording a label can thus change what is tested.
        const bool capitals = QString::fromUtf8(row.what).startsWith("lowercase");
        BatchRenamePage& view = open({capitals ? "IMG.JPG" : "notes.txt"});
        row.edit(view);
        EXPECT_EQ(view.featuredNew().text(), row.name);
        // There is one source, so a count of 1 means that its name changes.
        EXPECT_EQ(view.model().changeCount() == 1, row.changed);
    }
    // Only the letter case differs, and the rename still happens.
    page->renameButton().click();
    // The extension keeps its capitals, as the case applies to the name before it. The old
    // spelling must be gone too, or the file would have been copied and not renamed.
    EXPECT_TRUE(names("Work").contains("img.JPG")) << names("Work").join(", ").toStdString();
    EXPECT_FALSE(names("Work").contains("IMG.JPG"));
}

TEST_F(BatchRenamePageTest, ResetRestoresTheDefaultRuleAndLeavesTheSectionsOpen)
{
    BatchRenamePage& view = open({"notes.txt"});
    QTest::mouseClick(&view.rangeSection().header(), Qt::LeftButton);
    // Opened by hand, so that its being open after the reset can't come from the rule.
    ASSERT_TRUE(view.rangeSection().isOpen());
    QTest::mouseClick(&view.keepRow().toggle(), Qt::LeftButton);
    EXPECT_TRUE(view.resetButton().isEnabled());
    view.resetButton().click();
    EXPECT_TRUE(view.model().isDefaultRule());
    // Resetting makes the rule the default one again, and there is then nothing left to reset.
    EXPECT_FALSE(view.resetButton().isEnabled()) << "disabled right after it ran";
    EXPECT_TRUE(view.rangeSection().isOpen());
    EXPECT_EQ(view.keepRow().note()->text(), "Cut the name down to the characters you need");

    // From character's default is "1": emptying it is a change.
    view.rangeFromField().editor().clear();
    // An empty text is kept as it is and not read as the default, so the reset button comes alive
    // again.
    EXPECT_EQ(view.model().rule().rangeFrom, "");
    EXPECT_TRUE(view.resetButton().isEnabled());
    view.resetButton().click();
    // The reset must reach the field as well as the rule, or the page would show an empty text for
    // a limit of 1.
    EXPECT_EQ(view.rangeFromField().editor().text(), "1");
}

TEST_F(BatchRenamePageTest, WithLessMotionTheListOpensAndClosesAtOnce)
{
    // Set up before the page is opened, so that the page finds the setting in place from the
    // start, and kept until the test ends.
    ReducedMotionDesktop desktop;
    // An empty answer means that it started; otherwise the text says why it could not, and the
    // test is skipped with that reason.
    if (const std::string why = desktop.start(); !why.empty())
        GTEST_SKIP() << why;
    BatchRenamePage& view = open({"notes.txt", "plan.txt"});
    QTest::mouseClick(&view.showAllButton(), Qt::LeftButton);
    // Read straight after the click, with no waiting as in the test of the animated list: any
    // animation would show here as a value below 1.
    EXPECT_EQ(view.listReveal(), 1.0);
    EXPECT_EQ(view.listBox().height(), 64);
    QTest::mouseClick(&view.showAllButton(), Qt::LeftButton);
    EXPECT_EQ(view.listReveal(), 0.0);
    EXPECT_FALSE(view.listBox().isVisibleTo(&view));
}

} // namespace
} // namespace tarnwick::test
