/*
 * Tests the shelf, three pocket folders on disk that take files, pictures and text and hand them
 * on to other folders. The fixture gives each test its own home folder, journal and manual clock,
 * and the tests compare what the store reports with what is really on disk. Files put into a
 * pocket behind the store's back show up after reload(). Journal entries arrive through the event
 * loop, so tests process events before they look at what was recorded.
 */
#include "files/clipboard/NoteFiles.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "remote/shelf/ShelfStore.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QStringList names(const QList<FileItem>& items)
{
    QStringList list;
    for (const FileItem& item : items)
        list.append(item.name);
    return list;
}

// Hidden and system entries are included, so a leftover temporary file or a dangling link also
// shows up in a comparison. Sorting by name puts "a (copy).txt" before "a.txt", because a space
// comes before a dot.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// A file that cannot be opened gives "(none)", so a missing file is not mistaken for an empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The assertion needs a function returning void, and when it fails it leaves this helper but not
// the test that called it.
void setModified(const QString& path, time_t seconds)
{
    const utimbuf times{seconds, seconds};
    ASSERT_EQ(::utime(nativePath(path).constData(), &times), 0);
}

class ShelfStoreTest : public TempHomeTest {
protected:
    // The clipboard belongs to the whole process, so what one test put there would otherwise reach
    // the next.
    ~ShelfStoreTest() override { QGuiApplication::clipboard()->clear(); }

    QString pocket(int index) const { return localPath(store.pocketFolder(index)); }

    // The clipboard takes ownership of `data`, so callers allocate it with new, do not delete it
    // and use a fresh object for each paste.
    static void putOnClipboard(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }

    // Encodes a tiny picture to bytes, so a test can offer image/tiff alone, without the
    // ready-made image that Qt would add through setImageData.
    static QByteArray tiffPicture()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "TIFF");
        return bytes;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The journal and the clock have to come before the store, since members are built in the
    // order they are declared and the store is given both.
    OperationJournal journal{temp / "journal.json"};
    ShelfStore store{std::nullopt, journal, clock};
};

TEST_F(ShelfStoreTest, AFreshShelfHasThreeEmptyPocketFoldersInTheDataFolder)
{
    EXPECT_EQ(store.root(), fileURL(AppFolders::applicationData() + "/Shelf"));
    EXPECT_EQ(entries(localPath(store.root())), (QStringList{"slot-1", "slot-2", "slot-3"}));
    for (int index = 0; index < ShelfStore::pocketCount; ++index) {
        EXPECT_TRUE(store.slots()[index].isEmpty());
        EXPECT_EQ(store.totalSize(index), 0);
    }
    EXPECT_TRUE(store.snippets().isEmpty());
}

TEST_F(ShelfStoreTest, AddingCopiesUnderFreeNamesAndCountsOnlyWhatWasCopied)
{
    const QString file = temp.file("Report.pdf", "12345");
    // The same source three times in one call forces a new free name for the second and the third
    // copy.
    const QList<QUrl> threeTimes(3, fileURL(file));

    EXPECT_EQ(store.add(threeTimes, 1), 3);
    EXPECT_EQ(entries(pocket(1)), (QStringList{"Report (copy 2).pdf", "Report (copy).pdf", "Report.pdf"}));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(store.slots()[1].size(), 3);
    // Three copies of five bytes each.
    EXPECT_EQ(store.totalSize(1), 15);

    // A source that does not exist is left out of the count and leaves nothing in the pocket.
    EXPECT_EQ(store.add({fileURL(temp / "missing.txt")}, 2), 0);
    EXPECT_TRUE(entries(pocket(2)).isEmpty());
}

