/*
 * Exercises the popover of one pocket: its header, its item list, the quick note, the paste, copy,
 * unload and empty buttons, and the page of a single item. A test parks files, opens a popover on
 * the shared state and then presses its real buttons, reading the outcome from the status text,
 * the rows and the files on disk. Saving a note and unloading are awaited through the popover's
 * own answer signal, while pasting, copying and emptying are checked straight after the click.
 */
#include "ui/shelf/ShelfPopover.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/ThemeText.h"
#include "support/EventLoop.h"
#include "ui/shelf/ShelfFixture.h"
#include "ui/shelf/ShelfItemDetail.h"
#include "ui/shelf/ShelfItemRow.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class ShelfPopoverTest : public test::ShelfViewTest {
protected:
    // Takes the pocket's index from zero, so index 0 is titled "Pocket 1". A second call builds a
    // new popover and then destroys the previous one, so pointers to the old rows or detail page
    // must not be used after it.
    ShelfPopover& openPopover(int pocket = 0)
    {
        popover = std::make_unique<ShelfPopover>(state(), pocket);
        popover->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(popover.get(), int(test::kEventWait.count())));
        return *popover;
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (const ShelfItemRow* row : popover->rows())
            names.append(row->item().name);
        return names;
    }

    // Clicks `button` and waits for the popover's answer to it. The spy
    // listens before the click: work done by the time its answer is awaited
    // (a refused write, say) answers within the click itself.
    void clickAndWaitForAnswer(QAbstractButton& button)
    {
        QSignalSpy answered(popover.get(), &ShelfPopover::actionAnswered);
        button.click();
        EXPECT_TRUE(!answered.isEmpty() || answered.wait(int(test::kEventWait.count())));
    }

    std::unique_ptr<ShelfPopover> popover;
};

TEST_F(ShelfPopoverTest, AnEmptyPocketSaysSoAndOffersOnlyPasteAndTheNote)
{
    openPopover(0);
    EXPECT_EQ(popover->titleLine().text(), u"Pocket 1"_s);
    EXPECT_EQ(popover->countLine().text(), u"empty"_s);
    EXPECT_TRUE(popover->hintLine().isVisible());
    EXPECT_TRUE(popover->hintLine().text().startsWith(u"Drop files here"_s));
    EXPECT_FALSE(popover->list().isVisible());
    EXPECT_FALSE(popover->copyButton().isEnabled());
    EXPECT_FALSE(popover->unloadButton().isEnabled());
    EXPECT_FALSE(popover->emptyButton().isEnabled());
    EXPECT_TRUE(popover->pasteButton().isEnabled());
    EXPECT_TRUE(popover->draftEditor().isEditable());
    EXPECT_EQ(popover->width(), ShelfPopover::kWidth);
}

