#include "core/fileops/CopyMoveFixture.h"

#include "core/fileops/FileOpsDelete.h"
#include "core/files/FolderPaths.h"
#include "core/listing/FolderListing.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Files whose names are Latin-1 bytes, as old disks and archives hold them:
// no valid UTF-8, so only their bytes lead to them.
class ByteNamesTest : public CopyMoveTest {
protected:
    static constexpr const char* kName = "caf\xe9.txt";
    static constexpr const char* kFolder = "\xe9t\xe9";

    // Qt's own clean-up of the temporary folders cannot reach these names.
    ~ByteNamesTest() override
    {
        removeTree(QFile::encodeName(temp.path()));
        removeTree(QFile::encodeName(home.path()));
    }

    QByteArray native(const QByteArray& relative) const { return QFile::encodeName(temp.path()) + '/' + relative; }

    void write(const QByteArray& relative, const QByteArray& content) const
    {
        const int fd = ::open(native(relative).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << relative.toStdString();
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }

    void makeFolder(const QByteArray& relative) const { ASSERT_EQ(::mkdir(native(relative).constData(), 0755), 0); }

    bool there(const QByteArray& relative) const { return entryStatus(native(relative)).has_value(); }

    QByteArray bytes(const QByteArray& relative) const
    {
        const int fd = ::open(native(relative).constData(), O_RDONLY);
        if (fd < 0)
            return "<missing>";
        QByteArray content(4096, '\0');
        const ssize_t got = ::read(fd, content.data(), size_t(content.size()));
        ::close(fd);
        content.truncate(got < 0 ? 0 : got);
        return content;
    }

    QUrl at(const QByteArray& relative) const { return fileURL(native(relative)); }
};

TEST_F(ByteNamesTest, ListingKeepsTheNameBytesInTheUrl)
{
    makeFolder(kFolder);
    write(QByteArray(kFolder) + '/' + kName, "hello");

    const FolderListing listing = FolderListing::readLocal(at(kFolder));
    ASSERT_EQ(listing.items.size(), 1);
    const FileItem& item = listing.items[0];
    EXPECT_EQ(nativePath(item.url), native(QByteArray(kFolder) + '/' + kName));
    EXPECT_EQ(item.name, QStringLiteral("caf\uFFFD.txt"));
    EXPECT_EQ(item.ext, "txt");
    EXPECT_EQ(item.size, 5);
    EXPECT_NE(item.dateModified, distantPast());
    EXPECT_FALSE(item.isDirectory);
}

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
    EXPECT_EQ(bytes("caf\xe9 copy.txt"), "hello");
    EXPECT_TRUE(asked.empty());

    QCoro::waitFor(FileOps::copyOrMove({at(kName)}, at(kFolder), true, NameConflicts::ask, {.progress = progress, .journal = journal, .prompter = prompter}));
    EXPECT_FALSE(there(kName));
    EXPECT_EQ(bytes(QByteArray(kFolder) + '/' + kName), "hello");
    EXPECT_TRUE(prompts.empty());

    const QList<JournalEntry> entries = journal.entries();
    const auto entry = [&](Kind kind) {
        return *std::find_if(entries.cbegin(), entries.cend(), [&](const JournalEntry& e) { return e.kind == kind; });
    };
    ASSERT_EQ(entries.size(), 3);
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
    EXPECT_EQ(nativePath(renamed), native(QByteArray(kFolder) + "/r\xc3\xa9sum\xc3\xa9.txt"));
    ASSERT_EQ(renameItem(nativePath(item), nativePath(renamed), true), 0);
    EXPECT_EQ(lastPathComponent(renamed), QStringLiteral("résumé.txt"));

    const JournalEntry entry{.kind = Kind::rename,
                             .items = {{.from = localPath(item), .to = localPath(renamed)}}};
    journal.add(entry);
    EXPECT_EQ(undo(entry), std::nullopt);
    EXPECT_EQ(bytes(QByteArray(kFolder) + '/' + kName), "hello");
    EXPECT_FALSE(there(QByteArray(kFolder) + "/r\xc3\xa9sum\xc3\xa9.txt"));
}

TEST_F(ByteNamesTest, TrashAndItsUndoPutTheFileBack)
{
    write(kName, "hello");
    const FileOps::TrashOutcome outcome = FileOps::moveToTrash({at(kName)}, true, trashItemReturningURL, journal);
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_FALSE(there(kName));
    ASSERT_TRUE(outcome.recorded.has_value());
    ASSERT_TRUE(outcome.recorded->items[0].to.has_value());
    EXPECT_TRUE(entryStatus(nativePath(*outcome.recorded->items[0].to)).has_value());

    EXPECT_EQ(undo(*outcome.recorded), std::nullopt);
    EXPECT_EQ(bytes(kName), "hello");
}

TEST_F(ByteNamesTest, DeleteRemovesTheFile)
{
    write(kName, "hello");
    makeFolder(kFolder);
    write(QByteArray(kFolder) + '/' + kName, "inner");
    EXPECT_TRUE(FileOps::deleteItems({at(kName), at(kFolder)}).isEmpty());
    EXPECT_FALSE(there(kName));
    EXPECT_FALSE(there(kFolder));
}

} // namespace
