/*
 * Exercises editing a file's custom fields in the table: text fields through an editor over the
 * cell, choice fields through a popover. The window tests click and type as a user would, then
 * compare what the file stores, what the tab holds and what the cell shows, since these can differ
 * after a failed or abandoned edit. Two further tests check the cell's colours, sizes and texts
 * without a window. Keyboard focus drives much of this, so the window must be active before an
 * editor is opened.
 */
#include "FileTableFixture.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "ui/fileviews/FieldCell.h"
#include "ui/fileviews/FieldChoicePicker.h"
#include "ui/kit/ThemedPopover.h"
#include "support/PollUntil.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cerrno>

namespace tarnwick {
namespace {

// Refuses every attribute write to one file, as a locked file would.
class RefusedAttributes : public FileSystemFaults {
public:
    explicit RefusedAttributes(QString path) : path_(std::move(path)) {}
    int error(Call call, const QString& path) override
    {
        // Returning 0 lets a call through, so reading this file's attributes and writing those of
        // other files still work.
        return call == Call::writeAttribute && path == path_ ? EPERM : 0;
    }

private:
    QString path_;
};

class FieldCellTest : public test::FileTableTest {
protected:
    void SetUp() override
    {
        // Runs first because the line edit below is made a child of the base fixture's window.
        test::FileTableTest::SetUp();
        elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(0, 480, 100, 20);
        elsewhere->show();
        // The editor takes the focus only in the active window.
        window.activateWindow();
        // Activation arrives from the window system some time after the request, so it is waited
        // for.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
    }

