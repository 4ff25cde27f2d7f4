/*
 * Exercises the page that shows one parked item: whether it opens as an editable note or as a
 * preview, and what saving, copying, taking out and deleting do to it. open() builds the page and
 * waits until its file has been judged; the tests then type or press buttons and wait for a
 * signal, since the work may finish later than the call. Outcomes are read from the disk, the
 * shelf's list, the journal and the page's status.
 */
#include "ui/shelf/ShelfItemDetail.h"

#include "core/journal/OperationJournal.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/process/ProcessRunner.h"
#include "support/EventLoop.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/ThemeText.h"
#include "ui/preview/QuickLookPreview.h"
#include "ui/shelf/ShelfFixture.h"

#include <QLocale>
#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class ShelfItemDetailTest : public test::ShelfViewTest {
protected:
    // The page of a parked item, shown, with its file read.
    ShelfItemDetail& open(const QString& name)
    {
        // The old page must go before its window. The window is its parent and would delete it
        // too, leaving `page` to delete it a second time.
        page.reset();
        host = std::make_unique<QWidget>();
        page = std::make_unique<ShelfItemDetail>(state(), parked(name), 0, host.get());
        backs = std::make_unique<QSignalSpy>(page.get(), &ShelfItemDetail::back);
        (new QVBoxLayout(host.get()))->addWidget(page.get());
        host->resize(340, 500);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get(), int(test::kEventWait.count())));
        // The kind is empty until the file has been looked at, and a test that typed earlier could
        // meet an editor without its text.
        EXPECT_TRUE(test::spinUntil([&] { return page->kind().has_value(); }));
        return *page;
    }

    void type(const QString& text)
    {
        page->editor().setFocus();
        QTest::keyClicks(&page->editor(), text);
    }

    // Counts the answers since watchSaves(), including those of saves that failed or were held
    // back, so a second save waits for 2.
    void waitSaved(int count)
    {
        EXPECT_TRUE(test::spinUntil([&] { return saves->count() >= count; }));
    }

    // Belongs after open(), as it listens to the page of that moment, and before the save whose
    // answer is wanted.
    void watchSaves() { saves = std::make_unique<QSignalSpy>(page.get(), &ShelfItemDetail::saveAnswered); }

    // Copies here and waits for the answer, listening before the copy
    // starts so that an answer however early is heard.
    void copyHere()
    {
        QSignalSpy answered(page.get(), &ShelfItemDetail::actionAnswered);
        page->copyHere();
        // The spy is asked first because wait() hears only signals that come after it has begun.
        EXPECT_TRUE(!answered.isEmpty() || answered.wait(int(test::kEventWait.count())));
    }

    // Members are destroyed in reverse order: the spies, then the page, then the window. The page
    // is thus gone before its parent could delete it.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<ShelfItemDetail> page;
    std::unique_ptr<QSignalSpy> backs;
    std::unique_ptr<QSignalSpy> saves;
};

// Text of exactly `size` bytes in short lines, which the editor lays out
// quickly.
QByteArray lines(qsizetype size)
{
    QByteArray text;
    text.reserve(size);
    // Adds whole lines of 64 bytes while they fit, and the rest is filled with `b`. For 1'999'999
    // that is 31'249 lines, or 1'999'936 bytes, and 63 more; 2'000'000 is exactly 31'250 lines.
    while (text.size() + 64 <= size)
        text += QByteArray(63, 'a') + '\n';
    return text + QByteArray(size - text.size(), 'b');
}

