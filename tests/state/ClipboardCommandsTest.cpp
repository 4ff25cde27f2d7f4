/*
 * Runs the clipboard commands end to end: a test selects files or fills the clipboard, calls a
 * method of ClipboardCommands, waits for the work to finish, then reads the folders, the tab's
 * selection, the cut mark or the beep count. The clipboard, the CutMark, the beep hook and the
 * installed FolderSource are shared by the whole process, so SetUp and TearDown both reset them.
 * Moves, copies and extractions run on after the command returns, so their tests go through settle
 * before they look at the disk.
 */
#include "actions/archives/ArchiveBrowser.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "files/clipboard/ClipboardReaders.h"
#include "files/clipboard/CutMark.h"
#include "files/clipboard/NoteFiles.h"
#include "platform/process/ProcessRunner.h"
#include "platform/sound/SystemBeep.h"
#include "remote/shelf/ShelfStore.h"
#include "state/FolderStateFixture.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/tools/ToolTabs.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

QStringList sortedNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// Copy, Cut, Paste, Move Items Here, New Tab and the copy of a pocket on the
// offscreen platform's real clipboard, over real folders and a real ZIP
// archive.
class ClipboardCommandsTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        // With this source an archive's URL lists like a folder, which the ZIP test needs.
        FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
        // The hook captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        beepSound = [this] { ++beeps; };
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            temp.file(QStringLiteral("src/") + name, name);
        temp.folder("dst");
        QGuiApplication::clipboard()->clear();
        CutMark::shared().clear();
    }
    void TearDown() override
    {
        beepSound = nullptr;
        FolderSource::install(nullptr);
        CutMark::shared().clear();
        QGuiApplication::clipboard()->clear();
    }

    TabModel& activeTab() { return *state().pane(state().activeSide()).activeTab(); }

    // Lets the transfer or extraction that a command started run to its end.
    void settle(const std::function<bool()>& done)
    {
        // The awaited file can appear while its job is still running, so the end of the job is
        // waited for next, and the listings come last to show the final state. A failed ASSERT
        // leaves settle alone; the calling test runs on.
        ASSERT_TRUE(spinUntil(done));
        spinUntil([&] { return !state().progress().isRunning(); });
        deliverListings();
    }

    void putText(const QString& text)
    {
        // The clipboard takes ownership of the data, so it is not deleted here.
        auto* data = new QMimeData;
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
    }

    int beeps = 0;
};