TEST_F(ShelfPopoverTest, TheHeaderCountsItemsAndTheirSizeAndFollowsTheStore)
{
    // Sizes are shown in decimal units: two files of 500,000 bytes make "1 MB", and the third one
    // below makes "1.5 MB".
    park(u"a.bin"_s, QByteArray(500'000, 'a'), 1);
    park(u"b.bin"_s, QByteArray(500'000, 'b'), 1);
    openPopover(1);
    EXPECT_EQ(popover->titleLine().text(), u"Pocket 2"_s);
    EXPECT_EQ(popover->countLine().text(), u"2 · 1 MB"_s);
    // Parked while the popover is already open, so the header and the rows must follow the store
    // without a new opening.
    park(u"c.bin"_s, QByteArray(500'000, 'c'), 1);
    EXPECT_EQ(popover->countLine().text(), u"3 · 1.5 MB"_s);
    EXPECT_EQ(popover->rows().size(), 3);
    EXPECT_TRUE(popover->copyButton().isEnabled());
}

TEST_F(ShelfPopoverTest, ALongListScrollsWhileTheNoteAndButtonsStayInView)
{
    // Thirty rows need more room than kListHeight gives, so the list has to stop growing and
    // scroll.
    for (int at = 0; at < 30; ++at)
        park(u"item %1.txt"_s.arg(at), "x");
    openPopover();
    // The new size and any pending layout must be in place before heights and positions are
    // measured.
    popover->adjustSize();
    QCoreApplication::processEvents();
    EXPECT_EQ(popover->list().height(), ShelfPopover::kListHeight);
    EXPECT_GT(popover->list().verticalScrollBar()->maximum(), 0);
    // The editor and the button may sit inside other widgets, so their corners are mapped to the
    // popover before they are compared with its area.
    const QRect inside = popover->rect();
    for (QWidget* kept : {static_cast<QWidget*>(&popover->draftEditor()), static_cast<QWidget*>(&popover->emptyButton())})
        EXPECT_TRUE(inside.contains(QRect(kept->mapTo(popover.get(), QPoint()), kept->size())));
}

TEST_F(ShelfPopoverTest, AQuickNoteIsSavedFirstAndABlankOneCannotBe)
{
    park(u"older.txt"_s, "older");
    openPopover();
    popover->draftEditor().setFocus();
    // Three spaces and a line break are still a blank note, so saving stays disabled although the
    // draft is not empty.
    QTest::keyClicks(&popover->draftEditor(), u"   "_s);
    QTest::keyClick(&popover->draftEditor(), Qt::Key_Return);
    EXPECT_FALSE(popover->saveNoteButton().isEnabled());
    // With everything selected, the typing replaces the blank draft; otherwise the saved note
    // would begin with those spaces.
    popover->draftEditor().selectAll();
    QTest::keyClicks(&popover->draftEditor(), u"Call notes"_s);
    // Return adds a line break and does not save. The first line then names the file, "Call
    // notes.txt", and the file holds both lines.
    QTest::keyClick(&popover->draftEditor(), Qt::Key_Return);
    QTest::keyClicks(&popover->draftEditor(), u"ask about the date"_s);
    ASSERT_TRUE(popover->saveNoteButton().isEnabled());
    clickAndWaitForAnswer(popover->saveNoteButton());
    // The new note comes before older.txt, which was parked first.
    EXPECT_EQ(rowNames().value(0), u"Call notes.txt"_s);
    EXPECT_EQ(contentOf(pocketPath() + u"/Call notes.txt"_s), QByteArray("Call notes\nask about the date"));
    EXPECT_EQ(popover->draftEditor().text(), QString());
    EXPECT_EQ(popover->status(), u"Note saved"_s);
    EXPECT_FALSE(popover->saveNoteButton().isEnabled());
}

TEST_F(ShelfPopoverTest, ANoteThatWasNotWrittenKeepsTheDraft)
{
    openPopover();
    // Held in a named variable so that it lasts to the end of the test; a temporary would be gone
    // before the save is tried.
    test::RefusedUnder refusing(pocketPath(), {FileSystemFaults::Call::write, FileSystemFaults::Call::create,
                                               FileSystemFaults::Call::rename});
    popover->draftEditor().setFocus();
    QTest::keyClicks(&popover->draftEditor(), u"Call notes"_s);
    clickAndWaitForAnswer(popover->saveNoteButton());
    EXPECT_EQ(popover->status(), u"Could not save the note"_s);
    // The draft is the user's one copy of the text when the write fails, so it must stay, with the
    // save button enabled for another try.
    EXPECT_EQ(popover->draftEditor().text(), u"Call notes"_s);
    EXPECT_TRUE(popover->saveNoteButton().isEnabled());
    EXPECT_TRUE(popover->rows().isEmpty());
}

TEST_F(ShelfPopoverTest, PasteTakesFilesAPictureOrText)
{
    openPopover();
    temp.file(u"Projects/one.txt"_s, "1");
    temp.file(u"Projects/two.txt"_s, "2");
    // The clipboard takes ownership of the data it is given, which is why this is allocated with
    // new and not deleted here.
    auto* files = new QMimeData;
    files->setUrls({url(u"Projects/one.txt"_s), url(u"Projects/two.txt"_s)});
    QGuiApplication::clipboard()->setMimeData(files);
    popover->pasteButton().click();
    EXPECT_EQ(popover->status(), u"Added 2 file(s)"_s);
    EXPECT_TRUE(inPocket(u"one.txt"_s) && inPocket(u"two.txt"_s));

    // The picture is offered as encoded PNG bytes under its MIME type, with no file behind it, so
    // the pocket has to make up a name.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    auto* image = new QMimeData;
    image->setData(u"image/png"_s, png);
    QGuiApplication::clipboard()->setMimeData(image);
    popover->pasteButton().click();
    EXPECT_EQ(popover->status(), u"Image saved"_s);
    // The test checks the start and the end of the name; what stands between them is left open.
    EXPECT_TRUE(std::ranges::any_of(rowNames(), [](const QString& name) {
        return name.startsWith(u"Image "_s) && name.endsWith(u".png"_s);
    }));

    // Setting text replaces the whole clipboard, so the picture is no longer on offer. The words
    // themselves become the file name.
    QGuiApplication::clipboard()->setText(u"pasted words"_s);
    popover->pasteButton().click();
    EXPECT_EQ(popover->status(), u"Text saved"_s);
    EXPECT_TRUE(inPocket(u"pasted words.txt"_s));
    // Two files, one picture and one text make four rows.
    EXPECT_EQ(popover->rows().size(), 4);
}

TEST_F(ShelfPopoverTest, CopyPutsThePocketsFilesAndNoteTextOnTheClipboard)
{
    park(u"photo.png"_s, "picture bytes");
    park(u"readme.md"_s, "# Notes");
    openPopover();
    popover->copyButton().click();
    EXPECT_EQ(popover->status(), u"Copied to clipboard"_s);
    // The clipboard still owns this data, so it is read here and not freed.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    QStringList names;
    for (const QUrl& each : data->urls())
        names.append(each.fileName());
    // Sorted because the order of the urls is not part of what is tested.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"photo.png"_s, u"readme.md"_s}));
    // The note alone adds to the text; the picture goes along as a url, and its bytes do not turn
    // up here.
    EXPECT_EQ(data->text(), u"# Notes"_s);
}

TEST_F(ShelfPopoverTest, UnloadAllCopiesIntoTheCurrentFolderAndKeepsTheItems)
{
    park(u"a.txt"_s, "pocket a");
    park(u"b.txt"_s, "pocket b");
    // The target folder already has an a.txt, so the pocket's file must land beside it as "a
    // (copy).txt", while b.txt keeps its name.
    temp.file(u"Projects/a.txt"_s, "mine");
    openPopover();
    clickAndWaitForAnswer(popover->unloadButton());
    EXPECT_EQ(popover->status(), u"Copied to Projects"_s);
    EXPECT_EQ(QDir(temp / u"Projects"_s).entryList(QDir::Files, QDir::Name),
              (QStringList{u"a (copy).txt"_s, u"a.txt"_s, u"b.txt"_s}));
    EXPECT_EQ(contentOf(temp / u"Projects/a.txt"_s), QByteArray("mine"));
    EXPECT_EQ(popover->rows().size(), 2);
}

TEST_F(ShelfPopoverTest, EmptyingMovesEverythingToTheTrash)
{
    park(u"a.txt"_s, "a");
    park(u"b.txt"_s, "b");
    openPopover();
    // There is no wait after this click: the rows, the count and the Trash must be right by the
    // time it returns.
    popover->emptyButton().click();
    EXPECT_TRUE(popover->rows().isEmpty());
    EXPECT_EQ(popover->countLine().text(), u"empty"_s);
    QStringList inTrash = trashed();
    inTrash.sort();
    EXPECT_EQ(inTrash, (QStringList{u"a.txt"_s, u"b.txt"_s}));
}

TEST_F(ShelfPopoverTest, ARowOpensItsPageAndTakingItOutReturnsToTheList)
{
    park(u"a.txt"_s, "a");
    park(u"b.txt"_s, "b");
    openPopover();
    // On an empty list value(0) gives a null pointer, which the next check reports instead of a
    // crash.
    ShelfItemRow* row = popover->rows().value(0);
    ASSERT_NE(row, nullptr);
    // Copied now, because the row may be gone once its item has left the pocket.
    const QString name = row->item().name;
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    ASSERT_NE(popover->detail(), nullptr);
    EXPECT_TRUE(popover->detail()->isVisible());
    EXPECT_FALSE(popover->list().isVisible());
    // The item is moved out, not copied: it must leave the list and turn up in Projects. The page
    // closes by itself when that is done, hence the wait.
    popover->detail()->takeOut();
    EXPECT_TRUE(test::spinUntil([&] { return popover->detail() == nullptr; }));
    EXPECT_TRUE(popover->list().isVisible());
    EXPECT_FALSE(rowNames().contains(name));
    EXPECT_TRUE(QFile::exists(temp / u"Projects/"_s + name));
}

TEST_F(ShelfPopoverTest, TheBackActionReturnsAndANewOpeningStartsOnAnEmptyList)
{
    park(u"a.txt"_s, "a");
    openPopover();
    popover->open(popover->rows().value(0)->item());
    ASSERT_NE(popover->detail(), nullptr);
    popover->detail()->backButton().click();
    EXPECT_EQ(popover->openItem(), std::nullopt);
    EXPECT_TRUE(popover->list().isVisible());

    // An open page and a draft are left behind on purpose, so that the next popover can show that
    // neither is carried over.
    popover->open(popover->rows().value(0)->item());
    popover->draftEditor().setText(u"draft"_s);
    openPopover();
    EXPECT_EQ(popover->detail(), nullptr);
    EXPECT_TRUE(popover->list().isVisible());
    EXPECT_EQ(popover->draftEditor().text(), QString());
    EXPECT_EQ(popover->status(), QString());
    EXPECT_FALSE(popover->statusLine().isVisible());
}

} // namespace
} // namespace tarnwick