TEST_F(ShelfStoreTest, PastingTakesFilesFirstThenAPictureThenText)
{
    const QString file = temp.file("a.txt", "a");
    auto* both = new QMimeData;
    both->setUrls({fileURL(file)});
    both->setText(QStringLiteral("ignored text"));
    putOnClipboard(both);
    EXPECT_EQ(store.paste(0), QStringLiteral("Added 1 file(s)"));
    EXPECT_EQ(entries(pocket(0)), QStringList{"a.txt"});

    auto* missing = new QMimeData;
    // Neither URL names a file that can be copied. The clipboard still counts as holding files, so
    // the answer is a count of 0 and not a try at another kind of content.
    missing->setUrls({fileURL(temp / "gone.txt"), QUrl(QStringLiteral("https://example.com/a.txt"))});
    putOnClipboard(missing);
    EXPECT_EQ(store.paste(0), QStringLiteral("Added 0 file(s)"));
    EXPECT_EQ(entries(pocket(0)), QStringList{"a.txt"});

    // A screenshot held only as TIFF, pasted twice in the same second.
    const QString image = QStringLiteral("Image ") + Clipboard::pasteTimestamp(clock->date());
    for (int time = 0; time < 2; ++time) {
        auto* picture = new QMimeData;
        picture->setData(QStringLiteral("image/tiff"), tiffPicture());
        putOnClipboard(picture);
        EXPECT_EQ(store.paste(1), QStringLiteral("Image saved"));
    }
    EXPECT_EQ(entries(pocket(1)), (QStringList{image + " 2.png", image + ".png"}));
    // The bytes are checked as well as the name: the TIFF has to be converted to PNG, not just
    // saved with another ending.
    EXPECT_TRUE(contentOf(pocket(1) + u'/' + image + ".png").startsWith("\x89PNG"));

    // The name comes from the first line that is not blank, trimmed, with the colon and the slash
    // each replaced by a hyphen. The text loses the blank space at its start but keeps the two
    // spaces before the inner line break.
    QGuiApplication::clipboard()->setText(QStringLiteral("\n\n  Notes: 2024/05  \nbody"));
    EXPECT_EQ(store.paste(2), QStringLiteral("Text saved"));
    EXPECT_EQ(entries(pocket(2)), QStringList{"Notes- 2024-05.txt"});
    EXPECT_EQ(contentOf(pocket(2) + "/Notes- 2024-05.txt"), QByteArray("Notes: 2024/05  \nbody"));

    // Text made up of blank space alone gives no note, so the pocket has to stay as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral(" \n\t\n"));
    store.paste(2);
    EXPECT_EQ(entries(pocket(2)), QStringList{"Notes- 2024-05.txt"});

    // A NUL stays in the note and out of its name.
    const QString held = QStringLiteral("data") + QChar(u'\0') + QStringLiteral("dump");
    QGuiApplication::clipboard()->setText(held);
    EXPECT_EQ(store.paste(2), QStringLiteral("Text saved"));
    EXPECT_EQ(entries(pocket(2)), (QStringList{"Notes- 2024-05.txt", "datadump.txt"}));
    EXPECT_EQ(contentOf(pocket(2) + "/datadump.txt"), held.toUtf8());

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(store.paste(2), QStringLiteral("Clipboard is empty"));
    EXPECT_EQ(entries(pocket(2)), (QStringList{"Notes- 2024-05.txt", "datadump.txt"}));
}

TEST_F(ShelfStoreTest, APastedPictureNeverGoesThroughADanglingLink)
{
    const QString outside = temp.folder("elsewhere");
    const QString image = QStringLiteral("Image ") + Clipboard::pasteTimestamp(clock->date()) + ".png";
    // The link has the very name the picture would get, and its target does not exist. A check
    // that follows links would call that name free, and an ordinary write would then create the
    // target outside the pocket.
    ASSERT_EQ(::symlink(nativePath(outside + "/planted.png").constData(),
                        nativePath(pocket(0) + u'/' + image).constData()),
              0);
    auto* picture = new QMimeData;
    picture->setData(QStringLiteral("image/tiff"), tiffPicture());
    putOnClipboard(picture);

    EXPECT_EQ(store.paste(0), QStringLiteral("Image saved"));

    EXPECT_FALSE(QFile::exists(outside + "/planted.png"));
    // The name without its four-character ending, then the next free number.
    const QString written = pocket(0) + u'/' + image.chopped(4) + " 2.png";
    EXPECT_TRUE(contentOf(written).startsWith("\x89PNG"));
    EXPECT_TRUE(QFileInfo(pocket(0) + u'/' + image).isSymLink());
}