    // Reads the file itself, past the tab, and gives an empty string for a field that is not
    // stored.
    QString stored(const QString& name, const QString& field) const
    {
        return fieldValues(temp / ("Work/" + name)).value(field);
    }
    // What the tab holds in memory; set beside stored(), it tells a changed list from a changed
    // file.
    QString shownValue(const QString& name, const QString& field)
    {
        return tab().fields().fieldValues().value(url("Work/" + name)).value(field);
    }
    // The editor of the open field edit, once it has the focus; none once
    // no field is being edited and its editor has gone.
    QLineEdit* editor()
    {
        settle();
        // While a field is being edited this waits for a focused editor, otherwise for the editor
        // to be gone. The result is dropped on purpose: after a timeout the caller gets whatever
        // the view has, and its own assertion decides.
        static_cast<void>(test::spinUntil([&] {
            QLineEdit* line = view->fieldEditor();
            return tab().fields().editingField() ? line && line->hasFocus() : !line;
        }));
        return view->fieldEditor();
    }
    void type(const QString& text)
    {
        QLineEdit* line = editor();
        ASSERT_TRUE(line);
        // Selecting everything first makes the typed text replace the old value instead of adding
        // to it.
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    // Lists the folder again and waits for its fields to be read anew.
    void reloadFields()
    {
        tab().reload();
        settle();
        settleFields();
        // Waits until at least one file has a field value, so a value must be stored before this
        // is called; with none it fails after five seconds.
        EXPECT_TRUE(test::pollUntil([&] {
            settleFields();
            return !tab().fields().fieldValues().isEmpty();
        }, std::chrono::seconds(5)));
    }
    // Null when there is no popover, no panel or no picker in it. Ask again after each opening
    // rather than keep the pointer.
    FieldChoicePicker* picker()
    {
        settle();
        ThemedPopover* popover = view->choicePopover();
        QWidget* panel = popover ? popover->panel() : nullptr;
        return panel ? panel->findChild<FieldChoicePicker*>() : nullptr;
    }

    // A second place for the focus to go, so that a test can leave the editor without opening
    // another cell.
    QLineEdit* elsewhere = nullptr;
};

TEST(FieldCellValuesTest, ChoiceColoursWrapIntoTheTenEntries)
{
    // The index wraps both ways: 13 becomes 3, and -3 becomes 7, where the bare % operator would
    // give -3.
    for (const auto& [color, entry] : QList<std::pair<qint64, int>>{{-3, 7}, {13, 3}, {0, 0}, {10, 0}, {-10, 0}, {9, 9}})
        EXPECT_EQ(FieldCell::paletteIndex(color), entry) << color;
    FieldDefinition state;
    state.id = "state";
    state.kind = FieldDefinition::Kind::choice;
    state.choices = {{"Late", -3}};
    EXPECT_EQ(FieldCell::pill(state, "Late").fill, rgbColor(Theme::choiceColors[7].hex));
    // A value that is not among the choices takes the first colour.
    EXPECT_EQ(FieldCell::pill(state, "Unheard of").fill, rgbColor(Theme::choiceColors[0].hex));
}

TEST(FieldCellValuesTest, TheCellAndItsPlusFollowTheListScale)
{
    EXPECT_EQ(FieldCell::height(ListScale{16, 14, 2}), 20);
    // The plus grows with the list, 21 being one and a half times the 14 given, while the cell's
    // height stays at 20.
    EXPECT_EQ(FieldCell::placeholderSize(ListScale{16, 14, 2}), 21);
    EXPECT_EQ(FieldCell::height(ListScale{}), 20);
    EXPECT_EQ(FieldCell::placeholderSize(ListScale{}), 18);

    FieldDefinition client;
    client.id = "client";
    client.name = "Client";
    const FileItem item;
    const RowContext row;
    EXPECT_EQ(FieldCell::cell(item, client, "", false, false, row).text, "");
    // The fourth argument asks for the plus, which appears only while the value is empty; the
    // fifth marks the cell as being edited.
    const FileListCell hint = FieldCell::cell(item, client, "", true, false, row);
    EXPECT_EQ(hint.text, "+");
    EXPECT_EQ(hint.font.pointSizeF(), 18);
    EXPECT_EQ(FieldCell::cell(item, client, "Acme", true, false, row).text, "Acme");
    EXPECT_TRUE(FieldCell::cell(item, client, "Acme", false, true, row).editing);
    FileItem parent;
    parent.isParentLink = true;
    EXPECT_EQ(FieldCell::cell(parent, client, "", true, false, row).text, "") << "no + on the parent row";
}

TEST_F(FieldCellTest, ThePointerOverAFieldCellIsWhereThePlusShows)
{
    QTest::mouseMove(table().viewport(), centre("b-cover.png", "Client"));
    settle();
    EXPECT_EQ(view->hoveredCell(), std::pair(row("b-cover.png"), column("Client")));
    // Sent by hand, as the pointer itself stays where it is. The pair of -1 stands for no cell.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&table(), &leave);
    EXPECT_EQ(view->hoveredCell(), std::pair(-1, -1));
}

TEST_F(FieldCellTest, AClickOpensTheFocusedEditorAndReturnStoresTheValue)
{
    click("a-brief.txt", "Client");
    ASSERT_TRUE(tab().fields().editingField());
    QLineEdit* line = editor();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->hasFocus());
    EXPECT_EQ(line->placeholderText(), "Client");
    EXPECT_EQ(line->text(), "");
    EXPECT_TRUE(table().visualRect(model().index(row("a-brief.txt"), column("Client"))).intersects(line->geometry()));
    // The blanks around the word are typed on purpose: the value must be stored without them.
    type("  Acme ");
    QTest::keyClick(view->fieldEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(shownValue("a-brief.txt", "client"), "Acme");
    EXPECT_EQ(stored("a-brief.txt", "client"), "Acme");
    EXPECT_EQ(text("a-brief.txt", "Client"), "Acme");
    EXPECT_EQ(text("a-brief.txt", "Client", Qt::AccessibleTextRole), "Client: Acme");
    EXPECT_EQ(text("b-cover.png", "Client", Qt::AccessibleTextRole), "Client: empty");
    EXPECT_FALSE(tab().fields().editingField());
    EXPECT_FALSE(editor());
}

TEST_F(FieldCellTest, BlanksAndReturnRemoveTheValue)
{
    ASSERT_TRUE(setFieldValue("Acme", "client", url("Work/a-brief.txt")));
    // The value was written straight to the file, so the list has to read it before the editor can
    // open with it.
    reloadFields();
    click("a-brief.txt", "Client");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), "Acme");
    type("   ");
    QTest::keyClick(view->fieldEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(stored("a-brief.txt", "client"), "");
    // The file had this one value, so its whole entry goes, not just the field.
    EXPECT_FALSE(tab().fields().fieldValues().contains(url("Work/a-brief.txt")));
    EXPECT_EQ(text("a-brief.txt", "Client"), "");
}

TEST_F(FieldCellTest, EscapeThenLeavingStoresNothing)
{
    click("a-brief.txt", "Note");
    type("draft");
    QTest::keyClick(view->fieldEditor(), Qt::Key_Escape);
    // Leaving an open editor stores its text, so this checks that the loss of focus after Escape
    // no longer does.
    elsewhere->setFocus();
    settle();
    // Leaves a late store time to happen, without which the checks below could pass too early.
    QTest::qWait(10);
    EXPECT_FALSE(tab().fields().editingField());
    EXPECT_EQ(stored("a-brief.txt", "note"), "");
    EXPECT_EQ(shownValue("a-brief.txt", "note"), "");
}

TEST_F(FieldCellTest, LeavingTheEditedCellStoresLikeReturn)
{
    click("a-brief.txt", "Note");
    type("call back");
    elsewhere->setFocus();
    // Storing follows the change of focus with a delay, so the file is polled and not read once.
    EXPECT_TRUE(test::spinUntil([&] { return stored("a-brief.txt", "note") == "call back"; }))
        << stored("a-brief.txt", "note").toStdString();
    EXPECT_FALSE(tab().fields().editingField());
}

TEST_F(FieldCellTest, AnotherCellTakingTheEditStoresNothingOfTheFirst)
{
    click("a-brief.txt", "Note");
    type("half typed");
    // Unlike a move of the focus elsewhere, opening another cell drops the first cell's text.
    click("b-cover.png", "Client");
    QTest::qWait(10);
    settle();
    EXPECT_EQ(stored("a-brief.txt", "note"), "");
    ASSERT_TRUE(tab().fields().editingField());
    EXPECT_EQ(tab().fields().editingField()->url, url("Work/b-cover.png"));
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->placeholderText(), "Client");
}

TEST_F(FieldCellTest, TheParentRowsFieldCellsAreBlankAndTakeNoClick)
{
    click("..", "Client");
    click("..", "State");
    EXPECT_FALSE(tab().fields().editingField());
    EXPECT_FALSE(view->fieldEditor());
    // Either no popover has been made yet or it exists but is closed; both count as not shown.
    EXPECT_FALSE(view->choicePopover() && view->choicePopover()->isPresented());
    EXPECT_EQ(text("..", "Client"), "");
    EXPECT_EQ(text("..", "Client", Qt::AccessibleTextRole), " ");
}

TEST_F(FieldCellTest, AChoiceFieldPicksFromItsPopoverAndNeverShowsTheTextEditor)
{
    tab().beginFieldEdit(url("Work/a-brief.txt"), "state");
    settle();
    EXPECT_FALSE(view->fieldEditor()) << "the tab names a choice field";
    // Ends the edit begun through the tab, so that the click below starts with no field being
    // edited.
    tab().fields().setEditingField(std::nullopt);

    click("a-brief.txt", "State");
    EXPECT_FALSE(view->fieldEditor());
    ASSERT_TRUE(view->choicePopover());
    EXPECT_TRUE(view->choicePopover()->isPresented());
    FieldChoicePicker* choices = picker();
    ASSERT_TRUE(choices);
    ASSERT_EQ(choices->choiceButtons().size(), 2);
    EXPECT_EQ(choices->choiceButtons()[0]->text(), "Done");
    EXPECT_EQ(choices->choiceButtons()[1]->text(), "Late");
    EXPECT_FALSE(choices->clearButton()) << "no value yet";
    choices->choiceButtons()[1]->click();
    settle();
    EXPECT_EQ(stored("a-brief.txt", "state"), "Late");
    EXPECT_EQ(text("a-brief.txt", "State"), "Late");
    EXPECT_FALSE(view->choicePopover()->isPresented());

    click("a-brief.txt", "State");
    // Fetched anew, since the picker from the first opening need not be the one shown now.
    choices = picker();
    ASSERT_TRUE(choices);
    ASSERT_TRUE(choices->clearButton());
    choices->clearButton()->click();
    settle();
    EXPECT_EQ(stored("a-brief.txt", "state"), "");
    EXPECT_EQ(text("a-brief.txt", "State"), "");
    EXPECT_FALSE(view->choicePopover()->isPresented());
}

TEST_F(FieldCellTest, ARefusedWriteShowsWhatTheFileHoldsAndTheFailedNotice)
{
    ASSERT_TRUE(setFieldValue("Acme", "client", url("Work/a-brief.txt")));
    reloadFields();
    // The object is not handed to anything: it takes effect by existing until the test ends. It is
    // therefore made after Acme has been written, which it would otherwise refuse.
    const RefusedAttributes refused(temp / "Work/a-brief.txt");
    click("a-brief.txt", "Client");
    type("Globex");
    QTest::keyClick(view->fieldEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(stored("a-brief.txt", "client"), "Acme");
    // The typed Globex must not stay in the cell: after the refusal it shows the file's value
    // again.
    EXPECT_EQ(text("a-brief.txt", "Client"), "Acme");
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Fields");
}

TEST_F(FieldCellTest, PickingTheValueTheFileHoldsWritesItAgainAndCloses)
{
    ASSERT_TRUE(setFieldValue("Late", "state", url("Work/a-brief.txt")));
    reloadFields();
    // Behind the list's back the value goes: only a real write brings it back.
    ASSERT_TRUE(setFieldValue("", "state", url("Work/a-brief.txt")));
    click("a-brief.txt", "State");
    FieldChoicePicker* choices = picker();
    ASSERT_TRUE(choices);
    ASSERT_TRUE(choices->clearButton()) << "the list still shows Late";
    // Late is the second of the two options. If picking the value already shown were skipped as no
    // change, the file would stay empty and the check below would fail.
    choices->choiceButtons()[1]->click();
    settle();
    EXPECT_EQ(stored("a-brief.txt", "state"), "Late");
    EXPECT_FALSE(view->choicePopover()->isPresented());
}

TEST_F(FieldCellTest, AValueAmongNoOptionsIsOfferedTheOptionsAndClear)
{
    ASSERT_TRUE(setFieldValue("Archived", "state", url("Work/a-brief.txt")));
    reloadFields();
    // A value outside the options is still shown as it is; the picker adds no button for it but
    // lets it be cleared.
    EXPECT_EQ(text("a-brief.txt", "State"), "Archived");
    click("a-brief.txt", "State");
    FieldChoicePicker* choices = picker();
    ASSERT_TRUE(choices);
    ASSERT_EQ(choices->choiceButtons().size(), 2);
    EXPECT_EQ(choices->choiceButtons()[0]->text(), "Done");
    ASSERT_TRUE(choices->clearButton());
    choices->clearButton()->click();
    settle();
    EXPECT_EQ(stored("a-brief.txt", "state"), "");
}

TEST_F(FieldCellTest, AChoiceFieldWithoutOptionsOffersOnlyClear)
{
    // Replaces the folder's field definitions with a choice field that has no options;
    // reloadFields() then makes the list read them.
    temp.file("Work/" + QString(FieldSchema::kFileName),
              R"({"fields": [{"id": "state", "name": "State", "kind": "choice", "choices": []}]})");
    // Needed twice: reloadFields() waits for some value to appear, and the clear button needs one
    // to remove.
    ASSERT_TRUE(setFieldValue("Old", "state", url("Work/a-brief.txt")));
    reloadFields();
    click("a-brief.txt", "State");
    FieldChoicePicker* choices = picker();
    ASSERT_TRUE(choices);
    EXPECT_TRUE(choices->choiceButtons().isEmpty());
    ASSERT_TRUE(choices->clearButton());
    choices->clearButton()->click();
    settle();
    EXPECT_EQ(stored("a-brief.txt", "state"), "");
    EXPECT_FALSE(view->choicePopover()->isPresented());
}

} // namespace
} // namespace tarnwick
