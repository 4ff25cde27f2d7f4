/*
 * Drives the batch rename's model without any widget. A test picks items in the left pane's tab,
 * builds a model over the shared state and the defaults store, calls prepare(), sets a rule and
 * reads back texts, counts and preview rows. Tests that go on to apply() then look at the real
 * folder, the stored rule and flag, and the undo. The flag for working inside folders is read from
 * the store, so a test sets or removes it before it builds the model. The journal lies in a temp
 * folder of its own and so never turns up in the listing of Work.
 */
#include "ui/rename/BatchRenameSheetModel.h"

#include "core/journal/OperationJournal.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "state/FolderStateFixture.h"
#include "state/rename/RenameCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

// The batch rename's model over a real tab: folders Trip and Photos with
// files, loose files and a package, renamed through the state's journal.
class BatchRenameSheetModelTest : public FolderStateTest {
protected:
    // The counts in the tests rest on this tree. Work lists five entries. Trip gives two files,
    // since .hidden and sub are passed over, and Photos gives one, so working inside both folders
    // finds three.
    BatchRenameSheetModelTest()
    {
        temp.file("Work/Trip/holiday.jpg");
        temp.file("Work/Trip/beach.jpg");
        temp.file("Work/Trip/.hidden");
        temp.folder("Work/Trip/sub");
        temp.file("Work/Photos/IMG_0001.jpg");
        temp.file("Work/notes.txt");
        temp.file("Work/plan.txt");
        temp.folder("Work/Tool.app/Contents");
        state().setJournal(journal);
    }

    // Shows Work in the left pane's active tab with the named entries selected; an empty list
    // leaves nothing selected. A test calls it again to list the folder afresh or to change the
    // selection between two models.
    TabModel& work(const QStringList& selected = {})
    {
        TabModel& tab = *state().pane(PaneSide::left).activeTab();
        show(tab, "Work", selected);
        return tab;
    }

    // Reads the folder from the disk, not from the tab. QDir leaves out a link whose target is
    // missing unless System is asked for, and the dangling link test counts on seeing one.
    QStringList names(const QString& folder) const
    {
        return QDir(temp / folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                                            QDir::Name);
    }

    // All but the prefix stays at its default, so the rule changes every name it is put on, and
    // the stored rule can be compared with it as a whole.
    static RenameRule prefixed(const QString& prefix)
    {
        RenameRule rule;
        rule.prefix = prefix;
        return rule;
    }

    // Declared before the journal, whose path is made from it: members are built in this order and
    // destroyed in reverse.
    TempFolder journalFolder;
    OperationJournal journal{journalFolder / "journal.json"};
};

TEST_F(BatchRenameSheetModelTest, WithoutASelectionItWorksOnEveryListedItem)
{
    work();
    // The flag is stored as on to show that it has no say here: nothing is selected, so there are
    // no folders alone to look inside.
    defaults.set(RenameRule::kInsideFoldersKey, true);
    BatchRenameSheetModel model(state(), nullptr, defaults);
    model.prepare();
    EXPECT_FALSE(model.offersInsideFolders());
    EXPECT_FALSE(model.insideFolders());
    EXPECT_EQ(model.items().size(), 5);  // Photos, Tool.app, Trip, notes.txt, plan.txt
    EXPECT_EQ(model.summaryText(), QString::fromUtf8("5 items  \u00B7  0 will change"));
    EXPECT_TRUE(model.isDefaultRule());
    EXPECT_EQ(model.changeCount(), 0);
    EXPECT_EQ(model.renameTitle(), "Rename");
    // With no change to count, the title gives the number of items, and it says items because
    // folders are among them.
    EXPECT_EQ(model.mainTitle(), "Rename 5 items");
    // No row changes under the default rule, so the featured row falls back to the first row of
    // the preview.
    ASSERT_TRUE(model.featuredRow());
    EXPECT_EQ(model.featuredRow()->name, model.previewRows().first().old);
}

