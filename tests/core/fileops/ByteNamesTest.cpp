/*
 * Takes files and folders whose names are not valid UTF-8 through listing, copying, moving,
 * renaming, trashing, deleting, hiding and linking, and checks that the exact name bytes survive.
 * Tests give names as raw byte arrays, turn them into URLs with `at`, and look at the disk again
 * through byte-based helpers, so a lossy conversion to text shows up as a file that cannot be
 * found. Several tests then undo the operation from its journal entry and expect the file back
 * under its old bytes. Text meant for display is held to another rule: there an undecodable byte
 * appears as U+FFFD.
 */
#include "core/fileops/CopyMoveFixture.h"

#include "core/fileops/DragTypes.h"
#include "core/fileops/FileOpsCopyMove.h"
#include "core/fileops/FileOpsDelete.h"
#include "core/fileops/FileOpsHidden.h"
#include "core/fileops/FileOpsLinks.h"
#include "core/fileops/FileOpsNewItems.h"
#include "core/fileops/PlacementChecks.h"
#include "core/files/FolderPaths.h"
#include "core/listing/FolderListing.h"
#include "core/listing/FolderSource.h"
#include "core/recordings/MediaVideoCheck.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/trash/Trash.h"
#include "support/ByteFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <climits>

#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Files whose names are Latin-1 bytes, as old disks and archives hold them.
class ByteNamesTest : public CopyMoveTest, protected ByteFiles {
protected:
    // The tests below also spell these names out: "caf\xe9.txt" for the file and "\xe9t\xe9" for
    // the folder. The byte E9 is é in Latin-1, but in UTF-8 it opens a longer sequence that does
    // not follow here, so the names cannot be decoded.
    static constexpr const char* kName = kLatin1Name;
    static constexpr const char* kFolder = kLatin1Folder;

    // CopyMoveTest comes first in the list of bases, so `temp` is already built when its path is
    // handed to ByteFiles. Swapping the bases would use it before it exists.
    ByteNamesTest() : ByteFiles(temp.path()) {}

    // The Trash in the home holds such names too.
    ~ByteNamesTest() override { removeTree(QFile::encodeName(home.path())); }

    // Joins bytes, not QStrings, so that no decoding can alter the folder's name.
    static QByteArray inFolder(const QByteArray& name) { return QByteArray(kFolder) + '/' + name; }
};

// Separates the two forms of a listed name: the URL must lead back to the exact bytes, while the
// name is only text to show.
TEST_F(ByteNamesTest, ListingKeepsTheNameBytesInTheUrl)
{
    makeFolder(kFolder);
    write(QByteArray(kFolder) + '/' + kName, "hello");

    const FolderListing listing = FolderListing::readLocal(at(kFolder));
    ASSERT_EQ(listing.items.size(), 1);
    const FileItem& item = listing.items[0];
    EXPECT_EQ(nativePath(item.url), native(QByteArray(kFolder) + '/' + kName));
    // One undecodable byte becomes one replacement character. The original byte cannot be
    // recovered from this text, which is why operations have to start from the URL.
    EXPECT_EQ(item.name, QStringLiteral("caf\uFFFD.txt"));
    EXPECT_EQ(item.ext, "txt");
    // Five bytes is the length of "hello", so the entry was looked up by its real path and not by
    // its display name.
    EXPECT_EQ(item.size, 5);
    EXPECT_NE(item.dateModified, distantPast());
    EXPECT_FALSE(item.isDirectory);
}

