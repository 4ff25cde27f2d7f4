/*
 * Runs the text editing model against real files and compares the bytes that end up on the disk. A
 * test writes a file, loaded reads it into the model and the fixture's editor, type or edit
 * changes the document, and save runs as a coroutine that answers whether the file itself was
 * written. The first flag of save writes over another program's change, the second says that the
 * user is leaving the file. Messages for the user are read from state().notice(), and touch shifts
 * a file's modification time to imitate a change made elsewhere.
 */
#include "ui/preview/text/TextEditorModel.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "ui/PaneFixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace tarnwick::test {
namespace {

using Phase = TextEditorModel::Phase;

class TextEditorModelTest : public PaneWidgetTest {
protected:
    // A model loaded from the file, with an editor view to take edits from.
    TextEditorModel& loaded(const QString& relative)
    {
        // The same model and editor serve repeated calls, so one test can load several files in a
        // row.
        model_.setTextView(&editor_);
        model_.setApp(&state());
        runTask(model_.load(url(relative)));
        model_.showText();
        return model_;
    }

    // Replaces the whole document, which suits tests that care only about the resulting text. Use
    // type where the untouched characters matter.
    void edit(const QString& text) { editor_.setPlainText(text); }

    // As a user does: removes `removed` characters at `position` and types
    // `typed` there.
    void type(int position, int removed, const QString& typed)
    {
        QTextCursor cursor(editor_.document());
        // Selecting and then inserting replaces the selection, as typing over it does. With
        // removed at 0 the selection is empty and the text is only inserted.
        cursor.setPosition(position);
        cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
        cursor.insertText(typed);
    }
    // characterCount includes the closing paragraph separator that a QTextDocument keeps, so the
    // last place to type is one less: for "one" it is 4 - 1 = 3.
    void typeAtEnd(const QString& typed) { type(editor_.document()->characterCount() - 1, 0, typed); }

    // Shifts the modification time from the one the file has now, not from the clock, and leaves
    // the access time alone through UTIME_OMIT.
    void touch(const QString& relative, double seconds) const
    {
        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(temp / relative).constData(), &status), 0);
        // Added up in whole nanoseconds so that a fraction carries over: .7 s plus 0.4 s becomes
        // one more second and 100'000'000 ns, which keeps the nanosecond field below the billion
        // that utimensat accepts.
        const qint64 ns = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec
                          + qint64(seconds * 1e9);
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(temp / relative).constData(), times, 0), 0);
    }

    // A file that cannot be opened gives "<missing>", so it is not mistaken for an empty one.
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Declared before model_, so the model is destroyed first, while the view it was given still
    // exists.
    QPlainTextEdit editor_;
    TextEditorModel model_;
};

TEST_F(TextEditorModelTest, AFileThatFailsIsNotOfferedAgainUntilItChanges)
{
    // The length is spelled out because the text holds a zero byte, where a plain C string would
    // end: 4 + 1 + 6 = 11.
    temp.file("data.txt", QByteArray("text\0binary", 11));
    const FileItem before(url("data.txt"));
    EXPECT_TRUE(TextEditorModel::canPreview(before));
    EXPECT_EQ(loaded("data.txt").phase(), Phase::fallback);
    // The failed load is remembered for the file as it was then. A modification time 3 seconds
    // later makes it a different state, which may be tried again.
    EXPECT_FALSE(TextEditorModel::canPreview(FileItem(url("data.txt"))));
    touch("data.txt", 3);
    EXPECT_TRUE(TextEditorModel::canPreview(FileItem(url("data.txt"))));
    // Nothing to go back to.
    const qint64 token = model_.resetToken();
    model_.revert();
    // The token rises when text is put in afresh, so an equal token shows that revert did nothing.
    EXPECT_EQ(model_.resetToken(), token);
    EXPECT_FALSE(model_.isEdited());
}

TEST_F(TextEditorModelTest, ACutFileIsReadOnlyAndNeverSaved)
{
    temp.file("big.log", QByteArray(TextFile::kCutThreshold + 1, 'x'));
    TextEditorModel& model = loaded("big.log");
    EXPECT_EQ(model.phase(), Phase::ready);
    EXPECT_TRUE(model.readOnly());
    edit(QStringLiteral("short"));
    // The model holds only part of the file, so writing the editor's text back would lose the
    // rest. The save has to refuse even though the view's text was changed.
    EXPECT_FALSE(runTask(model.save(false, false)));
    EXPECT_EQ(bytes(temp / "big.log").size(), TextFile::kCutThreshold + 1);
}

