/*
 * Tests the sheet that edits the comment of the selected files, from the shared text it opens with
 * to the attribute on disk. open() selects files in the left pane and shows the sheet in a host
 * that counts dismissals. A test then types or clicks, waits for the dismissal, and reads the
 * attribute back with an outside program, so the sheet's own reading code is not relied on.
 * Failures are looked for in the state's notice. The last test covers the note editor by itself.
 */
#include "ui/comment/CommentSheet.h"

#include "core/files/FinderComment.h"
#include "core/panes/PaneModel.h"
#include "platform/files/FileSystemFaults.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/strips/StripText.h"

#include <QAbstractButton>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

#include <cerrno>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Refuses to set or remove attributes of files whose names start "locked",
// as a volume without user attributes would.
class LockedAttributes : public FileSystemFaults {
public:
    // Only the writing of attributes is refused, so a "locked" file can still be listed and read.
    // It takes effect only in a test that creates this object.
    int error(Call call, const QString& path) override
    {
        return call == Call::writeAttribute && path.section(u'/', -1).startsWith(u"locked"_s) ? ENOTSUP : 0;
    }
};

// The sheet in a host that records its dismissal, over files in "w".
class CommentSheetTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.txt", "b.txt", "c.txt", "locked.txt"})
            temp.file(u"w/"_s + QString::fromLatin1(name), "x");
    }

    CommentSheet& open(const QStringList& selected)
    {
        // The selection and the active side are set before the sheet is built, since the sheet
        // takes its title and first text from them.
        list(PaneSide::left, u"w"_s, selected);
        state().setActiveSide(PaneSide::left);
        // Replacing the host destroys the earlier one together with its sheet, so a reference from
        // a previous open() must not be used after this.
        host = std::make_unique<QWidget>();
        // Set on the host before the sheet is created inside it, so the sheet finds this handler
        // when it asks to be dismissed.
        ViewEnvironment::set<SheetDismissKey>(*host, [this] { ++dismissed; });
        auto* sheet = new CommentSheet(state(), host.get());
        (new QVBoxLayout(host.get()))->addWidget(sheet);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get(), int(test::kEventWait.count())));
        return *sheet;
    }

    // What getfattr reads back; "<none>" when the file has no comment.
    QString stored(const QString& name) const
    {
        QProcess get;
        get.start(u"getfattr"_s, {u"--only-values"_s, u"-n"_s, u"user.xdg.comment"_s, temp / (u"w/"_s + name)});
        get.waitForFinished();
        return get.exitCode() == 0 ? QString::fromUtf8(get.readAllStandardOutput()) : u"<none>"_s;
    }

    void comment(const QString& name, const QString& text) { ASSERT_TRUE(writeFinderComment(text, temp / (u"w/"_s + name))); }

    // Returns at once if the count is above zero already, so a test that opens a second sheet has
    // to reset `dismissed` first.
    void waitDismissed() { EXPECT_TRUE(test::spinUntil([&] { return dismissed > 0; })); }

    std::unique_ptr<QWidget> host;
    int dismissed = 0;
};

TEST_F(CommentSheetTest, OpensWithTheCommentTheSelectedFilesShare)
{
    comment(u"a.txt"_s, u"draft"_s);
    comment(u"b.txt"_s, u"draft"_s);
    comment(u"c.txt"_s, u"draft"_s);
    // No attribute faults are active in this test, so this file takes its comment like the others
    // and merely serves as the one that differs.
    comment(u"locked.txt"_s, u"final"_s);
    const struct {
        QStringList selected;
        QString title;
        QString name;
        QString text;
    } table[] = {
        {{u"a.txt"_s}, u"Comment"_s, u"a.txt"_s, u"draft"_s},
        {{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}, u"Comment for 3 items"_s, QString(), u"draft"_s},
        {{u"a.txt"_s, u"locked.txt"_s}, u"Comment for 2 items"_s, QString(), QString()},
    };
    for (const auto& row : table) {
        CommentSheet& sheet = open(row.selected);
        EXPECT_EQ(sheet.titleLine().text(), row.title) << row.title.toStdString();
        EXPECT_EQ(sheet.nameLine().isVisible(), !row.name.isEmpty()) << row.title.toStdString();
        EXPECT_EQ(sheet.nameLine().text(), row.name) << row.title.toStdString();
        EXPECT_EQ(sheet.editor().text(), row.text) << row.title.toStdString();
        EXPECT_TRUE(sheet.editor().isEditable());
    }
}