// Three operations run on one file: a copy into "dst", a duplicate beside the original, and a move
// into the folder with the undecodable name. The move and a copy are then undone.
TEST_F(ByteNamesTest, CopyMoveAndTheirUndoReachTheFile)
{
    makeFolder(kFolder);
    write(kName, "hello");
    temp.folder("dst");

    QCoro::waitFor(FileOps::copyOrMove({at(kName)}, url("dst"), false, NameConflicts::ask, {.progress = progress, .journal = journal, .prompter = prompter}));
    EXPECT_EQ(bytes(QByteArray("dst/") + kName), "hello");
    EXPECT_TRUE(prompts.empty());

    // Copied again into its own folder: a duplicate beside it, no question.
    QCoro::waitFor(FileOps::copyOrMove({at(kName)}, QUrl::fromLocalFile(temp.path()), false,
                                       NameConflicts::ask, {.progress = progress, .journal = journal, .prompter = prompter}));
    EXPECT_EQ(bytes("caf\xe9 (copy).txt"), "hello");
    EXPECT_TRUE(asked.empty());

    QCoro::waitFor(FileOps::copyOrMove({at(kName)}, at(kFolder), true, NameConflicts::ask, {.progress = progress, .journal = journal, .prompter = prompter}));
    EXPECT_FALSE(there(kName));
    EXPECT_EQ(bytes(QByteArray(kFolder) + '/' + kName), "hello");
    EXPECT_TRUE(prompts.empty());

    const QList<JournalEntry> entries = journal.entries();
    // Gives the first journal entry of a kind. The iterator is dereferenced at once, so an entry
    // of that kind must exist.
    const auto entry = [&](Kind kind) {
        return *std::find_if(entries.cbegin(), entries.cend(), [&](const JournalEntry& e) { return e.kind == kind; });
    };
    ASSERT_EQ(entries.size(), 3);
    // `undo` gives a sentence when it has to refuse and nullopt when it went through. The move is
    // undone first, which brings the original back to its place before the copy is dealt with.
    EXPECT_EQ(undo(entry(Kind::move)), std::nullopt);
    EXPECT_EQ(bytes(kName), "hello");
    EXPECT_FALSE(there(QByteArray(kFolder) + '/' + kName));
    EXPECT_EQ(undo(entry(Kind::copy)), std::nullopt);
    EXPECT_FALSE(there(QByteArray("dst/") + kName));
}

TEST_F(ByteNamesTest, RenameInAFolderWhoseNameIsNotUtf8AndItsUndo)
{
    makeFolder(kFolder);
    write(QByteArray(kFolder) + '/' + kName, "hello");
    const QUrl item = at(QByteArray(kFolder) + '/' + kName);

    // The typed name is UTF-8; the folder keeps its own bytes.
    const QUrl renamed = childURL(fileURL(parentPath(item)), QStringLiteral("résumé.txt"));
    // The resulting path mixes two encodings: E9 stays a single byte in the folder's name, while
    // each é of the typed name becomes C3 A9. Encoding the whole path anew as UTF-8 would name a
    // folder that does not exist.
    EXPECT_EQ(nativePath(renamed), native(QByteArray(kFolder) + "/r\xc3\xa9sum\xc3\xa9.txt"));
    ASSERT_EQ(renameItem(nativePath(item), nativePath(renamed), true), 0);
    EXPECT_EQ(lastPathComponent(renamed), QStringLiteral("résumé.txt"));

    // renameItem is called directly here, so the test writes the journal entry that the undo works
    // from. Its paths are strings made by localPath and must still lead back to the bytes.
    const JournalEntry entry{.kind = Kind::rename,
                             .items = {{.from = localPath(item), .to = localPath(renamed)}}};
    journal.add(entry);
    EXPECT_EQ(undo(entry), std::nullopt);
    EXPECT_EQ(bytes(QByteArray(kFolder) + '/' + kName), "hello");
    EXPECT_FALSE(there(QByteArray(kFolder) + "/r\xc3\xa9sum\xc3\xa9.txt"));
}

// Follows one file into the Trash and back. The recorded entry's `to` is the place where the item
// landed, and the undo depends on it.
TEST_F(ByteNamesTest, TrashAndItsUndoPutTheFileBack)
{
    write(kName, "hello");
    const FileOps::TrashOutcome outcome = FileOps::moveToTrash({at(kName)}, true, trashItemReturningURL, journal);
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_FALSE(there(kName));
    ASSERT_TRUE(outcome.recorded.has_value());
    ASSERT_TRUE(outcome.recorded->items[0].to.has_value());
    // The place in the Trash is checked on disk, since a recorded path that had lost the name's
    // bytes would lead nowhere.
    EXPECT_TRUE(entryStatus(nativePath(*outcome.recorded->items[0].to)).has_value());

    EXPECT_EQ(undo(*outcome.recorded), std::nullopt);
    EXPECT_EQ(bytes(kName), "hello");
}

// The folder is not empty and holds a file with the same undecodable name, so deleting it means
// finding the inner entry by its bytes too.
TEST_F(ByteNamesTest, DeleteRemovesTheFile)
{
    write(kName, "hello");
    makeFolder(kFolder);
    write(QByteArray(kFolder) + '/' + kName, "inner");
    EXPECT_TRUE(FileOps::deleteItems({at(kName), at(kFolder)}).isEmpty());
    EXPECT_FALSE(there(kName));
    EXPECT_FALSE(there(kFolder));
}