TEST_F(BatchRenameSheetModelTest, FoldersAloneStartInsideThemUnlessStoredOff)
{
    // The first round has nothing stored, the second a stored false. An absent flag and a false
    // one must differ: only the absent one lets folders alone start with their files.
    for (const std::optional<bool> stored : {std::optional<bool>(), std::optional<bool>(false)}) {
        if (stored)
            defaults.set(RenameRule::kInsideFoldersKey, *stored);
        else
            defaults.remove(RenameRule::kInsideFoldersKey);
        work({"Trip", "Photos"});
        // Built anew in each round, after the store was changed, so that no flag set in the model
        // carries over.
        BatchRenameSheetModel model(state(), nullptr, defaults);
        model.prepare();
        ASSERT_TRUE(model.offersInsideFolders());
        EXPECT_EQ(model.insideFolders(), !stored.has_value());
        if (!stored) {
            // Hidden files and subfolders are left alone.
            EXPECT_EQ(model.folderContents().size(), 3);
            EXPECT_EQ(model.summaryText(), QString::fromUtf8("3 files in 2 folders  \u00B7  0 will change"));
            // Photos comes before Trip although Trip was named first in the selection, and the
            // row's old name carries its folder in front.
            EXPECT_EQ(model.previewRows().first().old, "Photos / IMG_0001.jpg");
            EXPECT_EQ(model.mainTitle(), "Rename 3 files");
            EXPECT_EQ(model.insideFoldersTitle(), "Files inside the 2 selected folders");
        }
    }
}

TEST_F(BatchRenameSheetModelTest, AMixedSelectionKeepsTheStoredFlagAndAPackageIsAFile)
{
    defaults.set(RenameRule::kInsideFoldersKey, false);
    // One file beside the folder is enough to make this a mixed selection, which no longer counts
    // as folders alone.
    work({"Trip", "notes.txt"});
    BatchRenameSheetModel model(state(), nullptr, defaults);
    model.prepare();
    EXPECT_FALSE(model.offersInsideFolders());
    EXPECT_FALSE(model.insideFolders());
    model.setInsideFolders(true);  // still possible by hand
    // holiday.jpg and beach.jpg of Trip; notes.txt lies in no selected folder and adds nothing.
    EXPECT_EQ(model.folderContents().size(), 2);
    model.setRule(prefixed("x-"));
    model.apply();
    // The model ran with the flag on, yet the stored false is still there: a choice made by hand
    // for a mixed selection is not written back.
    EXPECT_EQ(defaults.boolean(RenameRule::kInsideFoldersKey), std::optional<bool>(false));

    work({"Tool.app"});
    BatchRenameSheetModel package(state(), nullptr, defaults);
    // Tool.app is a folder on the disk but is not reported as one. Both answers are asked for
    // without prepare().
    EXPECT_TRUE(package.selectedFolders().isEmpty());
    EXPECT_FALSE(package.offersInsideFolders());
}

TEST_F(BatchRenameSheetModelTest, ThePreviewFollowsTheRuleAndResetRestoresTheDefault)
{
    work({"notes.txt", "plan.txt"});
    BatchRenameSheetModel model(state(), nullptr, defaults);
    model.prepare();
    RenameRule rule;
    // The text occurs in notes.txt and not in plan.txt, so one of the two selected files changes.
    rule.findText = "notes";
    rule.replaceText = "Notes";
    model.setRule(rule);
    // A change of letter case alone is a change.
    EXPECT_EQ(model.changeCount(), 1);
    EXPECT_EQ(model.featuredRow()->name, "Notes.txt");
    EXPECT_EQ(model.badgeText(), "1 will change");
    EXPECT_EQ(model.renameTitle(), "Rename 1");
    // Once something changes the title counts the changes, here 1, and no longer the 2 items.
    EXPECT_EQ(model.mainTitle(), "Rename 1 file");
    model.setRule(prefixed("2026 "));
    EXPECT_EQ(model.changeCount(), 2);
    EXPECT_FALSE(model.isDefaultRule());
    model.resetRule();
    EXPECT_TRUE(model.isDefaultRule());
    EXPECT_EQ(model.changeCount(), 0);
}