TEST_F(ShelfItemDetailTest, SmallTextIsEditedAndEverythingElsePreviewed)
{
    struct Case {
        QString name;
        QByteArray content;
        ShelfItemDetail::Kind kind;
    };
    // The first two lie on either side of the limit: 1'999'999 bytes are still edited, 2'000'000
    // are previewed. The firmware bytes are given with their length because they contain zeros, at
    // which a plain C string would end.
    const QList<Case> cases{
        {u"edge.txt"_s, lines(1'999'999), ShelfItemDetail::Kind::note},
        {u"big.txt"_s, lines(2'000'000), ShelfItemDetail::Kind::preview},
        {u"README"_s, "plain words\n", ShelfItemDetail::Kind::note},
        // A binary without extension: editing it would rewrite it as text.
        {u"firmware"_s, QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + QByteArray(100, 'x'), ShelfItemDetail::Kind::preview},
        {u"picture.png"_s, QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="),
         ShelfItemDetail::Kind::preview},
    };
    for (const Case& c : cases)
        park(c.name, c.content);
    for (const Case& c : cases) {
        open(c.name);
        EXPECT_EQ(page->kind(), c.kind) << c.name.toStdString();
        EXPECT_EQ(page->editor().isVisibleTo(page.get()), c.kind == ShelfItemDetail::Kind::note) << c.name.toStdString();
        EXPECT_EQ(page->preview() != nullptr, c.kind == ShelfItemDetail::Kind::preview) << c.name.toStdString();
    }
    // The page still open is that of the last case, the picture.
    EXPECT_EQ(page->editor().text(), QString()) << "a previewed file got text in the editor";
}

TEST_F(ShelfItemDetailTest, AFolderAndAPipeArePreviewedWithoutWaiting)
{
    QDir(pocketPath()).mkdir(u"Folder"_s);
    // A pipe without extension counts as a note by its name and size; a
    // read of it would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pocketPath() + u"/pipe"_s).constData(), 0600), 0);
    state().shelf().reload();
    for (const QString& name : {u"Folder"_s, u"pipe"_s}) {
        // The wait inside open() is part of the test: a page stuck on reading the pipe would never
        // learn its kind and fail there.
        open(name);
        EXPECT_EQ(page->kind(), ShelfItemDetail::Kind::preview) << name.toStdString();
    }
}

TEST_F(ShelfItemDetailTest, ALatin1NoteIsDecodedAndSavedAsUtf8)
{
    const QString path = park(u"letter"_s, "caf\xe9 au lait");
    open(u"letter"_s);
    // The single byte e9 is not valid UTF-8 and is read as Latin-1, where it stands for é. Once
    // saved, the letter takes the two bytes c3 a9.
    EXPECT_EQ(page->editor().text(), u"café au lait"_s);
    watchSaves();
    // The cursor stands at the start after loading, so it is moved to the end before the typing.
    QTest::keyClick(&page->editor(), Qt::Key_End, Qt::ControlModifier);
    type(u"!"_s);
    page->save();
    waitSaved(1);
    EXPECT_EQ(contentOf(path), QByteArray("caf\xc3\xa9 au lait!"));
    EXPECT_EQ(page->status(), u"Saved"_s);
}

TEST_F(ShelfItemDetailTest, SaveIsOnlyOnForEditsAndCtrlSSaves)
{
    const QString path = park(u"empty.txt"_s, "");
    open(u"empty.txt"_s);
    EXPECT_FALSE(page->saveButton().isEnabled()) << "the load counted as an edit";
    watchSaves();
    type(u"hello"_s);
    EXPECT_TRUE(page->saveButton().isEnabled());
    QTest::keyClick(&page->editor(), Qt::Key_S, Qt::ControlModifier);
    waitSaved(1);
    EXPECT_EQ(page->status(), u"Saved"_s);
    EXPECT_TRUE(page->statusLine().isVisibleTo(page.get()));
    EXPECT_FALSE(page->saveButton().isEnabled());
    EXPECT_EQ(contentOf(path), QByteArray("hello"));
}

TEST_F(ShelfItemDetailTest, EscapeWritesNothingUneditedAndSavesEditsFirst)
{
    const QString path = park(u"plan.txt"_s, "old line\n");
    // The inode gives away a save that puts a new file in place of the old, even when the bytes
    // are the same.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    open(u"plan.txt"_s);
    QTest::keyClick(&page->editor(), Qt::Key_Escape);
    ASSERT_EQ(backs->count(), 1);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "an unedited note was written";

    open(u"plan.txt"_s);
    page->editor().selectAll();
    type(u"new line"_s);
    QTest::keyClick(&page->editor(), Qt::Key_Escape);
    // The page goes back only after the save, so the file can be read as soon as the signal is
    // there. The spy was made anew by open(), hence 1 and not 2.
    EXPECT_TRUE(test::spinUntil([&] { return backs->count() == 1; }));
    EXPECT_EQ(contentOf(path), QByteArray("new line"));
    EXPECT_EQ(state().shelf().snippets().value(fileURL(path)), u"new line"_s) << "the row's line did not follow";
}