// The Trash's own records keep the bytes: the info file's path and the
// folder-size line are percent-encodings of them, as other programs read
// them back. The item inside the folder reaches the Trash at all only when
// its folder is found by its bytes.
TEST_F(ByteNamesTest, TrashRecordsTheBytesOfEachItemsPathAndUndoPutsThemBack)
{
    write(kName, "top");
    makeFolder("\xe9x");
    write("\xe9x/a", "a");
    makeFolder(kFolder);
    write(inFolder(kName), "inner");

    // The order of the items matters: the top-level file arrives first and keeps its name in the
    // Trash, so the file of the same name from inside the folder is the one that gets numbered.
    const FileOps::TrashOutcome outcome = FileOps::moveToTrash(
        {at(kName), at("\xe9x"), at(inFolder(kName))}, true, trashItemReturningURL, journal);
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.value(0).message.toStdString();
    EXPECT_FALSE(there(kName));
    EXPECT_FALSE(there("\xe9x"));
    EXPECT_FALSE(there(inFolder(kName)));

    // The second "caf\xe9.txt" gets a number in the Trash.
    const QByteArray trash = QFile::encodeName(homeTrash());
    // Slashes are exempt from the encoding, so the path keeps its separators and only the names
    // are escaped.
    const QByteArray tempPath = QFile::encodeName(temp.path()).toPercentEncoding("/");
    // infoName is the raw name of the record on disk, while path is the percent-encoded text
    // expected inside it. For the numbered item the two differ: the record is "caf\xe9 2.txt", but
    // its path still ends in the original "caf%E9.txt".
    const struct {
        QByteArray infoName;
        QByteArray path;
    } records[] = {
        {QByteArray(kName), tempPath + "/caf%E9.txt"},
        {"\xe9x", tempPath + "/%E9x"},
        {"caf\xe9 2.txt", tempPath + "/%E9t%E9/caf%E9.txt"},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.path.toStdString());
        const QByteArray info = readWholeFile(trash + "/info/" + record.infoName + ".trashinfo", test::kTestFileBytes).content;
        // The newlines on both sides make the whole line match, so a longer path that merely
        // starts the same way does not pass.
        EXPECT_TRUE(info.contains("\nPath=" + record.path + '\n')) << info.toStdString();
    }
    // Of the three items only "\xe9x" is a folder, so the last line must be its own. What stands
    // before the name on that line is left unchecked.
    const QByteArray sizes = readWholeFile(trash + "/directorysizes", test::kTestFileBytes).content;
    EXPECT_TRUE(sizes.endsWith(" %E9x\n")) << sizes.toStdString();

    // The entry must be present before it is dereferenced; a fatal assertion ends the test here
    // instead.
    ASSERT_TRUE(outcome.recorded.has_value());
    EXPECT_EQ(undo(*outcome.recorded), std::nullopt);
    EXPECT_EQ(bytes(kName), "top");
    EXPECT_EQ(bytes("\xe9x/a"), "a");
    EXPECT_EQ(bytes(inFolder(kName)), "inner");
}

// The new names are plain ASCII, so what is tested is the parent: its bytes must reach the call
// that creates the entry and the URL that is handed back.
TEST_F(ByteNamesTest, NewFolderAndNewTextFileAreMadeInsideAFolderWhoseNameIsNotUtf8)
{
    makeFolder(kFolder);
    const std::optional<QUrl> folder = FileOps::newFolder(QStringLiteral("untitled folder"), at(kFolder), journal);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(nativePath(*folder), native(inFolder("untitled folder")));
    // value_or keeps a missing entry from being dereferenced, which would be undefined behaviour.
    EXPECT_EQ(entryStatus(nativePath(*folder)).value_or(EntryStatus{}).type, EntryStatus::Type::folder);
    QCoreApplication::sendPostedEvents(&journal);  // the entry is added by a queued call
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(undo(journal.entries().first()), std::nullopt);
    EXPECT_FALSE(there(inFolder("untitled folder")));

    const std::optional<QUrl> file = FileOps::newTextFile(QStringLiteral("notes"), at(kFolder));
    ASSERT_TRUE(file.has_value());
    // The name was given as "notes"; newTextFile adds the extension.
    EXPECT_EQ(nativePath(*file), native(inFolder("notes.txt")));
    EXPECT_EQ(bytes(inFolder("notes.txt")), "");
}