TEST_F(CommentSheetTest, SaveStoresTheTrimmedTextOnTheFilesSelectedAtTheClick)
{
    CommentSheet& sheet = open({u"a.txt"_s});
    QTest::keyClicks(&sheet.editor(), u"  for print "_s);
    // Return adds a line break after the trailing space, so the trimming has to remove line breaks
    // as well as blanks.
    QTest::keyClick(&sheet.editor(), Qt::Key_Return);
    // The selection moves while the sheet is open.
    TabModel* tab = state().pane(PaneSide::left).activeTab();
    // The sheet was opened on a.txt, but the files are taken when Save is clicked. The comment
    // must land on b.txt and c.txt and leave a.txt alone.
    tab->setSelection({url(u"w/b.txt"_s), url(u"w/c.txt"_s)});
    sheet.saveButton().click();
    waitDismissed();
    EXPECT_EQ(stored(u"b.txt"_s), u"for print"_s);
    EXPECT_EQ(stored(u"c.txt"_s), u"for print"_s);
    EXPECT_EQ(stored(u"a.txt"_s), u"<none>"_s);
    EXPECT_FALSE(state().notice());
    // The listing shows the new comment after the reload.
    EXPECT_TRUE(test::spinUntil([&] {
        // Events are processed on every try so that the reload can arrive, and the items are
        // fetched anew because the reload replaces what was listed.
        settle();
        for (const FileItem& item : tab->selectedItems())
            if (item.url == url(u"w/b.txt"_s))
                return item.comment == u"for print"_s;
        return false;
    }));
}

TEST_F(CommentSheetTest, BlanksRemoveTheCommentsAndClearIgnoresTheText)
{
    comment(u"a.txt"_s, u"old"_s);
    comment(u"b.txt"_s, u"old"_s);
    {
        CommentSheet& sheet = open({u"a.txt"_s});
        // With everything selected, the first blank replaces "old". What is left is only spaces
        // and a line break, which trims to nothing and so removes the attribute.
        sheet.editor().selectAll();
        QTest::keyClicks(&sheet.editor(), u"   "_s);
        QTest::keyClick(&sheet.editor(), Qt::Key_Return);
        QTest::keyClicks(&sheet.editor(), u"  "_s);
        QTest::keyClick(&sheet.saveButton(), Qt::Key_Space);
        waitDismissed();
        EXPECT_EQ(stored(u"a.txt"_s), u"<none>"_s);
    }
    // Without this the wait below would be satisfied by the first sheet's dismissal, and the file
    // might be read too early.
    dismissed = 0;
    CommentSheet& sheet = open({u"b.txt"_s});
    // The editor now holds unsaved text. Clear must remove the comment all the same, without
    // storing what was typed.
    QTest::keyClicks(&sheet.editor(), u" more"_s);
    sheet.clearButton().click();
    waitDismissed();
    EXPECT_EQ(stored(u"b.txt"_s), u"<none>"_s);
}

