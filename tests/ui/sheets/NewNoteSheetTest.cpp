/*
 * Runs the new-note sheet over the fixture's pocket folders and checks the files it leaves on
 * disk. A test opens a sheet, saves a text through the fixture and reads the folder back.
 * Dismissals are counted by a handler in the window's environment, and the count runs on across
 * all sheets opened in one test.
 */
#include "ui/sheets/NewNoteSheet.h"

#include "platform/store/Defaults.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/shelf/ShelfFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class NewNoteSheetTest : public test::ShelfViewTest {
protected:
    void SetUp() override
    {
        test::ShelfViewTest::SetUp();
        // The handler only counts and does not remove the sheet, so a test can go on using a sheet
        // after it has asked to be dismissed.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        // The window owns this layout, and open() needs it to be there.
        new QVBoxLayout(&window);
    }

    NewNoteSheet& open()
    {
        // On the first call the pointer is null and the delete does nothing. Later calls remove
        // the old sheet first, so references returned by earlier open() calls are no longer valid.
        delete sheet;
        sheet = new NewNoteSheet(state());
        window.layout()->addWidget(sheet);
        showWindow(600, 500);
        return *sheet;
    }

    // Saves `text` into the pocket and waits for the sheet's answer.
    void save(NewNoteSheet& shown, const QString& text, int pocket = 0)
    {
        shown.editor().setText(text);
        shown.setPocket(pocket);
        // Counting from here keeps the wait correct when earlier saves in the same test have
        // already been dismissed.
        const int before = dismissed;
        shown.save();
        // Either outcome ends the wait, so the caller has to check which one it got.
        EXPECT_TRUE(test::spinUntil([&] { return dismissed > before || shown.failure().isVisible(); }));
    }

    QStringList notes(int pocket = 0)
    {
        // Hidden files are listed too, so a leftover dot file would show up in the comparisons.
        return QDir(pocketPath(pocket)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString content(const QString& name, int pocket = 0)
    {
        QFile file(pocketPath(pocket) + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    QPointer<NewNoteSheet> sheet;
    int dismissed = 0;
};

TEST_F(NewNoteSheetTest, ThePocketsShownFollowTheSettingWithinOneAndThree)
{
    // Each pair is the stored setting and the count shown: 0 and -1 are raised to 1, and 5 is cut
    // to 3.
    for (const auto& [stored, shown] : {std::pair{0, 1}, {-1, 1}, {2, 2}, {5, 3}}) {
        state().d().set(u"visiblePockets"_s, stored);
        NewNoteSheet& made = open();
        EXPECT_EQ(made.pocketCount(), shown) << stored;
        EXPECT_EQ(made.pocketChoice().buttons().size(), shown) << stored;
        // Button labels count from 1 while pocket() counts from 0, so three pockets end in "Pocket
        // 3" and the preset choice is 0.
        EXPECT_EQ(made.pocketChoice().buttons().last()->text(), u"Pocket %1"_s.arg(shown));
        EXPECT_EQ(made.pocket(), 0);
    }
    EXPECT_FALSE(sheet->editor().hasFocus());
}

TEST_F(NewNoteSheetTest, ANoteIsNamedByItsFirstLineAndHoldsTheWholeTrimmedText)
{
    NewNoteSheet& shown = open();
    save(shown, u"  Groceries: milk/eggs\nbread\n\n"_s, 1);
    EXPECT_EQ(dismissed, 1);
    // The first line is trimmed, the colon and the slash each become a hyphen, and ".txt" is
    // added. The content keeps both characters and loses only the outer white space.
    EXPECT_EQ(notes(1), QStringList{u"Groceries- milk-eggs.txt"_s});
    EXPECT_EQ(content(u"Groceries- milk-eggs.txt"_s, 1), u"Groceries: milk/eggs\nbread"_s);
    // The shelf lists it at once.
    EXPECT_EQ(state().shelf().slots()[1].size(), 1);
    save(open(), u"Groceries: milk/eggs"_s, 1);
    // The second note gets " 2" instead of overwriting the first. It is listed first because a
    // space sorts before a dot.
    EXPECT_EQ(notes(1), (QStringList{u"Groceries- milk-eggs 2.txt"_s, u"Groceries- milk-eggs.txt"_s}));
}

TEST_F(NewNoteSheetTest, TheFirstLineIsCleanedIntoAName)
{
    const QString fifty = QString(50, u'x');
    // The stamp is taken from the fixture's clock, so the sheet must name its notes by that clock
    // too for the last row to match.
    const QString stamp = clock->date().toLocalTime().toString(u"yyyy-MM-dd HH-mm-ss"_s);
    // The name is cut to 40 characters before the extension, loses a leading dot, skips blank
    // lines and ends at a carriage return as well as a line feed. A first line of just "." leaves
    // nothing, and then the dated name is used, not the next line.
    const struct {
        QString text;
        QString name;
    } table[] = {
        {fifty, QString(40, u'x') + u".txt"_s},
        {u".hidden\nrest"_s, u"hidden.txt"_s},
        {u"\n\n   \nFirst words\nnext"_s, u"First words.txt"_s},
        {u"Carriage\rreturn"_s, u"Carriage.txt"_s},
        {u"Windows\r\nline"_s, u"Windows.txt"_s},
        {u".\nbody"_s, u"Note "_s + stamp + u".txt"_s},
    };
    for (const auto& row : table) {
        save(open(), row.text, 2);
        // Every row saves into the same pocket, so the files pile up and only the presence of the
        // new name is checked.
        EXPECT_TRUE(notes(2).contains(row.name)) << row.name.toStdString() << " in " << notes(2).join(u", "_s).toStdString();
    }
    EXPECT_EQ(dismissed, int(std::size(table)));
}

TEST_F(NewNoteSheetTest, SaveIsOffForBlankTextAndTypingTurnsItOn)
{
    NewNoteSheet& shown = open();
    EXPECT_FALSE(shown.saveButton().isEnabled());
    shown.editor().setFocus();
    QTest::keyClicks(&shown.editor(), u"  "_s);
    QTest::keyClick(&shown.editor(), Qt::Key_Return);
    EXPECT_EQ(shown.editor().text(), u"  \n"_s);
    EXPECT_FALSE(shown.saveButton().isEnabled());
    EXPECT_EQ(dismissed, 0);
    QTest::keyClicks(&shown.editor(), u"a"_s);
    EXPECT_TRUE(shown.saveButton().isEnabled());
    // Return made a line above; Ctrl+Return saves.
    QTest::keyClick(&shown.editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(test::spinUntil([&] { return dismissed == 1; }));
    // The text is now "  \na"; the blank first line is skipped, so "a" names the file.
    EXPECT_EQ(notes(), QStringList{u"a.txt"_s});
}

TEST_F(NewNoteSheetTest, AFailedWriteKeepsTheSheetOpenWithTheTextAndSaysWhy)
{
    // Only write calls under pocket 1 are refused, so the empty listing at the end also shows that
    // no partly made file stays behind.
    const test::RefusedUnder refused(pocketPath(1), {FileSystemFaults::Call::write});
    NewNoteSheet& shown = open();
    save(shown, u"Kept\ntext"_s, 1);
    EXPECT_EQ(dismissed, 0);
    ASSERT_TRUE(shown.failure().isVisible());
    EXPECT_EQ(shown.failure().text(), u"Couldn't save the note: Permission denied"_s);
    EXPECT_EQ(shown.editor().text(), u"Kept\ntext"_s);
    EXPECT_TRUE(shown.saveButton().isEnabled());
    EXPECT_TRUE(notes(1).isEmpty());
}

TEST_F(NewNoteSheetTest, CancelAndCtrlEscapeClose)
{
    NewNoteSheet& shown = open();
    shown.cancelButton().click();
    EXPECT_EQ(dismissed, 1);
    shown.editor().setFocus();
    QTest::keyClick(&shown.editor(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(dismissed, 2);
    EXPECT_TRUE(ToolViews::available(SheetKind::note));
}

} // namespace
} // namespace tarnwick