TEST_F(ShelfStoreTest, PocketsListNewestFirstWithoutHiddenItemsAndPreviewSmallTextFiles)
{
    const QString p = pocket(0);
    // These files are copied in directly, not through the store, so it knows nothing of them until
    // reload().
    QFile::copy(temp.file("src/old.txt", "old line\n"), p + "/old.txt");
    QFile::copy(temp.file("src/README", "\n  no extension  \n"), p + "/README");
    QFile::copy(temp.file("src/LOUD.TXT", "capitals"), p + "/LOUD.TXT");
    QFile::copy(temp.file("src/.hidden.txt", "hidden"), p + "/.hidden.txt");
    QFile::copy(temp.file("src/long.md", QByteArray(100, 'm')), p + "/long.md");
    QFile::copy(temp.file("src/photo.png", "not text"), p + "/photo.png");
    QDir().mkpath(p + "/folder.txt");
    QFile big(p + "/big.log");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The log starts with a line that could be previewed and is then stretched to 3,000,000 bytes,
    // so its size is what rules it out.
    big.write("first line\n");
    big.resize(3'000'000);
    big.close();
    const QStringList order{"README", "long.md", "LOUD.TXT", "folder.txt", "big.log", "photo.png", "old.txt"};
    // Each item is made one minute older than the one before it, after all of them exist. The list
    // mixes names, kinds and letter case, so sorting by name or putting folders first would not
    // give the same order.
    for (qsizetype at = 0; at < order.size(); ++at)
        setModified(p + u'/' + order[at], 1'700'000'000 - time_t(at) * 60);

    store.reload();

    EXPECT_EQ(names(store.slots()[0]), order);
    const auto snippet = [&](const QString& name) { return store.snippets().value(fileURL(p + u'/' + name)); };
    EXPECT_EQ(snippet("README"), QStringLiteral("no extension"));
    EXPECT_EQ(snippet("LOUD.TXT"), QStringLiteral("capitals"));
    EXPECT_EQ(snippet("old.txt"), QStringLiteral("old line"));
    // A preview is cut after 80 characters and an ellipsis is added; the file holds 100.
    EXPECT_EQ(snippet("long.md"), QString(80, u'm') + QChar(0x2026));
    EXPECT_EQ(store.snippets().size(), 4) << "no preview for the big log, the folder or the picture";

    // A preview goes with its file.
    QFile::remove(p + "/old.txt");
    store.reload();
    EXPECT_FALSE(store.snippets().contains(fileURL(p + "/old.txt")));
}

TEST_F(ShelfStoreTest, UnloadingMovesUnderFreeNamesAndRecordsOneEntry)
{
    const QString p = pocket(0);
    QFile::copy(temp.file("src/a.txt", "a"), p + "/a.txt");
    QFile::copy(temp.file("src/b.txt", "b"), p + "/b.txt");
    const QString destination = temp.folder("dest");
    temp.file("dest/a.txt", "already here");
    store.reload();

    // The flag chooses a move, and with no items given the whole pocket goes.
    store.unload(0, fileURL(destination), true);

    EXPECT_TRUE(store.slots()[0].isEmpty());
    EXPECT_EQ(entries(destination), (QStringList{"a (copy).txt", "a.txt", "b.txt"}));
    EXPECT_EQ(contentOf(destination + "/a.txt"), QByteArray("already here"));
    EXPECT_EQ(contentOf(destination + "/a (copy).txt"), QByteArray("a"));
    EXPECT_TRUE(journal.entries().isEmpty()) << "the entry is added from the event loop";
    // Delivers the queued entry. Both files must be in this one entry, so that the unloading
    // counts as a single operation.
    QCoreApplication::processEvents();
    ASSERT_EQ(journal.entries().size(), 1);
    const JournalEntry& entry = journal.entries().front();
    EXPECT_EQ(entry.kind, JournalEntry::Kind::move);
    // A set, because the order of the items within the entry is not part of what is tested.
    QSet<std::pair<QString, QString>> pairs;
    for (const JournalEntry::Item& item : entry.items)
        pairs.insert({item.from.value_or(QString()), item.to.value_or(QString())});
    EXPECT_EQ(pairs, (QSet<std::pair<QString, QString>>{{p + "/a.txt", destination + "/a (copy).txt"},
                                                         {p + "/b.txt", destination + "/b.txt"}}));
}

TEST_F(ShelfStoreTest, UnloadingCopiesOneItemAndRecordsNothingWhenNothingWent)
{
    const QString p = pocket(1);
    QFile::copy(temp.file("src/a.txt", "a"), p + "/a.txt");
    QFile::copy(temp.file("src/b.txt", "b"), p + "/b.txt");
    store.reload();
    const QString destination = temp.folder("dest");
    // Both files were made at nearly the same moment, so which of them is listed first is not
    // certain; a.txt is picked by name from either end.
    const FileItem a = store.slots()[1].back().name == "a.txt" ? store.slots()[1].back() : store.slots()[1].front();

    store.unload(1, fileURL(destination), false, QList<FileItem>{a});
    QCoreApplication::processEvents();
    EXPECT_EQ(entries(destination), QStringList{"a.txt"});
    // A copy leaves the pocket as it was, including the item that was copied.
    EXPECT_EQ(entries(p), (QStringList{"a.txt", "b.txt"}));
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().front().kind, JournalEntry::Kind::copy);

    // Items gone from the pocket cannot move: nothing is recorded.
    const QList<FileItem> listed = store.slots()[1];
    QFile::remove(p + "/a.txt");
    QFile::remove(p + "/b.txt");
    store.unload(1, fileURL(destination), true, listed);
    QCoreApplication::processEvents();
    // The one entry is still that of the copy above.
    EXPECT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(entries(destination), QStringList{"a.txt"});
}

TEST_F(ShelfStoreTest, EmptyingTrashesUnrecordedAndRemovingDeletesOneItem)
{
    QFile::copy(temp.file("src/a.txt", "a"), pocket(0) + "/a.txt");
    QFile::copy(temp.file("src/b.txt", "b"), pocket(2) + "/b.txt");
    QFile::copy(temp.file("src/c.txt", "c"), pocket(2) + "/c.txt");
    store.reload();

    store.empty(0);
    EXPECT_TRUE(store.slots()[0].isEmpty());
    // The trash lies in the test's own home folder, so nothing reaches the user's real one.
    const QString trashFiles = home.path() + "/.local/share/Trash/files";
    EXPECT_EQ(entries(trashFiles), QStringList{"a.txt"});

    store.remove(fileURL(pocket(2) + "/b.txt"));
    EXPECT_EQ(names(store.slots()[2]), QStringList{"c.txt"});
    // Still a.txt alone: b.txt was deleted outright and did not pass through the trash.
    EXPECT_EQ(entries(trashFiles), QStringList{"a.txt"});
    // Without this the check below would prove nothing, since an entry would still be waiting in
    // the event loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal.entries().isEmpty());
}

} // namespace