TEST_F(CommentSheetTest, WithNothingSelectedOnlyCancelWorksAndWritesNothing)
{
    CommentSheet& sheet = open({});
    EXPECT_EQ(sheet.titleLine().text(), u"Comment for 0 items"_s);
    EXPECT_FALSE(sheet.saveButton().isEnabled());
    EXPECT_FALSE(sheet.clearButton().isEnabled());
    EXPECT_TRUE(sheet.cancelButton().isEnabled());
    sheet.cancelButton().click();
    EXPECT_EQ(dismissed, 1);

    dismissed = 0;
    CommentSheet& other = open({u"a.txt"_s});
    QTest::keyClicks(&other.editor(), u"never"_s);
    // Control+Escape is a second way to cancel, used here while the editor has the typed text.
    QTest::keyClick(&other.editor(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(dismissed, 1);
    // A write started by mistake could finish after the dismissal, so the test gives it time to
    // show before reading the file.
    QTest::qWait(100);
    EXPECT_EQ(stored(u"a.txt"_s), u"<none>"_s);
}

TEST_F(CommentSheetTest, FilesThatCannotTakeTheCommentAreNamedAndTheOthersWritten)
{
    // Has to live until the sheet is dismissed, as the attributes are written after the click. The
    // refused file stands between the two others in the selection, so b.txt also shows that one
    // failure does not stop the rest.
    LockedAttributes faults;
    CommentSheet& sheet = open({u"a.txt"_s, u"locked.txt"_s, u"b.txt"_s});
    QTest::keyClicks(&sheet.editor(), u"approved"_s);
    sheet.saveButton().click();
    waitDismissed();
    EXPECT_EQ(stored(u"a.txt"_s), u"approved"_s);
    EXPECT_EQ(stored(u"b.txt"_s), u"approved"_s);
    EXPECT_EQ(stored(u"locked.txt"_s), u"<none>"_s);
    ASSERT_TRUE(state().notice());
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_EQ(state().notice()->text, u"Couldn't save the comment of locked.txt"_s);
}

TEST_F(CommentSheetTest, AFileSwappedInSinceTheListingKeepsItsOwnComment)
{
    CommentSheet& sheet = open({u"a.txt"_s, u"b.txt"_s});
    // Another program replaces b.txt under the same name.
    QFile::remove(temp / u"w/b.txt"_s);
    QTest::qWait(20);
    temp.file(u"w/b.txt"_s, "a different file");
    QFile replaced(temp / u"w/b.txt"_s);
    ASSERT_TRUE(replaced.open(QIODevice::ReadWrite));
    // The new file differs from the listed one in its size and in its modification time, set an
    // hour back. The sheet must notice that the name now belongs to another file and report it
    // like a failed write.
    replaced.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
    replaced.close();
    QTest::keyClicks(&sheet.editor(), u"meant for the old one"_s);
    sheet.saveButton().click();
    waitDismissed();
    EXPECT_EQ(stored(u"a.txt"_s), u"meant for the old one"_s);
    EXPECT_EQ(stored(u"b.txt"_s), u"<none>"_s);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, u"Couldn't save the comment of b.txt"_s);
}

TEST(NoteEditorTest, TellsTheUsersEditsButNotItsOwnAndRefusesTypingWhenNotEditable)
{
    NoteEditor editor;
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor, int(test::kEventWait.count())));
    EXPECT_EQ(editor.height(), NoteEditor::kHeight);
    QStringList edits;
    QObject::connect(&editor, &NoteEditor::textEdited, [&](const QString& text) { edits.append(text); });
    // Text set by the program must not be announced as an edit, otherwise filling the editor would
    // look like typing.
    editor.setText(u"set"_s);
    EXPECT_TRUE(edits.isEmpty());
    // Puts the cursor behind "set", so that the typed mark gives "set!" and not "!set".
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, u"!"_s);
    EXPECT_EQ(edits, QStringList{u"set!"_s});
    EXPECT_EQ(editor.text(), u"set!"_s);

    editor.setEditable(false);
    QTest::keyClicks(&editor, u"x"_s);
    EXPECT_EQ(editor.text(), u"set!"_s);
    // The refused key must leave the text alone and also send no further signal, so the count
    // stays at the one real edit.
    EXPECT_EQ(edits.size(), 1);
}

} // namespace
} // namespace tarnwick
