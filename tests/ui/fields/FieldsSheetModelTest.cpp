/*
 * Drives the field editor's model through loading, editing and saving, and checks the result
 * against the sidecars on disk. A typical test writes sidecars, opens a folder through the
 * fixture, edits by field and option index, saves, then reads the folder's own list back. Along
 * the way it covers inheritance from parent folders, conflicts with what is on disk, failed saves
 * and a tool whose source tab moves or closes. The dismissal count tells a finished save from one
 * that was refused or failed.
 */
#include "ui/fields/FieldsFixture.h"

#include "core/files/FieldValues.h"
#include "core/files/FolderPaths.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Kind = FieldDefinition::Kind;

// Expected for a folder with its own list, even an empty one, and for a folder to which no list
// applies.
const QString kOwnText = u"Saved inside this folder, so the columns travel with it — a colleague opening the same "
                         u"folder sees them too. Values live on the files themselves."_s;

class FieldsSheetModelTest : public FieldsTest {};

TEST_F(FieldsSheetModelTest, AFolderWithoutAnyListStartsEmptyAndSavingNothingWritesNothing)
{
    FieldsSheetModel& model = open(u"Plain"_s);
    EXPECT_TRUE(model.fields().isEmpty());
    EXPECT_EQ(model.inheritedFrom(), std::nullopt);
    EXPECT_EQ(model.explanation(), kOwnText);
    EXPECT_EQ(model.loadError(), std::nullopt);
    EXPECT_TRUE(model.canSave());
    save();
    EXPECT_FALSE(hasSidecar(u"Plain"_s));
    // Having nothing to write still counts as a finished save, so the editor asks to close.
    EXPECT_EQ(dismissals, 1);
}

TEST_F(FieldsSheetModelTest, AParentsListIsShownWithItsFolderAndAnUnchangedSaveMakesACopyHere)
{
    const QList<FieldDefinition> parent{text(u"c1"_s, u"Client"_s),
                                        choice(u"s1"_s, u"Status"_s, {{u"Open"_s, 0}, {u"Done"_s, 3}})};
    sidecar(u"Clients"_s, parent);
    FieldsSheetModel& model = open(u"Clients/Acme"_s);
    EXPECT_EQ(model.fields(), parent);
    // Names the folder the list was read from, here the parent and not the folder being edited.
    EXPECT_EQ(model.inheritedFrom(), url(u"Clients"_s));
    EXPECT_EQ(model.explanation(),
              u"These fields come from “Clients” and apply to everything inside it. Saving here creates a separate "
              u"set for this folder."_s);
    // Opening alone makes no copy; the inherited list is written here only by the save below.
    EXPECT_FALSE(hasSidecar(u"Clients/Acme"_s));
    save();
    EXPECT_EQ(ownOf(u"Clients/Acme"_s), FieldSchema{parent});
    EXPECT_EQ(ownOf(u"Clients"_s), FieldSchema{parent});
}

TEST_F(FieldsSheetModelTest, AFoldersOwnListAndItsOwnEmptyListUnderAParent)
{
    sidecar(u"Top"_s, {text(u"t1"_s, u"From above"_s)});
    sidecar(u"Top/Own"_s, {text(u"o1"_s, u"Mine"_s)});
    // The list type is spelled out because a bare {} would fit both the bytes and the fields
    // overload. The result is a file holding an empty list, which is not the same as no file.
    sidecar(u"Top/Blocked"_s, QList<FieldDefinition>{});
    {
        FieldsSheetModel& model = open(u"Top/Own"_s);
        EXPECT_EQ(model.fields(), QList<FieldDefinition>{text(u"o1"_s, u"Mine"_s)});
        // A folder's own list with fields reports the folder itself, so a set value does not by
        // itself mean the list is inherited.
        EXPECT_EQ(model.inheritedFrom(), url(u"Top/Own"_s));
        EXPECT_EQ(model.explanation(), kOwnText);
    }
    FieldsSheetModel& model = open(u"Top/Blocked"_s);
    EXPECT_TRUE(model.fields().isEmpty()) << "an empty list of its own keeps the parent's off";
    EXPECT_EQ(model.inheritedFrom(), std::nullopt);
    EXPECT_EQ(model.explanation(), kOwnText);
}