// "dst/A" already exists but lacks the undecodable subfolder, so the merge has to create that
// folder before it can copy the file below it.
TEST_F(ByteNamesTest, MergingMakesTheMissingFoldersBelowAFolderWhoseNameIsNotUtf8)
{
    makeFolder(kFolder);
    makeFolder(inFolder("A"));
    makeFolder(inFolder("A/") + kFolder);
    write(inFolder("A/") + kFolder + '/' + kName, "deep");
    makeFolder(inFolder("dst"));
    makeFolder(inFolder("dst/A"));
    write(inFolder("dst/A/kept.txt"), "kept");
    // One answer is enough: only "A" exists on both sides, and what lies below it in the source
    // meets nothing of the same name.
    answers = {answer(ConflictChoice::merge)};

    QCoro::waitFor(FileOps::copyOrMove({at(inFolder("A"))}, at(inFolder("dst")), false, NameConflicts::ask,
                                       {.progress = progress, .journal = journal, .prompter = prompter}));
    EXPECT_TRUE(prompts.empty()) << prompts.front().toStdString();
    EXPECT_EQ(bytes(inFolder("dst/A/") + kFolder + '/' + kName), "deep");
    // Still there only if "A" was merged; replacing the folder would have removed this file.
    EXPECT_EQ(bytes(inFolder("dst/A/kept.txt")), "kept");
}

// The ".hidden" list lives in the item's folder and holds the item's name
// as bytes, as other programs on the desktop read it.
TEST_F(ByteNamesTest, HidingWritesTheNameBytesIntoTheListOfAFolderWhoseNameIsNotUtf8)
{
    makeFolder(kFolder);
    write(inFolder(kName), "x");
    // A line that belongs to another item. It has to survive both toggles, so the list must be
    // edited and not written afresh.
    write(inFolder(".hidden"), "other\n");
    const QString item = localPath(at(inFolder(kName)));

    FileOps::toggleHidden({at(inFolder(kName))});
    EXPECT_EQ(bytes(inFolder(".hidden")), QByteArray("other\n") + kName + '\n');
    // Reads the state back through FileResources, so the bytes written to the list must also match
    // when the item is looked up.
    EXPECT_EQ(FileResources().read(item).value_or(FileResources::Values{}).isHidden, true);

    // The second call reverses the first and takes out only this item's line.
    FileOps::toggleHidden({at(inFolder(kName))});
    EXPECT_EQ(bytes(inFolder(".hidden")), "other\n");
    EXPECT_EQ(FileResources().read(item).value_or(FileResources::Values{}).isHidden, false);
}