TEST_F(ShelfItemDetailTest, ANoteChangedOnDiskIsReplacedOnlyWhenSavedAgain)
{
    const QString path = park(u"shared.txt"_s, "mine");
    open(u"shared.txt"_s);
    watchSaves();
    {
        // The new text differs in length too, so the change can be told even if the time stamp is
        // too coarse. Leaving the block closes the file and writes it out.
        QFile other(path);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write("written meanwhile elsewhere");
    }
    type(u"!"_s);
    QTest::keyClick(&page->editor(), Qt::Key_Escape);
    waitSaved(1);
    EXPECT_EQ(contentOf(path), QByteArray("written meanwhile elsewhere"));
    EXPECT_EQ(backs->count(), 0) << "left with the edits held back";
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->status().contains(u"changed on disk"_s));
    // The first save only warned. A second one, after the warning, replaces the file with the
    // edited text.
    page->save();
    waitSaved(2);
    EXPECT_EQ(contentOf(path), QByteArray("!mine"));
    EXPECT_EQ(page->status(), u"Saved"_s);
}

TEST_F(ShelfItemDetailTest, AFailedSaveKeepsTheEdits)
{
    const QString path = park(u"kept.txt"_s, "text");
    open(u"kept.txt"_s);
    watchSaves();
    // Comes after park() and open(), so that it is the save that meets the refusal.
    test::RefusedUnder refusing(pocketPath(), {FileSystemFaults::Call::write, FileSystemFaults::Call::create});
    type(u"more "_s);
    page->save();
    waitSaved(1);
    EXPECT_EQ(page->status(), u"Could not save"_s);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton().isEnabled());
    EXPECT_EQ(page->editor().text(), u"more text"_s);
    EXPECT_EQ(contentOf(path), QByteArray("text"));
}

TEST_F(ShelfItemDetailTest, CopyHereAddsFreeNamesEachRecordedAsACopy)
{
    park(u"brief.txt"_s, "brief");
    open(u"brief.txt"_s);
    const qsizetype copies = journalCount(JournalEntry::Kind::copy);
    for (int round = 0; round < 3; ++round) {
        copyHere();
        EXPECT_EQ(page->status(), u"Copied to Projects"_s);
    }
    // Three rounds give the plain name, then `(copy)`, then `(copy 2)`. Sorted by name, `(copy 2)`
    // comes first because a blank sorts before a closing bracket.
    EXPECT_EQ(QDir(temp / u"Projects"_s).entryList(QDir::Files, QDir::Name),
              (QStringList{u"brief (copy 2).txt"_s, u"brief (copy).txt"_s, u"brief.txt"_s}));
    // The journal entry may arrive after the copy has answered, so it gets a wait of its own.
    EXPECT_TRUE(test::spinUntil([&] { return journalCount(JournalEntry::Kind::copy) == copies + 3; }));
    EXPECT_TRUE(inPocket(u"brief.txt"_s));
}

TEST_F(ShelfItemDetailTest, ACopyThatFailsSaysSoWithTheName)
{
    park(u"brief.txt"_s, "brief");
    open(u"brief.txt"_s);
    test::RefusedUnder refusing(temp / u"Projects"_s, {FileSystemFaults::Call::create, FileSystemFaults::Call::write});
    copyHere();
    EXPECT_EQ(page->status(), u"Could not copy brief.txt"_s);
    EXPECT_TRUE(QDir(temp / u"Projects"_s).isEmpty());
}

