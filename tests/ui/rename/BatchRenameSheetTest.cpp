/*
 * Drives the batch rename sheet by key presses and mouse clicks and reads back its labels, its
 * enabled and shown controls, the folder on the disk and the stored rule. A test first lists and
 * selects files in the left pane, then calls open(), which puts the sheet into the fixture's
 * window. Closing is seen through a counter that the window's environment hands to the sheet. The
 * sheet stores its rule in the defaults of the whole process, so the fixture clears the two keys
 * after each test.
 */
#include "ui/rename/BatchRenameSheet.h"

#include "ui/PaneFixture.h"
#include "core/journal/OperationJournal.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetField.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/rename/BatchRenameSheetModel.h"
#include "ui/rename/RenamePreviewList.h"
#include "ui/strips/StripText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// The sheet over a real tab and real files, driven by keys and clicks.
class BatchRenameSheetTest : public PaneWidgetTest {
protected:
    BatchRenameSheetTest()
    {
        temp.file("Work/Trip/holiday.jpg");
        temp.file("Work/notes.txt");
        temp.file("Work/plan.txt");
        state().setJournal(journal);
        // Set on the window, the sheet's parent, before any sheet is made; both renaming and
        // cancelling end here.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        // A layout made with a widget as its parent installs itself there and is owned by it, so
        // no pointer is kept.
        new QVBoxLayout(&window);
    }
    // Without this a rule stored by one test, such as the prefix "2026 ", would be the starting
    // rule of the next, and the checks on the default rule would fail.
    ~BatchRenameSheetTest() override
    {
        Defaults::standard().remove(RenameRule::kRuleKey);
        Defaults::standard().remove(RenameRule::kInsideFoldersKey);
    }

    // Call it after list(), so that the sheet finds the selection. The window owns the sheet and
    // lays it out at its own fixed measures.
    BatchRenameSheet& open()
    {
        sheet = new BatchRenameSheet(state(), &window);
        window.layout()->addWidget(sheet);
        showWindow(BatchRenameSheet::kWidth, BatchRenameSheet::kHeight);
        return *sheet;
    }