TEST_F(BatchRenameSheetModelTest, ApplyRenamesOnTheDiskStoresTheRuleAndCanBeUndone)
{
    work({"notes.txt", "plan.txt"});
    BatchRenameSheetModel model(state(), nullptr, defaults);
    int dismissed = 0;
    model.setDismiss([&] { ++dismissed; });
    model.prepare();
    model.setRule(prefixed("old "));
    // Asserted before the disk is touched, so the preview is known to have promised both plain
    // names, old notes.txt and old plan.txt.
    ASSERT_EQ(model.changeCount(), 2);
    // Taken on the disk after the preview: the run plans against the disk
    // again, gives the next free name and leaves the newcomer as it is.
    temp.file("Work/old notes.txt", "newcomer");
    model.apply();
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(names("Work").contains("old plan.txt"));
    EXPECT_TRUE(names("Work").contains("old notes 2.txt")) << names("Work").join(", ").toStdString();
    QFile newcomer(temp / "Work/old notes.txt");
    ASSERT_TRUE(newcomer.open(QIODevice::ReadOnly));
    EXPECT_EQ(newcomer.readAll(), "newcomer");
    EXPECT_EQ(RenameRule::load(defaults), prefixed("old "));
    // The store answers with an optional. It must be empty: a stored false would still hold a
    // value and fail this check.
    EXPECT_FALSE(defaults.boolean(RenameRule::kInsideFoldersKey)) << "stored only for folders alone";
    EXPECT_EQ(state().lastRename().size(), 2);
    state().renaming().undoLastRename();
    EXPECT_TRUE(names("Work").contains("notes.txt"));
    EXPECT_TRUE(names("Work").contains("plan.txt"));
}

TEST_F(BatchRenameSheetModelTest, ADanglingLinkTakesTheName)
{
    // The target does not exist, so a check that follows links would call the name free, and a
    // plain rename would then replace the link.
    ASSERT_EQ(::symlink("nowhere", nativePath(temp / "Work/old plan.txt").constData()), 0);
    work({"plan.txt"});
    BatchRenameSheetModel model(state(), nullptr, defaults);
    model.prepare();
    model.setRule(prefixed("old "));
    model.apply();
    EXPECT_TRUE(QFileInfo(temp / "Work/old plan.txt").isSymLink());
    EXPECT_FALSE(QFile::exists(temp / "Work/plan.txt"));
    // The link itself and the renamed file, which had to take another name holding the same words.
    EXPECT_EQ(names("Work").filter("old plan").size(), 2);
}