// Refuses each access call with EACCES, whatever the path, and lets other calls through with 0.
// Declaring an instance is all a test does to put it in force. Permission bits would not do, since
// they do not hold back a test run as root.
class RefusedWrites final : public FileSystemFaults {
public:
    int error(Call call, const QString&) override { return call == Call::access ? EACCES : 0; }
};

TEST_F(TextEditorModelTest, AFileTheUserMayNotWriteIsReadOnly)
{
    temp.file("theirs.txt", "short");
    RefusedWrites refused;
    EXPECT_TRUE(loaded("theirs.txt").readOnly());
    // Short enough to be loaded whole, so the refusal alone made it read only.
    EXPECT_FALSE(model_.content()->truncated);
}

TEST_F(TextEditorModelTest, SavingWithoutEditsWritesNothing)
{
    temp.file("notes.txt", "as it was");
    TextEditorModel& model = loaded("notes.txt");
    EXPECT_FALSE(runTask(model.save(false, false)));
    // Colours laid over the text change no character.
    editor_.document()->markContentsDirty(0, editor_.document()->characterCount());
    EXPECT_FALSE(model.isEdited());
    typeAtEnd(QStringLiteral(" and more"));
    EXPECT_TRUE(model.isEdited());
    // Dropping the typed words leaves nothing to save, so the next save answers false as the first
    // one did.
    model.revert();
    model.showText();
    EXPECT_FALSE(runTask(model.save(false, false)));
    EXPECT_EQ(bytes(temp / "notes.txt"), "as it was");
}

