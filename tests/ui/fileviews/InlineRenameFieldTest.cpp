/*
 * Checks that the field for renaming an item in place commits, cancels or lets go at the right
 * moment, using real files in the folder Work. rename() puts the tab into its renaming state and
 * lays a field over it; the test then sends keys or clicks, and deliverDeletes() lets the finished
 * field go. After that the outcome is read from the disk, the tab's state and the window's focus.
 */
#include "ui/fileviews/InlineRenameField.h"

#include "state/rename/RenameCommands.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/CellFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace tarnwick::test;

// A tab renaming a real file, with the field laid in a window beside a
// list that can take the focus away.
class InlineRenameFieldTest : public PaneWidgetTest {
protected:
    InlineRenameFieldTest()
    {
        auto* layout = new QVBoxLayout(&window);
        // A table with its header: the pane's list, as the focus hand-back
        // finds it.
        other = new QTableWidget(2, 1, &window);
        other->setItem(0, 0, new QTableWidgetItem("first row"));
        other->setItem(1, 0, new QTableWidgetItem("second row"));
        layout->addWidget(other);
        showWindow(400, 300);
        // The field can only hold the keyboard focus in an active window, and several tests depend
        // on that focus.
        window.activateWindow();
    }

    // Begins renaming `name` in the folder Work and lays the field over.
    InlineRenameField& rename(const QString& name, std::optional<QString> draft = std::nullopt)
    {
        tab = &list(PaneSide::left, "Work");
        // As a rename begins: the draft first, then the URL (hidden items
        // such as ".profile" are not listed, so not through beginRename).
        tab->setRenameDraft(draft.value_or(name));
        tab->setRenaming(url("Work/" + name));
        field = new InlineRenameField(state(), *tab, itemAt(temp / ("Work/" + name)), 12, false, &window);
        window.layout()->addWidget(field);
        field->show();
        settle();
        // The reference is good only until the field is deleted; after deliverDeletes() tests look
        // at the QPointer instead.
        return *field;
    }

    bool there(const QString& name) const { return QFile::exists(temp / ("Work/" + name)); }

    // Ordinary event processing may leave deleteLater() requests waiting, so they are sent
    // explicitly. The first settle lets pending work ask for the deletion, the last lets its
    // effects, such as a focus change, arrive.
    static void deliverDeletes()
    {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }

    QTableWidget* other = nullptr;
    TabModel* tab = nullptr;
    // Becomes null by itself when the field is deleted, which is how tests see that it has gone.
    QPointer<InlineRenameField> field;
};

TEST_F(InlineRenameFieldTest, TheFirstSelectionIsTheBaseNameOfAFileAndTheWholeNameOfEverythingElse)
{
    struct Case {
        QString name;
        bool folder;
        QString selected;
    };
    // Only the part from the last dot on is left out, and only for files: "photo.final.jpg"
    // selects "photo.final". A folder's dots belong to its name, and a leading dot, as in
    // ".profile", starts no extension.
    const std::vector<Case> cases{
        {"photo.final.jpg", false, "photo.final"}, {"Project 2.0", true, "Project 2.0"},
        {"Tool.app", true, "Tool.app"},             {".profile", false, ".profile"},
        {"README", false, "README"},
    };
    for (const Case& c : cases) {
        if (c.folder)
            temp.folder("Work/" + c.name);
        else
            temp.file("Work/" + c.name, "x");
    }
    for (const Case& c : cases) {
        InlineRenameField& shown = rename(c.name);
        EXPECT_TRUE(shown.hasFocus()) << c.name.toStdString();
        EXPECT_EQ(shown.text(), c.name);
        EXPECT_EQ(shown.selectedText(), c.selected) << c.name.toStdString();
        // All cases share one tab, so each rename has to be ended and its field deleted before the
        // next begins.
        QTest::keyClick(&shown, Qt::Key_Escape);
        deliverDeletes();
        EXPECT_FALSE(field) << "the field goes with the rename";
    }
}

TEST_F(InlineRenameFieldTest, AShorterDraftKeepsTheSelectionInsideTheText)
{
    temp.file("Work/photo.final.jpg", "x");
    // The base name on disk has 11 characters but the draft only 2, so a range taken from the
    // file's name would run past the text.
    InlineRenameField& shown = rename("photo.final.jpg", QStringLiteral("ph"));
    EXPECT_EQ(shown.text(), "ph");
    EXPECT_EQ(shown.selectedText(), "ph");
    EXPECT_EQ(InlineRenameField::firstSelection(itemAt(temp / "Work/photo.final.jpg"), "ph"), (TextRange{0, 2}));
}

TEST_F(InlineRenameFieldTest, AnUnchangedReturnEndsTheEditAndRenamesNothing)
{
    temp.file("Work/logo.svg", "x");
    InlineRenameField& shown = rename("logo.svg");
    QTest::keyClick(&shown, Qt::Key_Return);
    deliverDeletes();
    EXPECT_FALSE(tab->renaming());
    EXPECT_EQ(tab->renameDraft(), "");
    EXPECT_TRUE(there("logo.svg"));
    // An unchanged name must not be recorded as a rename either.
    EXPECT_TRUE(state().lastRename().isEmpty());
    EXPECT_FALSE(field);
    EXPECT_EQ(window.focusWidget(), other);
}