TEST_F(BatchRenameSheetModelTest, ANameThatIsNotUtf8IsRenamedByItsBytes)
{
    // The byte e9 on its own is not valid UTF-8, so the file is made with the system call from raw
    // bytes and not from a QString.
    const QByteArray folder = nativePath(temp / "Work");
    const int made = ::open((folder + "/caf\xe9.txt").constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(made, 0);
    ::close(made);
    // Listed again, now that the file is there, so that the tab has an item for it.
    work();
    QList<QUrl> latin;
    for (const FileItem& item : state().pane(PaneSide::left).activeTab()->fileItems()) {
        if (nativePath(item.url).endsWith("caf\xe9.txt"))
            latin.append(item.url);
    }
    ASSERT_EQ(latin.size(), 1);
    // Selected by the URL the listing gave, since the name cannot be written as ordinary text.
    state().pane(PaneSide::left).activeTab()->setSelection({latin.first()});
    BatchRenameSheetModel model(state(), nullptr, defaults);
    model.prepare();
    model.setRule(prefixed("old "));
    ASSERT_EQ(model.changeCount(), 1);
    model.apply();
    // Asked with raw bytes again: the prefix is added and e9 stays as it was, neither replaced nor
    // turned into UTF-8.
    EXPECT_EQ(::access((folder + "/old caf\xe9.txt").constData(), F_OK), 0);
    EXPECT_NE(::access((folder + "/caf\xe9.txt").constData(), F_OK), 0);
}

TEST_F(BatchRenameSheetModelTest, NotesOfTheEditor)
{
    work({"Trip"});
    defaults.set(RenameRule::kInsideFoldersKey, true);
    BatchRenameSheetModel model(state(), nullptr, defaults);
    model.prepare();
    // Taking the base from the folder also turns numbering on, with a space as separator. Trip,
    // the space and the first number in two digits make "Trip 01".
    model.setBaseFromFolder(true);
    EXPECT_TRUE(model.rule().numbering);
    EXPECT_EQ(model.rule().separator, " ");
    EXPECT_EQ(model.numberingExample(), "e.g. Trip 01");
    model.setBaseFromFolder(false);
    EXPECT_TRUE(model.rule().numbering) << "turning it off keeps the numbers";
    RenameRule rule = model.rule();
    rule.separator = "_";
    rule.baseFromFolder = true;
    model.setRule(rule);
    // Turned on where it is on already, it leaves the separator that was chosen.
    model.setBaseFromFolder(true);
    EXPECT_EQ(model.rule().separator, "_");
    rule.startNumber = 7;
    rule.padding = 3;
    model.setRule(rule);
    // Start 7 padded to 3 digits is 007, joined to Trip by the underscore. Without the folder's
    // name, below, the separator goes too.
    EXPECT_EQ(model.numberingExample(), "e.g. Trip_007");
    rule.baseFromFolder = false;
    model.setRule(rule);
    EXPECT_EQ(model.numberingExample(), "e.g. 007");
    EXPECT_EQ(model.insideFoldersTitle(), "Files inside the selected folder");

    struct Case {
        QString from;
        QString to;
        QString note;
    };
    // The first target is beach.jpg in name order.
    const Case cases[] = {
        {"2", "4", QString::fromUtf8("beach \u2192 eac")},
        {"9", "", QString::fromUtf8("beach \u2192 nothing left \u2014 check the numbers")},
        {"", "", QString::fromUtf8("beach \u2192 beach")},
        {QString::fromUtf8("\u22122"), "", QString::fromUtf8("beach \u2192 ch")},
    };
    // Positions count from 1 and include both ends, without the extension: in beach, 2 to 4 is e,
    // a, c. From 9 lies past the five letters and leaves nothing, and two empty fields keep the
    // whole name. The true minus sign counts from the end, so −2 with an open end gives ch.
    for (const Case& c : cases) {
        rule.keepRange = true;
        rule.rangeFrom = c.from;
        rule.rangeTo = c.to;
        model.setRule(rule);
        EXPECT_EQ(model.rangeNote(), c.note);
    }
    model.setInsideFolders(false);
    work({});
    temp.folder("Empty");
    // An empty folder has no first target to show the range on, so the note falls back to a
    // general hint.
    show(*state().pane(PaneSide::left).activeTab(), "Empty");
    BatchRenameSheetModel empty(state(), nullptr, defaults);
    empty.prepare();
    EXPECT_EQ(empty.rangeNote(), "Like [N2-5]");
    EXPECT_FALSE(empty.featuredRow());
    EXPECT_EQ(empty.mainTitle(), "Rename 0 files");
}

TEST_F(BatchRenameSheetModelTest, AToolWhoseSourceTabClosedHasNoItems)
{
    TabModel& tab = work();
    // Nothing is selected in the tab, so the one item comes from the tool's own list; the five
    // listed ones would show otherwise.
    auto tool = std::make_shared<ToolTab>(ToolTab::Kind::batchRename, QList<QUrl>{url("Work/notes.txt")}, &tab,
                                          PaneSide::left);
    BatchRenameSheetModel model(state(), tool.get(), defaults);
    EXPECT_EQ(model.items().size(), 1);
    // The same model is asked again after the change, so its items and rows must follow the tool
    // and not a copy made earlier.
    tool->setSourceTab(nullptr);
    EXPECT_TRUE(model.items().isEmpty());
    EXPECT_TRUE(model.previewRows().isEmpty());
}

} // namespace
} // namespace tarnwick::test