TEST_F(ClipboardCommandsTest, ACutMovesOnceIntoAnotherFolderAndNotIntoItsOwn)
{
    show(activeTab(), "src", {"a.txt", "b.txt", "c.txt"});
    state().clipboard().cutSelection();
    ASSERT_EQ(CutMark::shared().urls().size(), 3);

    // Into its own folder: a beep, nothing moves, the mark stays.
    state().clipboard().paste(false);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(sortedNames(temp / "src"), (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(CutMark::shared().urls().size(), 3);

    show(activeTab(), "dst");
    state().clipboard().paste(false);
    settle([&] { return sortedNames(temp / "dst").size() == 3; });

    EXPECT_EQ(sortedNames(temp / "dst"), (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(sortedNames(temp / "src").isEmpty()) << "the cut files were copied, not moved";
    EXPECT_TRUE(CutMark::shared().urls().isEmpty());
    // Still the one beep of the refused paste: the move added none.
    EXPECT_EQ(beeps, 1);
}

TEST_F(ClipboardCommandsTest, CopiedFilesAreCopiedByPasteAndMovedByMoveItemsHere)
{
    struct Case {
        const char* what;
        bool move;
        bool sourceStays;
    };
    const Case cases[] = {{"Paste", false, true}, {"Move Items Here", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rounds start alike: a.txt in src and not in dst. A copy left by the first round
        // would satisfy settle at once in the second.
        temp.file("src/a.txt", "a");
        QFile::remove(temp / "dst/a.txt");
        show(activeTab(), "src", {"a.txt"});
        state().clipboard().copySelection();
        ASSERT_EQ(Clipboard::pasteboardFileURLs(), QList<QUrl>{url("src/a.txt")});
        EXPECT_TRUE(CutMark::shared().urls().isEmpty());

        show(activeTab(), "dst");
        state().clipboard().paste(c.move);
        settle([&] { return QFile::exists(temp / "dst/a.txt"); });

        EXPECT_EQ(QFile::exists(temp / "src/a.txt"), c.sourceStays);
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(ClipboardCommandsTest, ACutInsideAnArchiveIsACopyOfTheExtractedEntry)
{
    ProcessRunner::Options options;
    // Run from src, zip stores the entry as plain a.txt, the name the selection below relies on.
    options.directory = temp / "src";
    ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-q", temp / "src/box.zip", "a.txt"}, options).status, 0);
    activeTab().navigate(url("src/box.zip"));
    deliverListings();
    activeTab().setSelection({url("src/box.zip/a.txt")});

    state().clipboard().cutSelection();
    // SetUp emptied the clipboard, so the first file URL on it is the extracted entry.
    settle([&] { return !Clipboard::pasteboardFileURLs().isEmpty(); });
    const QList<QUrl> copies = Clipboard::pasteboardFileURLs();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(CutMark::shared().urls().isEmpty()) << "an extracted entry was marked as cut";

    show(activeTab(), "dst");
    state().clipboard().paste(false);
    settle([&] { return QFile::exists(temp / "dst/a.txt"); });
    EXPECT_TRUE(QFile::exists(localPath(copies.first()))) << "the extracted copy was moved";
    EXPECT_EQ(ArchiveBrowser::split(url("src/box.zip/a.txt"))->second, "a.txt");
}

TEST_F(ClipboardCommandsTest, APictureOrTextBecomesANewSelectedFileAndBlankTextBeeps)
{
    show(activeTab(), "dst");
    // The name is stamped from the fixture's clock, so both pastes of the picture ask for the same
    // name and the second gets a 2.
    const QString stamp = Clipboard::pasteTimestamp(clock->date().toLocalTime());
    struct Case {
        const char* what;
        std::function<void()> put;
        QString made;  // none: a beep
    };
    // The size, 4 by 3, is compared with the pasted file's at the end.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // As a screenshot tool offers it: PNG data.
    const auto putPicture = [&] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        auto* data = new QMimeData;
        data->setData("image/png", png);
        QGuiApplication::clipboard()->setMimeData(data);
    };
    const std::vector<Case> cases{
        {"a picture", putPicture, "Image " + stamp + ".png"},
        {"the same picture again", putPicture,
         "Image " + stamp + " 2.png"},
        {"text", [&] { putText("\n  Shopping list\nmilk\n"); }, "Shopping list.txt"},
        {"white space", [&] { putText(" \n\t "); }, {}},
        // The disk would read a name only up to the NUL, the file "hello"
        // beside it: the note's name goes without.
        {"text holding a NUL", [&] { putText(QStringLiteral("hello") + QChar(u'\0')); }, "hello.txt"},
    };
    temp.file("dst/hello", "mine");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beeps = 0;
        // Compared after the paste: unchanged for blank text, one entry longer otherwise.
        const QStringList before = sortedNames(temp / "dst");
        c.put();

        state().clipboard().paste(false);
        deliverListings();

        if (c.made.isEmpty()) {
            EXPECT_EQ(beeps, 1);
            EXPECT_EQ(sortedNames(temp / "dst"), before);
            continue;
        }
        EXPECT_EQ(beeps, 0);
        ASSERT_TRUE(QFile::exists(temp / "dst/" + c.made));
        EXPECT_EQ(activeTab().selection(), QSet<QUrl>{url("dst/" + c.made)});
        EXPECT_EQ(sortedNames(temp / "dst").size(), before.size() + 1);
    }
    // Still the four bytes of "mine": the note went to hello.txt beside it.
    EXPECT_EQ(QFile(temp / "dst/hello").size(), 4);
    QImage read(temp / "dst/Image " + stamp + ".png");
    EXPECT_EQ(read.size(), picture.size()) << "the file holds no PNG of the picture";
}

TEST_F(ClipboardCommandsTest, AWebLinkIsNoFileToPaste)
{
    const QUrl link(QStringLiteral("https://example.com/shots/page.html"));
    // The colon and the slashes of the link turn into dashes, so :// gives three, and .txt is
    // added.
    const QString note = "https---example.com-shots-page.html.txt";
    struct Case {
        const char* what;
        QList<QUrl> urls;
        QString text;
        QString made;  // the one new entry of the folder
    };
    const Case cases[] = {
        // As a browser copies a link: its URL and its text.
        {"a link with its text", {link}, link.toString(), note},
        // Qt reads the URL list as the text.
        {"a link alone", {link}, {}, note},
        {"a link before a copied file", {link, url("src/a.txt")}, {}, "a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder starts empty in each round, so its listing must equal the one name in made.
        QDir(temp / "dst").removeRecursively();
        temp.folder("dst");
        show(activeTab(), "dst");
        beeps = 0;
        auto* data = new QMimeData;
        data->setUrls(c.urls);
        if (!c.text.isEmpty())
            data->setText(c.text);
        QGuiApplication::clipboard()->setMimeData(data);

        state().clipboard().paste(false);
        // A note and a copied file are both awaited by name, since the third case starts a copy
        // rather than writing a note.
        settle([&] { return QFile::exists(temp / "dst/" + c.made); });

        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(sortedNames(temp / "dst"), QStringList{c.made});
        if (c.made == note) {
            EXPECT_EQ(activeTab().selection(), QSet<QUrl>{url("dst/" + note)});
            QFile file(temp / "dst/" + note);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), link.toString().toUtf8());
        }
    }
}

TEST_F(ClipboardCommandsTest, NewTabUsesACopiedLocationOnceAndNoneWhenThePaneIsFull)
{
    show(activeTab(), "src");
    temp.file("dst/pick.txt", "p");
    PaneModel& pane = state().pane(state().activeSide());
    // One tab is left, so the counts of two and three below are exact.
    state().toolTabs().closeOtherTabs(pane, &activeTab());
    deleteDroppedTabs();
    // The path names a file, so the new tab opens on its folder, dst, with the file selected.
    putText(temp / "dst/pick.txt");

    state().clipboard().newTab(pane);
    deliverListings();
    ASSERT_EQ(pane.tabs().size(), 2);
    EXPECT_EQ(localPath(activeTab().url()), temp / "dst");
    EXPECT_EQ(activeTab().selection(), QSet<QUrl>{url("dst/pick.txt")});

    // The clipboard still holds the same path; the second tab must not take it up again.
    state().clipboard().newTab(pane);
    deliverListings();
    ASSERT_EQ(pane.tabs().size(), 3);
    EXPECT_EQ(localPath(activeTab().url()), temp / "dst") << "an ordinary tab opens on the active tab's folder";
    EXPECT_TRUE(activeTab().selection().isEmpty()) << "the location was used twice";

    while (pane.tabs().size() < 6)
        pane.openTab();
    // A fresh location, so the unchanged count comes from the full pane and not from a path
    // already used.
    putText(temp / "src/a.txt");
    state().clipboard().newTab(pane);
    EXPECT_EQ(pane.tabs().size(), 6);
}

TEST_F(ClipboardCommandsTest, APocketCopyCarriesTheTextOfTextFilesUnderTwoMillionBytes)
{
    struct Case {
        qsizetype size;
        bool carriesText;
    };
    // The limit itself is out: 1,999,999 bytes carry their text, 2,000,000 do not. The content is
    // ASCII, so bytes and characters agree in number.
    for (const Case c : {Case{1'999'999, true}, Case{2'000'000, false}}) {
        SCOPED_TRACE(c.size);
        const QByteArray content(c.size, 'x');
        const QString file = temp.file(QStringLiteral("big-%1.md").arg(c.size), content);
        // Pocket 0 still holds the first round's file in the second, so it is emptied to make the
        // count of one exact.
        state().shelf().empty(0);
        state().shelf().reload();
        ASSERT_EQ(state().shelf().add({fileURL(file)}, 0), 1);
        state().shelf().reload();
        ASSERT_EQ(state().shelf().slots()[0].size(), 1);

        state().clipboard().copyPocket(0);

        const QList<QUrl> urls = Clipboard::pasteboardFileURLs();
        ASSERT_EQ(urls.size(), 1);
        EXPECT_EQ(lastPathComponent(urls.first()), lastPathComponent(fileURL(file)));
        // Compared as a whole, because the clipboard may offer other text, such as the URL list,
        // for the larger file.
        EXPECT_EQ(Clipboard::pasteboardString() == QString::fromLatin1(content), c.carriesText);
    }
    // Pocket 1 is empty, so copying it beeps.
    state().shelf().empty(1);
    state().shelf().reload();
    beeps = 0;
    state().clipboard().copyPocket(1);
    EXPECT_EQ(beeps, 1);
}

} // namespace
} // namespace tarnwick::test