// What the editor shows in another form (a no-break space as a space, a
// line or paragraph separator as a line break, when read as plain text)
// is saved as it was wherever the user did not type.
TEST_F(TextEditorModelTest, AnEditChangesOnlyTheCharactersTyped)
{
    struct Case {
        const char* what;
        QByteArray before;
        // Counted in characters of the decoded text, not in bytes of the file. In the separators
        // case "four" starts at 3 + 1 + 3 + 1 + 5 + 1 = 14, though its byte offset is 18, as each
        // separator takes three bytes.
        int position;
        int removed;
        const char* typed;
        QByteArray after;
    };
    // Some literals are split after \xa0 because a hex escape swallows each hex digit that
    // follows: joined to "francs" or "b", it would take in the f or the b.
    const Case cases[] = {
        {"French spacing", "Bonjour\xc2\xa0!\n\xc2\xab\xc2\xa0Oui\xc2\xa0\xc2\xbb\n", 0, 0, "Eh, ",
         "Eh, Bonjour\xc2\xa0!\n\xc2\xab\xc2\xa0Oui\xc2\xa0\xc2\xbb\n"},
        {"a Latin-1 no-break space", "prix\xa0: 5\xa0" "francs, caf\xe9 cr\xe8me\n", 4, 0, "!",
         "prix!\xa0: 5\xa0" "francs, caf\xe9 cr\xe8me\n"},
        {"line and paragraph separators", "one\xe2\x80\xa8two\xe2\x80\xa9three\nfour", 14, 4, "4",
         "one\xe2\x80\xa8two\xe2\x80\xa9three\n4"},
        {"a key beside a no-break space", "x\xc2\xa0y", 2, 1, "z", "x\xc2\xa0z"},
        {"a typed line break", "a\xc2\xa0" "b", 1, 1, "\n", "a\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.what) + QStringLiteral(".txt");
        temp.file(name, c.before);
        TextEditorModel& model = loaded(name);
        ASSERT_EQ(model.phase(), Phase::ready);
        type(c.position, c.removed, QString::fromUtf8(c.typed));
        ASSERT_TRUE(model.isEdited());
        ASSERT_TRUE(runTask(model.save(false, false)));
        // Comparing bytes also checks the encoding: in the Latin-1 case the no-break space must
        // still be the single byte a0.
        EXPECT_EQ(bytes(temp / name), c.after);
    }
}

TEST_F(TextEditorModelTest, KeysTypedWhileASaveIsWrittenStayEditsAndAreSavedNext)
{
    temp.file("draft.txt", "one");
    TextEditorModel& model = loaded("draft.txt");
    typeAtEnd(QStringLiteral(" two"));
    // A QCoro task starts running when it is called, not when it is awaited, so this save already
    // holds "one two" on the next line.
    QCoro::Task<bool> saving = model.save(false, false);
    // The save took its text; its answer comes on a later turn.
    typeAtEnd(QStringLiteral(" three"));
    ASSERT_TRUE(runTask(std::move(saving)));
    EXPECT_EQ(bytes(temp / "draft.txt"), "one two");
    EXPECT_TRUE(model.isEdited());

    // Two saves at once are written one after the other, the second
    // compared with what the first wrote: no conflict with oneself.
    QCoro::Task<bool> first = model.save(false, false);
    typeAtEnd(QStringLiteral(" four"));
    // Called before the first save has been waited for, with " four" typed in between.
    QCoro::Task<bool> second = model.save(false, false);
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_FALSE(model.showConflict());
    EXPECT_FALSE(model.isEdited());
    EXPECT_EQ(bytes(temp / "draft.txt"), "one two three four");

    // Leaving saves what came after the last save.
    typeAtEnd(QStringLiteral(" five"));
    // The second flag marks a save on leaving, and the notice checked below comes with it.
    EXPECT_TRUE(runTask(model.save(false, true)));
    EXPECT_FALSE(model.isEdited());
    EXPECT_EQ(bytes(temp / "draft.txt"), "one two three four five");
    EXPECT_EQ(state().notice()->text, QStringLiteral("Your changes to “draft.txt” were saved."));
}

TEST_F(TextEditorModelTest, ASaveKeepsTheSavedTextAndItsTimeSoTheListingsNewTimeReloadsNothing)
{
    temp.file("notes.txt", "one\n");
    TextEditorModel& model = loaded("notes.txt");
    edit(QStringLiteral("one\ntwo\n"));
    ASSERT_TRUE(runTask(model.save(false, false)));
    EXPECT_FALSE(model.isEdited());
    EXPECT_EQ(model.content()->text, QStringLiteral("one\ntwo\n"));
    // The model must take over the time its own save gave the file, or the next listing would look
    // like another program's change.
    EXPECT_EQ(model.content()->modified, TextFile::modificationDate(url("notes.txt")));
    EXPECT_EQ(bytes(temp / "notes.txt"), "one\ntwo\n");
    // Saved without leaving: no notice.
    EXPECT_FALSE(state().notice());
    const qint64 token = model.resetToken();
    model.checkExternalChange(FileItem(url("notes.txt")).dateModified);
    settle();
    EXPECT_EQ(model.resetToken(), token);
}

TEST_F(TextEditorModelTest, AnotherProgramsChangeReloadsOnlyPastHalfASecondAndWithoutEdits)
{
    struct Case {
        double moved;
        bool edited;
        bool reloads;
    };
    int index = 0;
    // A shift of 0.4 s lies within the half second that is tolerated and 0.6 s lies past it. At 5
    // s the reload is held back by the edits alone.
    for (const Case c : {Case{0.4, false, false}, Case{0.6, false, true}, Case{5, true, false}}) {
        const QString name = QStringLiteral("changed%1.txt").arg(index++);
        temp.file(name, "before");
        TextEditorModel model;
        QPlainTextEdit view;
        model.setTextView(&view);
        runTask(model.load(url(name)));
        if (c.edited)
            model.setEdited(true);
        // As long as "before", six characters, so the size gives no hint of the change.
        temp.file(name, "after!");
        touch(name, c.moved);
        const qint64 token = model.resetToken();
        // The loaded time is in nanoseconds, so it is divided down to milliseconds before the
        // shift is added, 0.4 becoming 400. Reckoned from the loaded time, the shift is exact,
        // whereas touch adds it to the later time of the rewrite.
        model.checkExternalChange(QDateTime::fromMSecsSinceEpoch(model.content()->modified / 1'000'000
                                                                 + qint64(c.moved * 1000)));
        QTest::qWait(0);
        if (c.reloads)
            EXPECT_TRUE(test::spinUntil([&] { return model.resetToken() == token + 1; })) << c.moved;
        else
            settle();
        EXPECT_EQ(model.resetToken(), token + (c.reloads ? 1 : 0)) << c.moved;
        EXPECT_EQ(model.content()->text, c.reloads ? QStringLiteral("after!") : QStringLiteral("before")) << c.moved;
    }
}

TEST_F(TextEditorModelTest, LeavingAfterAnotherProgramsChangeWritesNumberedSideCopies)
{
    temp.file("report.md", "theirs 1");
    TextEditorModel& model = loaded("report.md");
    temp.file("report.md", "theirs 2");
    touch("report.md", 2);

    edit(QStringLiteral("mine A"));
    // False because report.md itself was not written. The edits still count as dealt with, since
    // the copy holds them.
    EXPECT_FALSE(runTask(model.save(false, true)));
    EXPECT_FALSE(model.isEdited());
    EXPECT_EQ(bytes(temp / "report (edits).md"), "mine A");
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, QStringLiteral("Saved as a copy"));
    EXPECT_EQ(state().notice()->text,
              QStringLiteral("“report.md” was changed by another app, so your edits went to “report (edits).md”."));

    edit(QStringLiteral("mine B"));
    // Answers without a task: the copy is read back on the next line with no event loop run in
    // between.
    EXPECT_FALSE(model.saveLeavingNow());
    EXPECT_EQ(bytes(temp / "report (edits 2).md"), "mine B");
    EXPECT_EQ(bytes(temp / "report (edits).md"), "mine A");
    EXPECT_EQ(bytes(temp / "report.md"), "theirs 2");
    EXPECT_EQ(state().notice()->text,
              QStringLiteral("“report.md” was changed by another app, so your edits went to “report (edits 2).md”."));
    EXPECT_FALSE(model.showConflict());
}