TEST_F(InlineRenameFieldTest, EscapeAfterTypingClearsTheStateKeepsTheFileAndGivesTheListTheFocus)
{
    temp.file("Work/poster.psd", "x");
    InlineRenameField& shown = rename("poster.psd");
    // Typing replaces the selected base name and leaves the extension, and the tab's draft follows
    // before anything is committed.
    QTest::keyClicks(&shown, "flyer");
    EXPECT_EQ(tab->renameDraft(), "flyer.psd");
    QTest::keyClick(&shown, Qt::Key_Escape);
    deliverDeletes();
    EXPECT_FALSE(tab->renaming());
    EXPECT_EQ(tab->renameDraft(), "");
    EXPECT_TRUE(there("poster.psd"));
    EXPECT_FALSE(there("flyer.psd"));
    EXPECT_FALSE(field);
    EXPECT_EQ(window.focusWidget(), other) << "the focus is back on the list";
}

TEST_F(InlineRenameFieldTest, ReturnAndThenTheFieldsRemovalCommitOnce)
{
    temp.file("Work/a.jpg", "a");
    temp.file("Work/b.jpg", "b");
    InlineRenameField& shown = rename("a.jpg");
    QTest::keyClicks(&shown, "cover");
    QTest::keyClick(&shown, Qt::Key_Return);
    // The file is already renamed when Return has been handled, before the field is deleted.
    EXPECT_TRUE(there("cover.jpg"));
    EXPECT_FALSE(there("a.jpg"));
    // A new rename begins before the old field has gone; the old field's
    // second end of editing must not commit it.
    state().renaming().beginRename(QList<QUrl>{url("Work/b.jpg")});
    // Makes a second commit visible: if the old field acted on the tab's state as it went, b.jpg
    // would become changed.jpg.
    tab->setRenameDraft("changed.jpg");
    deliverDeletes();
    EXPECT_FALSE(field);
    EXPECT_EQ(tab->renaming(), url("Work/b.jpg"));
    EXPECT_TRUE(there("b.jpg"));
    EXPECT_FALSE(there("changed.jpg"));
}

TEST_F(InlineRenameFieldTest, ClickingAnotherRowCommitsTheTypedName)
{
    temp.file("Work/draft.indd", "x");
    InlineRenameField& shown = rename("draft.indd");
    QTest::keyClicks(&shown, "final");
    // The click goes to the viewport, the part of an item view that receives the mouse. It takes
    // the focus from the field, and that commits the name.
    QTest::mouseClick(other->viewport(), Qt::LeftButton, {}, other->visualItemRect(other->item(1, 0)).center());
    deliverDeletes();
    EXPECT_TRUE(there("final.indd"));
    EXPECT_FALSE(tab->renaming());
    EXPECT_FALSE(field);
}

TEST_F(InlineRenameFieldTest, TabCommitsTheTypedName)
{
    temp.file("Work/render.exr", "x");
    InlineRenameField& shown = rename("render.exr");
    QTest::keyClicks(&shown, "beauty");
    // Tab ends the edit by moving the focus on, and the name is committed without Return.
    QTest::keyClick(&shown, Qt::Key_Tab);
    deliverDeletes();
    EXPECT_TRUE(there("beauty.exr"));
    EXPECT_FALSE(there("render.exr"));
}

TEST_F(InlineRenameFieldTest, ADoubleClickSelectsOneWordOfTheName)
{
    temp.file("Work/holiday-2024.final.jpg", "x");
    InlineRenameField& shown = rename("holiday-2024.final.jpg");
    int x = 0;
    // Walks right along the middle of the field until the cursor would land at position 10.
    // "holiday-" takes 8 characters, so that is in the middle of "2024" whatever the font's
    // widths.
    while (x < shown.width() && shown.cursorPositionAt(QPoint(x, shown.height() / 2)) < 10)
        ++x;
    // Fails here if the walk reached the right edge without finding the position.
    ASSERT_LT(x, shown.width());
    QTest::mouseDClick(&shown, Qt::LeftButton, {}, QPoint(x, shown.height() / 2));
    EXPECT_EQ(shown.selectedText(), "2024");
}

TEST_F(InlineRenameFieldTest, AFieldWhoseTabWentDoesNothingWhenItEnds)
{
    temp.file("Work/keep.png", "x");
    temp.file("Work/other.png", "x");
    tab = &list(PaneSide::left, "Work");
    // This tab belongs to the test and not to a pane, so it can be destroyed while the field is
    // still open. Its state is set by hand in the order rename() uses, the draft before the URL.
    auto orphan = std::make_unique<TabModel>(url("Work"));
    orphan->setRenameDraft("keep.png");
    orphan->setRenaming(url("Work/keep.png"));
    auto* loose = new InlineRenameField(state(), *orphan, itemAt(temp / "Work/keep.png"), 12, true, &window);
    QPointer<InlineRenameField> watched(loose);
    loose->show();
    settle();
    // The field was made with true where rename() passes false, and its text is centred.
    EXPECT_TRUE(loose->alignment() & Qt::AlignHCenter);
    // From here the field has outlived its tab.
    orphan.reset();
    deliverDeletes();
    ASSERT_TRUE(watched) << "no tab, nothing ends it";
    QTest::keyClicks(loose, "gone");
    // Return has no tab left to commit to, so the typed name must not reach the disk.
    QTest::keyClick(loose, Qt::Key_Return);
    deliverDeletes();
    EXPECT_TRUE(there("keep.png"));
    EXPECT_FALSE(there("gone.png"));
    // The window is the field's parent and would delete it later; deleting it here runs its
    // removal without a tab inside the test.
    delete watched.data();
}

} // namespace
} // namespace tarnwick