TEST_F(FieldsSheetModelTest, RemovingEveryFieldWritesABlockingListUnderAParentElseRemovesTheSidecar)
{
    sidecar(u"Parent"_s, {text(u"p1"_s, u"Above"_s)});
    sidecar(u"Parent/Child"_s, {text(u"k1"_s, u"Here"_s)});
    sidecar(u"Lone"_s, {text(u"l1"_s, u"Here"_s)});
    // The flag is whether the sidecar must outlive the save: Parent/Child needs an empty list to
    // keep p1 from applying, while Lone has nothing above it to block.
    for (const auto& [folder, keepsFile] : {std::pair{u"Parent/Child"_s, true}, std::pair{u"Lone"_s, false}}) {
        FieldsSheetModel& model = open(folder);
        ASSERT_EQ(model.fields().size(), 1);
        model.removeField(model.fields().first().id);
        save();
        EXPECT_EQ(hasSidecar(folder), keepsFile) << folder.toStdString();
        // An absent sidecar and an empty one both read as an empty schema, so only the file check
        // above tells the two cases apart.
        EXPECT_EQ(ownOf(folder), FieldSchema{}) << folder.toStdString();
        EXPECT_EQ(FieldSchema::nearest(url(folder), 12), std::nullopt) << "nothing applies here now";
    }
}

// Three fields go in: a padded name, a blank name that has an option, and a choice with a blank
// middle option. Fields 0 and 2 must survive, the latter with options 0 and 2.
TEST_F(FieldsSheetModelTest, SavingTrimsNamesAndDropsBlankFieldsAndOptions)
{
    FieldsSheetModel& model = open(u"Work"_s);
    for (int index = 0; index < 3; ++index)
        model.addField();
    model.setName(0, u" \tClient  "_s);
    model.setName(1, u"   "_s);
    model.setKind(1, Kind::choice);
    model.addOption(1);
    model.setName(2, u"Stage"_s);
    model.setKind(2, Kind::choice);
    for (int option = 0; option < 3; ++option)
        model.addOption(2);
    model.setOptionName(2, 0, u"  Draft "_s);
    model.setOptionName(2, 1, u" \t "_s);
    model.setOptionName(2, 2, u"Final"_s);
    model.pickColour(2, 2, 7);
    // Taken before the save because the ids are generated; the check below compares the written id
    // with this copy.
    const QList<FieldDefinition> typed = model.fields();
    save();
    const std::optional<FieldSchema> written = ownOf(u"Work"_s);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->fields.size(), 2);
    EXPECT_EQ(written->fields[0].name, u"Client"_s);
    EXPECT_EQ(written->fields[0].id, typed[0].id);
    EXPECT_EQ(written->fields[1].name, u"Stage"_s);
    // Draft keeps the 0 it was given as first option and Final the 7 picked for it. Dropping the
    // blank one between them does not renumber colours.
    EXPECT_EQ(written->fields[1].choices, (QList<FieldChoice>{{u"Draft"_s, 0}, {u"Final"_s, 7}}));
    // A line break is no blank to trim.
    EXPECT_EQ(FieldsSheetModel::cleanedField(text(u"x"_s, u" a\n"_s)).name, u"a\n"_s);
}