    // Sorted by character code, digits before capitals before small letters, hence Trip stands
    // after "2026 plan.txt" but before notes.txt in the expected lists.
    QStringList names(const QString& folder) const
    {
        return QDir(temp / folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    TempFolder journalFolder;
    OperationJournal journal{journalFolder / "journal.json"};
    BatchRenameSheet* sheet = nullptr;
    int dismissed = 0;
};

TEST_F(BatchRenameSheetTest, TheDefaultRuleChangesNothingAndAPrefixRenamesOnReturn)
{
    list(PaneSide::left, "Work", {"notes.txt", "plan.txt"});
    BatchRenameSheet& view = open();
    EXPECT_FALSE(view.resetButton().isEnabled());
    EXPECT_FALSE(view.renameButton().isEnabled());
    EXPECT_EQ(view.renameButton().text(), "Rename");
    EXPECT_FALSE(view.whatSection().isVisibleTo(&view)) << "no folders among the items";
    EXPECT_EQ(view.preview().model()->rowCount(), 2);

    // The trailing space is part of the prefix and must reach both the file names and the stored
    // rule.
    QTest::keyClicks(&view.prefixField(), "2026 ");
    EXPECT_EQ(view.summary().text(), QString::fromUtf8("2 items  \u00B7  2 will change"));
    EXPECT_EQ(view.renameButton().text(), "Rename 2");
    EXPECT_TRUE(view.resetButton().isEnabled());
    // Return is sent to the text field, not to the button, so the field has to pass it on as the
    // sheet's default action.
    QTest::keyClick(&view.prefixField(), Qt::Key_Return);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(names("Work"), (QStringList{"2026 notes.txt", "2026 plan.txt", "Trip"}));
    EXPECT_EQ(RenameRule::load(Defaults::standard()).prefix, "2026 ");
}

TEST_F(BatchRenameSheetTest, ResetEmptiesTheFieldsAndCancelStoresNothing)
{
    list(PaneSide::left, "Work", {"notes.txt"});
    BatchRenameSheet& view = open();
    QTest::keyClicks(&view.findField(), "notes");
    QTest::keyClicks(&view.replaceField(), "memo");
    EXPECT_EQ(view.renameButton().text(), "Rename 1");
    // Reset must reach the fields as well as the rule: a field that kept its text would show a
    // rule no longer in force.
    QTest::mouseClick(&view.resetButton(), Qt::LeftButton);
    EXPECT_TRUE(view.findField().text().isEmpty());
    EXPECT_TRUE(view.replaceField().text().isEmpty());
    EXPECT_FALSE(view.renameButton().isEnabled());
    // Typed so that there is a rule other than the default to throw away; cancelling an untouched
    // sheet would prove nothing about the store.
    QTest::keyClicks(&view.suffixField(), "-x");
    QTest::mouseClick(&view.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(Defaults::standard().value(RenameRule::kRuleKey).isValid());
    EXPECT_EQ(names("Work"), (QStringList{"Trip", "notes.txt", "plan.txt"}));
}

TEST_F(BatchRenameSheetTest, OptionsShowTheirControlsAndNotes)
{
    list(PaneSide::left, "Work", {"Trip"});
    BatchRenameSheet& view = open();
    ASSERT_TRUE(view.whatSection().isVisibleTo(&view));
    EXPECT_TRUE(view.insideBox().isChecked()) << "folders alone start inside them";
    EXPECT_EQ(view.insideBox().text(), "Files inside the selected folder");
    // Asked relative to the sheet, so the answer tells whether the control itself is hidden,
    // whatever the state of the window.
    EXPECT_FALSE(view.startStepper().isVisibleTo(&view));
    EXPECT_FALSE(view.separatorRow().isVisibleTo(&view));
    EXPECT_FALSE(view.rangeFromField().isEnabled());

    // One click on the folder's name ticks numbering too, which in turn brings out the start, the
    // digits and the separator.
    QTest::mouseClick(&view.folderNameBox(), Qt::LeftButton);
    EXPECT_TRUE(view.numberBox().isChecked());
    EXPECT_TRUE(view.startStepper().isVisibleTo(&view));
    EXPECT_TRUE(view.separatorRow().isVisibleTo(&view));
    EXPECT_EQ(view.numbersRow().note()->text(), "e.g. Trip 01");

    // Both steppers hold values to their range before the model sees them: 20000 becomes 10000
    // and, below, 0 digits become 1.
    view.startStepper().setValue(20000);
    EXPECT_EQ(view.model().rule().startNumber, 10000);
    view.digitsStepper().setValue(0);
    EXPECT_EQ(view.model().rule().padding, 1);

    QTest::mouseClick(&view.onlyBox(), Qt::LeftButton);
    EXPECT_TRUE(view.rangeFromField().isEnabled());
    // Selects whatever the field holds so that the typed 2 replaces it and is not added to it.
    view.rangeFromField().selectAll();
    QTest::keyClicks(&view.rangeFromField(), "2");
    QTest::keyClicks(&view.rangeToField(), "5");
    // Letters 2 to 5 of holiday, counted from 1: o, l, i, d.
    EXPECT_EQ(view.rangeRow().note()->text(), QString::fromUtf8("holiday \u2192 olid"));

    auto& find = static_cast<SheetTextField&>(view.findField());
    EXPECT_EQ(find.prompt(), "Text in the name");
    QTest::keyClicks(&find, "IMG");
    // Switching to patterns changes the prompt alone; what was typed stays in the field.
    QTest::mouseClick(&view.regexBox(), Qt::LeftButton);
    EXPECT_EQ(find.prompt(), "Pattern");
    EXPECT_EQ(find.text(), "IMG");
}

TEST_F(BatchRenameSheetTest, CheckboxesReadInTheDarkAppearance)
{
    list(PaneSide::left, "Work", {"Trip"});
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        // Made anew after each change of appearance, so the check is on the colours a sheet starts
        // with.
        BatchRenameSheet view(state());
        for (QCheckBox* box : {&view.insideBox(), &view.onlyBox(), &view.numberBox()})
            EXPECT_EQ(box->palette().color(QPalette::WindowText), Theme::text().resolve()) << dark;
    }
    // The appearance is shared by the whole process, so the later tests get the light one back.
    Theme::setDark(false);
}

TEST_F(BatchRenameSheetTest, OddRowsAreStriped)
{
    EXPECT_EQ(RenamePreviewDelegate::stripeFor(0).alpha(), 0);
    // Rows count from 0, so row 1 is the first striped one. It takes the hover colour at half its
    // opacity, and even rows are fully transparent.
    const QColor hover = Theme::rowHover().resolve();
    EXPECT_EQ(RenamePreviewDelegate::stripeFor(1).rgb(), hover.rgb());
    // Compared with a tolerance, since a colour keeps its alpha in whole steps and half of it may
    // be rounded.
    EXPECT_NEAR(RenamePreviewDelegate::stripeFor(1).alphaF(), hover.alphaF() * 0.5, 0.01);
    EXPECT_EQ(RenamePreviewDelegate::stripeFor(2).alpha(), 0);
}

TEST_F(BatchRenameSheetTest, EveryFieldShowsItsWholePrompt)
{
    list(PaneSide::left, "Work", {"notes.txt", "plan.txt"});
    BatchRenameSheet& view = open();
    const QList<SheetTextField*> fields = view.findChildren<SheetTextField*>();
    ASSERT_FALSE(fields.isEmpty());
    for (const SheetTextField* field : fields) {
        // A hidden field is not laid out, so its width says nothing.
        if (!field->isVisibleTo(&view))
            continue;
        // Measured in the font of the prompt, not of the typed text, since the two may differ in
        // width.
        const double prompt = QFontMetricsF(SheetTextField::promptFont()).horizontalAdvance(field->prompt());
        // The prompt stands 8 in from either side.
        EXPECT_GE(field->width() - 16, prompt) << field->prompt().toStdString();
    }
    // The narrow one that cut its prompt before.
    EXPECT_EQ(static_cast<SheetTextField&>(view.replaceField()).prompt(), "Leave empty to remove");
}

} // namespace
} // namespace tarnwick::test