// Sentences name items as text to show: a byte that is not UTF-8 appears
// as U+FFFD, never as a stray surrogate.
TEST_F(ByteNamesTest, SentencesShowNamesThatAreNotUtf8AsText)
{
    makeFolder(kFolder);
    makeFolder(inFolder("inner"));
    write(inFolder(kName), "taken");
    // Undoes a move that never took place, with a hand-made entry: `to` is where the undo looks
    // for the item, and `from` is where it would put it back. This allows each refusal to be set
    // up directly.
    const auto undoMove = [this](const QByteArray& from, const QByteArray& to) {
        return undo({.kind = Kind::move, .items = {{.from = localPath(at(from)), .to = localPath(at(to))}}});
    };
    // Each sentence is a function, so it is produced inside the loop under its own trace. The
    // literal "d\xe9" "cs" is split because a hex escape takes in each hex digit that follows, and
    // the "c" would otherwise become part of it.
    const struct {
        const char* what;
        std::function<std::optional<QString>()> sentence;
        QString expected;
    } cases[] = {
        {"into itself", [&] { return FileOps::intoItselfProblem(at(kFolder), at(inFolder("inner")), true); },
         QStringLiteral("Can’t move “\uFFFDt\uFFFD” into itself.")},
        {"replacing what holds the item",
         [&] { return FileOps::cannotReplaceMessage(at(kFolder), at(inFolder(kName)), false); },
         QStringLiteral("“\uFFFDt\uFFFD” can’t be replaced because it contains “caf\uFFFD.txt”, the item "
                        "you’re copying.")},
        {"undo of an item gone", [&] { return undoMove("x", "gon\xe9"); },
         QStringLiteral("“gon\uFFFD” is no longer there.")},
        {"undo onto a taken place", [&] { return undoMove(inFolder(kName), inFolder("inner")); },
         QStringLiteral("“caf\uFFFD.txt” already exists in \uFFFDt\uFFFD.")},
        {"folder inside an archive",
         [&] { return FolderSource::current()->list(at(inFolder("b.zip/d\xe9" "cs")), FolderPlace::archive).message; },
         QStringLiteral("“d\uFFFDcs” lies inside an archive, and folders inside archives can't be browsed yet.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> sentence = c.sentence();
        // Compares optionals, so a case that gives no sentence at all fails as well.
        EXPECT_EQ(sentence, c.expected) << sentence.value_or("<none>").toStdString();
    }
}

// After a restart the journal is read from its file: the paths in it must
// still name the items' bytes, so the undo reaches them.
TEST_F(ByteNamesTest, AJournalReadAfterARestartStillUndoesAMoveOfAFileWhoseNameIsNotUtf8)
{
    makeFolder(kFolder);
    write(kName, "hello");
    QCoro::waitFor(FileOps::copyOrMove({at(kName)}, at(kFolder), true, NameConflicts::ask,
                                       {.progress = progress, .journal = journal, .prompter = prompter}));
    ASSERT_EQ(bytes(inFolder(kName)), "hello");
    // Has to come before the second journal is built, because that one knows only what is in the
    // file.
    journal.save(true);

    OperationJournal restarted(home.path() + "/journal.json");
    // Checks the round trip through the file first, so a failure of the undo below cannot be
    // blamed on altered entries.
    ASSERT_EQ(restarted.entries(), journal.entries());
    ASSERT_EQ(restarted.entries().size(), 1);
    // Runs on the restarted journal and its own entry, so only paths read back from disk lead to
    // the file.
    EXPECT_EQ(QCoro::waitFor(JournalUndo::undo(restarted, restarted.entries().first(), FileOps::trashWithOwnerWrite,
                                               nullptr, StudioTrack::followMove)),
              std::nullopt);
    EXPECT_EQ(bytes(kName), "hello");
    EXPECT_FALSE(there(inFolder(kName)));
}

// Lookups that ask whether a path inside a folder whose name is not UTF-8
// leads to a file: the archive a path passes through, and the sync bytes of
// a transport stream.
TEST_F(ByteNamesTest, FilesInsideAFolderWhoseNameIsNotUtf8AreFoundByTheirBytes)
{
    makeFolder(kFolder);
    write(inFolder("bundle.zip"), "PK");
    // Transport stream packets are 188 bytes long and begin with the byte 0x47. With 189 bytes,
    // index 0 and index 188 hold the starts of two packets, the shortest content that shows the
    // spacing.
    QByteArray stream(189, '\0');
    stream[0] = 0x47;
    stream[188] = 0x47;
    write(inFolder("clip.ts"), stream);

    // Splits at the first ".zip" that `isFile` accepts, keeping the bytes.
    const ArchiveSplitter splitAtZip = [](const QUrl& url, const std::function<bool(const QUrl&)>& isFile)
        -> std::optional<std::pair<QUrl, QString>> {
        const QString path = localPath(url);
        // `end` is the position just past ".zip". When nothing is found, indexOf gives -1 and
        // `end` becomes 3, which the test for less than 4 catches. Otherwise left(end) is the
        // archive and mid(end + 1) skips the slash, leaving "docs/a.txt" for the first path below.
        const qsizetype end = path.indexOf(QStringLiteral(".zip/")) + 4;
        if (end < 4 || !isFile(fileURL(path.left(end))))
            return std::nullopt;
        return std::pair{fileURL(path.left(end)), path.mid(end + 1)};
    };
    // The path inside the archive resolves to the archive file itself, which works only if isFile
    // finds "bundle.zip" through its folder's bytes.
    EXPECT_EQ(realLocation(at(inFolder("bundle.zip/docs/a.txt")), splitAtZip), at(inFolder("bundle.zip")));
    EXPECT_EQ(FolderSource::current()->place(at(inFolder("bundle.zip/docs"))), FolderPlace::archive);
    EXPECT_TRUE(MediaConvert::isVideo(at(inFolder("clip.ts"))));
}

TEST_F(ByteNamesTest, AnAliasInAFolderWhoseNameIsNotUtf8HoldsTheBytesOfItsOriginal)
{
    makeFolder(kFolder);
    write(inFolder(kName), "x");
    FileOps::makeAliases({at(inFolder(kName))}, at(kFolder));

    QByteArray target(PATH_MAX, '\0');
    // readlink gives the link's raw bytes, where Qt's own functions would decode them to text. It
    // adds no terminating null, so the returned length is what cuts the buffer to size; -1 on
    // failure is caught by the assertion before that.
    const ssize_t length = ::readlink(native(inFolder("caf\xe9.txt alias")).constData(), target.data(), size_t(target.size()));
    ASSERT_GT(length, 0);
    target.truncate(length);
    EXPECT_EQ(target, native(inFolder(kName)));
}

} // namespace