TEST_F(ShelfItemDetailTest, CopyHereInsideAZipBeepsAndCopiesNothing)
{
    temp.file(u"content/inner.txt"_s, "inner");
    ProcessRunner::Options options;
    options.directory = temp / u"content"_s;
    // Run inside the content folder, so that the archive holds the file under its bare name.
    ASSERT_EQ(ProcessRunner::run(u"/usr/bin/zip"_s, {u"-qr"_s, temp / u"Bundle.zip"_s, u"inner.txt"_s}, options).status, 0);
    park(u"brief.txt"_s, "brief");
    TabModel& tab = *state().pane(PaneSide::left).activeTab();
    tab.navigate(url(u"Bundle.zip"_s + u"/"_s));
    settle();
    // The precondition of the test: inside the archive the tab has no plain folder that could take
    // a file.
    ASSERT_FALSE(tab.plainFolderURL().has_value());
    open(u"brief.txt"_s);
    for (QAbstractButton* button : {&page->copyHereButton(), &page->takeOutButton()})
        button->click();
    EXPECT_EQ(beeps, 2);
    // Gives a copy or move started in spite of the beep time to show before the checks that
    // nothing happened.
    settle();
    EXPECT_TRUE(inPocket(u"brief.txt"_s));
    EXPECT_EQ(page->status(), QString());
    EXPECT_EQ(backs->count(), 0);
}

TEST_F(ShelfItemDetailTest, TakeOutMovesTheItemAndGoesBack)
{
    park(u"brief.txt"_s, "brief");
    open(u"brief.txt"_s);
    const qsizetype moves = journalCount(JournalEntry::Kind::move);
    page->takeOut();
    EXPECT_TRUE(test::spinUntil([&] { return backs->count() == 1; }));
    EXPECT_EQ(contentOf(temp / u"Projects/brief.txt"_s), QByteArray("brief"));
    EXPECT_FALSE(inPocket(u"brief.txt"_s));
    EXPECT_FALSE(QFile::exists(pocketPath() + u"/brief.txt"_s));
    EXPECT_TRUE(test::spinUntil([&] { return journalCount(JournalEntry::Kind::move) == moves + 1; }));
}

TEST_F(ShelfItemDetailTest, TheTrashDeletesThePocketCopyForGood)
{
    park(u"brief.txt"_s, "brief");
    open(u"brief.txt"_s);
    page->trashButton().click();
    EXPECT_TRUE(test::spinUntil([&] { return backs->count() == 1; }));
    EXPECT_FALSE(QFile::exists(pocketPath() + u"/brief.txt"_s));
    EXPECT_FALSE(inPocket(u"brief.txt"_s));
    // Deleted outright: nothing may turn up in the home's trash folder.
    EXPECT_EQ(trashed(), QStringList());
}

TEST_F(ShelfItemDetailTest, CopyAllPutsTheTextOnTheClipboard)
{
    park(u"brief.txt"_s, "line one\nline two");
    open(u"brief.txt"_s);
    page->copyAllButton().click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"line one\nline two"_s);
    EXPECT_EQ(page->status(), u"Copied to clipboard"_s);
}

TEST(ShelfItemDetailInfoTest, TheInfoLineShowsSizeAndDateOrADash)
{
    FileItem item;
    item.size = 1'500'000;
    // Sizes are in decimal units, so 1'500'000 bytes read as 1.5 MB. The dash stands for the date
    // not yet set.
    EXPECT_EQ(ShelfItemDetail::infoText(item), u"1.5 MB · —"_s);
    item.dateModified = QDateTime(QDate(2026, 3, 4), QTime(9, 7));
    // The date as the lists write it: ISO 8601 in the C locale, the
    // region's form in another.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ShelfItemDetail::infoText(item), u"1.5 MB · 2026-03-04 09:07"_s);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ShelfItemDetail::infoText(item), u"1.5 MB · 04.03.2026 09:07"_s);
    // The default locale holds for the whole process and must be put back for later tests.
    QLocale::setDefault(before);
}

TEST_F(ShelfItemDetailTest, ADoubleClickInTheNoteSelectsItAll)
{
    park(u"words.txt"_s, "several words\non two lines");
    open(u"words.txt"_s);
    QTest::mouseDClick(page->editor().viewport(), Qt::LeftButton, {}, QPoint(20, 12));
    // Qt's text cursor gives a line break in a selection as U+2029, not as a newline.
    EXPECT_EQ(page->editor().textCursor().selectedText(), u"several words\u2029on two lines"_s);
}

} // namespace
} // namespace tarnwick