TEST_F(FieldsSheetModelTest, NewFieldsAndOptionsTakeTheirIdsNamesAndColoursInTurn)
{
    FieldsSheetModel& model = open(u"Work"_s);
    model.addField();
    model.addField();
    const FieldDefinition& first = model.fields()[0];
    EXPECT_EQ(first.name, u"New column"_s);
    EXPECT_EQ(first.kind, Kind::text);
    EXPECT_EQ(first.width, 120);
    EXPECT_TRUE(first.choices.isEmpty());
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{8}$"_s).match(first.id).hasMatch()) << first.id.toStdString();
    EXPECT_NE(model.fields()[1].id, first.id);

    model.setKind(0, Kind::choice);
    // Each new option takes the count of existing options modulo ten as its colour, so the first
    // ten get 0 to 9 and the eleventh, with ten before it, wraps to 0.
    for (int index = 0; index < 11; ++index)
        model.addOption(0);
    QList<qint64> colours;
    for (const FieldChoice& option : model.fields()[0].choices)
        colours.append(option.color);
    EXPECT_EQ(colours, (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(model.fields()[0].choices.first().name, u"New option"_s);
    // After a removal the count gives a colour another option has.
    model.removeOption(0, 0);
    // Ten of the eleven options are left, so the new one gets 10 % 10 = 0. The former eleventh now
    // sits at index 9 and has colour 0 too, so colours are not unique within a field.
    model.addOption(0);
    EXPECT_EQ(model.fields()[0].choices.last().color, 0);
    EXPECT_EQ(model.fields()[0].choices[9].color, 0);
}

TEST_F(FieldsSheetModelTest, StoredColoursOutsideThePaletteStayUntilACellIsPicked)
{
    sidecar(u"Odd"_s, {choice(u"f1"_s, u"Mood"_s, {{u"High"_s, 12}, {u"Low"_s, -1}})});
    FieldsSheetModel& model = open(u"Odd"_s);
    EXPECT_EQ(model.fields()[0].choices[0].color, 12);
    EXPECT_EQ(model.fields()[0].choices[1].color, -1);
    // The palette is opened first so that the pick can be seen to close it as well as to replace
    // the stored 12.
    model.setOpenPalette(FieldsSheetModel::optionKey(u"f1"_s, 0));
    model.pickColour(0, 0, 4);
    EXPECT_EQ(model.fields()[0].choices[0].color, 4);
    EXPECT_EQ(model.openPalette(), std::nullopt);
}

TEST_F(FieldsSheetModelTest, OnePaletteIsOpenAtATimeAndRemovingAnOptionMovesTheOnesAfterIt)
{
    sidecar(u"Work"_s, {choice(u"ab12cd34"_s, u"Stage"_s, {{u"One"_s, 0}, {u"Two"_s, 1}, {u"Three"_s, 2}})});
    FieldsSheetModel& model = open(u"Work"_s);
    EXPECT_EQ(FieldsSheetModel::optionKey(u"ab12cd34"_s, 1), u"ab12cd34#1"_s);
    model.setOpenPalette(u"ab12cd34#0"_s);
    model.setOpenPalette(u"ab12cd34#2"_s);
    EXPECT_EQ(model.openPalette(), u"ab12cd34#2"_s);
    // A close report counts only if its key is the open one. Otherwise a late report from the
    // first popover would shut the palette that has just replaced it.
    model.paletteClosed(u"ab12cd34#0"_s);
    EXPECT_EQ(model.openPalette(), u"ab12cd34#2"_s) << "another option's popover closing leaves it";

    // Keys are made of the field id and the option's index. Removing index 1 moves Three from 2 to
    // 1, so the open key ab12cd34#2 points past the end and must be cleared.
    model.removeOption(0, 1);
    EXPECT_EQ(model.fields()[0].choices, (QList<FieldChoice>{{u"One"_s, 0}, {u"Three"_s, 2}}));
    EXPECT_EQ(model.openPalette(), std::nullopt) << "its key now names no option";
    model.setOpenPalette(u"ab12cd34#1"_s);
    model.paletteClosed(u"ab12cd34#1"_s);
    EXPECT_EQ(model.openPalette(), std::nullopt);
}

TEST_F(FieldsSheetModelTest, RemovingAFieldRemovesEveryFieldOfItsIdAndLeavesTheValuesOnTheFiles)
{
    // Two fields share an id, as a hand-edited sidecar might have them. Removal goes by id, not
    // index, so A and C both go and only B stays.
    sidecar(u"Work"_s, {text(u"same"_s, u"A"_s), text(u"other"_s, u"B"_s), text(u"same"_s, u"C"_s)});
    temp.file(u"Work/poster.psd"_s, "x");
    // The value is stored on the file under the field's id, apart from the sidecar, which is why
    // it can outlast the field's definition.
    ASSERT_TRUE(setFieldValue(u"Acme"_s, u"same"_s, url(u"Work/poster.psd"_s)));
    FieldsSheetModel& model = open(u"Work"_s);
    model.removeField(u"same"_s);
    EXPECT_EQ(model.fields(), QList<FieldDefinition>{text(u"other"_s, u"B"_s)});
    save();
    EXPECT_EQ(ownOf(u"Work"_s), FieldSchema{{text(u"other"_s, u"B"_s)}});
    EXPECT_EQ(fieldValue(u"same"_s, url(u"Work/poster.psd"_s)), u"Acme"_s);
}

TEST_F(FieldsSheetModelTest, ASavedListReachesTheColumnsOfEveryTabShowingTheFolder)
{
    state().setDualPane(true);
    TabModel& right = *state().pane(PaneSide::right).activeTab();
    // The right tab shows a subfolder without a list of its own, so the saved list has to reach it
    // by inheritance.
    show(right, u"Shared/Inside"_s);
    FieldsSheetModel& model = open(u"Shared"_s);
    model.addField();
    model.setName(0, u"Owner"_s);
    save();
    // The tabs pick up the new columns some time after the save, so the test waits for them
    // instead of checking at once.
    ASSERT_TRUE(spinUntil([&] { return right.fields().fieldSchema().fields.size() == 1; }));
    EXPECT_EQ(right.fields().fieldSchema().fields.first().name, u"Owner"_s);
    ASSERT_TRUE(spinUntil([&] { return leftTab().fields().fieldSchema().fields.size() == 1; }));
    EXPECT_EQ(dismissals, 1);
}

TEST_F(FieldsSheetModelTest, AFailedSaveSaysWhyKeepsEveryTypedNameAndASecondTryCanSucceed)
{
    FieldsSheetModel& model = open(u"Gone"_s);
    model.addField();
    model.addField();
    model.setName(0, u"  Client "_s);
    model.setName(1, u"  "_s);
    // Keeps the untrimmed names, to show that a failed save does not put the cleaned list into the
    // editor.
    const QList<FieldDefinition> typed = model.fields();
    // Something else takes the sidecar's name meanwhile: a folder, which
    // the atomic rename cannot replace.
    const QString sidecarPath = temp / u"Gone/"_s + QString::fromLatin1(FieldSchema::kFileName);
    ASSERT_TRUE(QDir().mkpath(sidecarPath));
    // The folder at the sidecar's name counts as a change since loading, so the save asks first.
    // Agreeing lets it go on to the write, which is the step meant to fail.
    prompter.confirms = {true};
    save();
    ASSERT_EQ(prompter.confirmations.size(), 1u) << "what is there now was not read before";
    ASSERT_TRUE(model.saveError());
    EXPECT_TRUE(model.saveError()->startsWith(u"Couldn’t save the fields in “Gone”: "_s)) << model.saveError()->toStdString();
    // The message must be longer than its fixed opening, so some reason has to follow the colon.
    EXPECT_GT(model.saveError()->size(), QStringLiteral("Couldn’t save the fields in “Gone”: ").size());
    EXPECT_EQ(model.fields(), typed);
    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(QFileInfo(sidecarPath).isDir()) << "what stood there is left alone";

    // The user mends the cause and saves again.
    ASSERT_TRUE(QDir(sidecarPath).removeRecursively());
    ASSERT_TRUE(model.canSave());
    save();
    EXPECT_EQ(dismissals, 1);
    ASSERT_TRUE(ownOf(u"Gone"_s));
    // Only the first field is written, with its name trimmed to Client; the second had nothing but
    // blanks.
    EXPECT_EQ(ownOf(u"Gone"_s)->fields, QList<FieldDefinition>{FieldsSheetModel::cleanedField(typed[0])});
}

TEST_F(FieldsSheetModelTest, ADamagedListIsShownAsItsErrorAndNeverWrittenOver)
{
    sidecar(u"Parent"_s, {text(u"p1"_s, u"Above"_s)});
    // The JSON breaks off in the middle of a field, so it cannot be parsed.
    sidecar(u"Parent/Broken"_s, QByteArray("{\"fields\": [ {\"id\": 3"));
    FieldsSheetModel& model = open(u"Parent/Broken"_s);
    ASSERT_TRUE(model.loadError());
    EXPECT_TRUE(model.loadError()->contains(u"“Broken”"_s));
    EXPECT_FALSE(model.canSave());
    // Edits are made and a save is attempted although canSave() is false: the refusal has to hold
    // in save() itself, not just in a disabled button. The bytes on disk must come out unchanged.
    model.addField();
    save();
    QFile file(temp / u"Parent/Broken/"_s + QString::fromLatin1(FieldSchema::kFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares raw bytes, since a list that cannot be parsed has no schema to compare.
    EXPECT_EQ(file.readAll(), QByteArray("{\"fields\": [ {\"id\": 3"));
    EXPECT_EQ(dismissals, 0);
}

TEST_F(FieldsSheetModelTest, AListChangedOnDiskSinceItWasReadIsReplacedOnlyWhenTheUserSaysSo)
{
    sidecar(u"Work"_s, {text(u"a1"_s, u"Mine"_s)});
    FieldsSheetModel& model = open(u"Work"_s);
    model.setName(0, u"Mine, renamed"_s);
    // Another window saves the folder's list meanwhile.
    FieldSchema::write({text(u"b2"_s, u"Theirs"_s)}, url(u"Work"_s));

    // Saying no leaves the other window's list on disk, the edit in the editor and the editor
    // open.
    prompter.confirms = {false};
    save();
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(prompter.confirmations[0].message, u"The custom fields of “Work” changed since they were opened."_s);
    EXPECT_EQ(ownOf(u"Work"_s), FieldSchema{{text(u"b2"_s, u"Theirs"_s)}});
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(model.fields().first().name, u"Mine, renamed"_s);

    // The same edit is saved again, and this time the user agrees. The whole list is replaced, not
    // merged, so b2 is gone afterwards.
    prompter.confirms = {true};
    save();
    EXPECT_EQ(ownOf(u"Work"_s), FieldSchema{{text(u"a1"_s, u"Mine, renamed"_s)}});
    EXPECT_EQ(dismissals, 1);
}

TEST_F(FieldsSheetModelTest, WithItsSourceTabClosedTheToolWorksOnTheActiveTab)
{
    sidecar(u"Active"_s, {text(u"a1"_s, u"Here"_s)});
    state().setDualPane(true);
    PaneModel& right = state().pane(PaneSide::right);
    show(*right.activeTab(), u"Source"_s);
    ToolTab tool(ToolTab::Kind::fields, {}, right.activeTab());
    // The second tab comes before the close, so the right pane still has one when the source goes.
    right.newTab(0, [] { return std::nullopt; });
    right.closeTab(tool.sourceTab()->id());
    // The source pointer is checked only after the dropped tab has been deleted, which is when it
    // must read null.
    deleteDroppedTabs();
    ASSERT_EQ(tool.sourceTab(), nullptr);
    FieldsSheetModel& model = open(u"Active"_s, &tool);
    EXPECT_EQ(model.targetTab(), &leftTab());
    EXPECT_EQ(model.fields(), QList<FieldDefinition>{text(u"a1"_s, u"Here"_s)});
}

// The tool's source tab may move on while the page is open: the list goes
// back into the folder it came from, never into the new one.
TEST_F(FieldsSheetModelTest, AMovedSourceTabReloadsAnUneditedListAndAnEditedOneSavesWhereItCameFrom)
{
    sidecar(u"B"_s, {text(u"b1"_s, u"B's own"_s)});
    temp.folder(u"A"_s);
    temp.folder(u"C"_s);
    state().setDualPane(true);
    TabModel& source = *state().pane(PaneSide::right).activeTab();
    show(source, u"A"_s);
    ToolTab tool(ToolTab::Kind::fields, {}, &source);
    FieldsSheetModel& model = open(u"C"_s, &tool);
    // The left tab is active and shows C, yet A was loaded: a live source tab comes before the
    // active one.
    ASSERT_EQ(model.loadedFolder(), url(u"A"_s));

    // With no edits made, the editor follows its source tab and loads B's list, without any
    // notice.
    source.navigate(url(u"B"_s));
    deliverListings();
    ASSERT_TRUE(spinUntil([&] { return model.loadedFolder() == url(u"B"_s) && !model.loading(); }));
    EXPECT_EQ(model.fields(), QList<FieldDefinition>{text(u"b1"_s, u"B's own"_s)});
    EXPECT_EQ(model.folderNotice(), std::nullopt);

    // Edited: everything removed, then the tab moves to A.
    model.removeField(u"b1"_s);
    source.navigate(url(u"A"_s));
    deliverListings();
    // The removal above counts as an edit, so the move to A neither reloads the list nor changes
    // where it will be saved.
    EXPECT_EQ(model.loadedFolder(), url(u"B"_s));
    EXPECT_EQ(model.folderNotice(), u"The folder changed — Save writes to “B”"_s);
    EXPECT_TRUE(model.fields().isEmpty());
    // A gets its list just before the save. Had the emptied list gone to A by mistake, a1 would be
    // missing afterwards.
    sidecar(u"A"_s, {text(u"a1"_s, u"A's own"_s)});
    save();
    EXPECT_EQ(ownOf(u"A"_s), FieldSchema{{text(u"a1"_s, u"A's own"_s)}}) << "A is not written";
    EXPECT_FALSE(hasSidecar(u"B"_s)) << "B's list went, as edited";
}

} // namespace
} // namespace tarnwick::test