TEST_F(TextEditorModelTest, SideCopyNamesSplitOnlyTheLastExtension)
{
    struct Case {
        const char* name;
        const char* copy;
    };
    // Only the part after the last dot is the extension, so a.tar.gz splits into a.tar and gz. The
    // leading dot of .profile starts no extension, and the mark goes to the end.
    for (const Case c : {Case{"notes.txt", "notes (edits).txt"}, Case{"Makefile", "Makefile (edits)"},
                         Case{"a.tar.gz", "a.tar (edits).gz"}, Case{".profile", ".profile (edits)"}})
        EXPECT_EQ(TextEditorModel::editsCopyURL(url(QString::fromLatin1(c.name))).fileName(),
                  QString::fromLatin1(c.copy))
            << c.name;
    // A dangling link holds its name.
    ASSERT_EQ(QFile::link(temp / "nowhere", temp / "notes (edits).txt"), true);
    // QFile::exists follows links and would call this name free, so the link itself has to be
    // noticed.
    EXPECT_EQ(TextEditorModel::editsCopyURL(url("notes.txt")).fileName(), QStringLiteral("notes (edits 2).txt"));
}

TEST_F(TextEditorModelTest, AConflictWhileStayingAsksAndAFailedSaveTellsWhy)
{
    temp.file("roman.txt", "caf\x81");
    TextEditorModel& model = loaded("roman.txt");
    // A lone byte 81 is not valid UTF-8, and the model settles on Mac Roman, which has no Cyrillic
    // letters. That makes the save below fail before it writes.
    ASSERT_EQ(model.content()->encoding, TextEncoding::macRoman);
    edit(QStringLiteral("Привет"));
    EXPECT_FALSE(runTask(model.save(false, false)));
    EXPECT_TRUE(model.isEdited());
    ASSERT_TRUE(state().notice());
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_EQ(state().notice()->title, QStringLiteral("Couldn't save “roman.txt”"));
    EXPECT_EQ(state().notice()->text,
              QStringLiteral("The text can't be stored in Mac Roman without losing characters."));

    touch("roman.txt", 2);
    // Plain letters fit Mac Roman, so the newer time on the disk is the only obstacle left.
    edit(QStringLiteral("cafe"));
    EXPECT_FALSE(runTask(model.save(false, false)));
    EXPECT_TRUE(model.showConflict());
    EXPECT_TRUE(model.isEdited());
    EXPECT_EQ(bytes(temp / "roman.txt"), "caf\x81");
    // The first flag writes over the other program's change, which the same save without it left
    // alone.
    EXPECT_TRUE(runTask(model.save(true, false)));
    EXPECT_EQ(bytes(temp / "roman.txt"), "cafe");
}

} // namespace
} // namespace tarnwick::test
