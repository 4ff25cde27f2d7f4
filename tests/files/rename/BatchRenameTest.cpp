/*
 * Checks renaming many items in one go, undoing it, and what the journal notes. Items first move
 * to a temporary name and from there to the new one, which lets names swap within a batch. An item
 * that cannot take its new name moves back, and one that cannot do that either is reported as
 * stranded. Faults come in through a hook that sees the path about to be moved. Journal entries
 * arrive through a posted event, which must be delivered before they can be read.
 */
#include "files/rename/BatchRename.h"

#include "core/fileops/FileOpsTrash.h"
#include "core/journal/OperationJournal.h"
#include "core/undo/JournalUndo.h"
#include "files/rename/RenameFaults.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

using namespace tarnwick;
using namespace tarnwick::test;
using Item = JournalEntry::Item;

namespace {

class BatchRenameTest : public TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    // Files named for their content, so a test sees which went where.
    void files(const QStringList& names) const
    {
        for (const QString& name : names)
            temp.file(name, name.toUtf8());
    }

    // Every entry of the folder, hidden ones too, with its content.
    QStringList contents(const QString& folder = {}) const
    {
        QStringList list;
        const QDir dir(folder.isEmpty() ? temp.path() : temp / folder);
        // Temporary names start with a dot, so without the hidden flag a file left behind would go
        // unseen. Sorting puts capitals before small letters, which the expected lists follow.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            QFile file(dir.filePath(name));
            list.append(name + "=" + (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "?"));
        }
        return list;
    }

    QList<RenameRecord> records(const QList<std::pair<QString, QString>>& pairs) const
    {
        QList<RenameRecord> list;
        for (const auto& [from, to] : pairs)
            list.append({url(from), url(to)});
        return list;
    }

    const QList<JournalEntry>& recorded()
    {
        // The journal adds its entry in an event posted to it; sending that here saves running the
        // whole event loop.
        QCoreApplication::sendPostedEvents(&journal);
        return journal.entries();
    }

    // Kept apart from the folder under test, so journal.json does not show up in its listing.
    // Declared before the journal, which is built on its path and destroyed first.
    TempFolder journalFolder;
    OperationJournal journal{journalFolder / "journal.json"};
};

// A rule that gives every item the name "x" with its extension.
RenameRule everythingToX()
{
    RenameRule rule;
    // Greedy, so the whole base name is replaced in one match. The extension is kept apart, and
    // a.txt becomes x.txt.
    rule.findText = "^.+";
    rule.replaceText = "x";
    rule.useRegex = true;
    return rule;
}

bool isTemporaryName(const QString& path)
{
    // Looks at the last part of the path alone, so a file inside a staged folder does not count as
    // staged itself.
    return path.section(u'/', -1).startsWith(QStringLiteral(".mc-rn-"));
}

} // namespace

TEST_F(BatchRenameTest, NamesMoveAmongTheBatchsOwnItems)
{
    struct Case {
        const char* what;
        QStringList before;
        QList<std::pair<QString, QString>> renames;
        QStringList after;
    };
    // In a swap or rotation no order of direct moves works, as the target is still held by another
    // item. In the shift, moving 1.jpg first would hit 2.jpg. The case-only row checks that an
    // item does not clash with its own old name.
    const QList<Case> cases{
        {"swap", {"a.txt", "b.txt"}, {{"a.txt", "b.txt"}, {"b.txt", "a.txt"}}, {"a.txt=b.txt", "b.txt=a.txt"}},
        {"rotation", {"a", "b", "c"}, {{"a", "b"}, {"b", "c"}, {"c", "a"}}, {"a=c", "b=a", "c=b"}},
        {"shift", {"1.jpg", "2.jpg", "3.jpg"}, {{"1.jpg", "2.jpg"}, {"2.jpg", "3.jpg"}, {"3.jpg", "4.jpg"}},
         {"2.jpg=1.jpg", "3.jpg=2.jpg", "4.jpg=3.jpg"}},
        {"case only", {"photo.jpg"}, {{"photo.jpg", "Photo.jpg"}}, {"Photo.jpg=photo.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, since the listing is compared as a whole.
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        files(c.before);
        QList<RenameRequest> requests;
        for (const auto& [from, to] : c.renames)
            requests.append({url(from), to});

        const AppliedRenames applied = applyRenames(requests);

        EXPECT_EQ(applied.records, records(c.renames));
        EXPECT_TRUE(applied.stranded.isEmpty());
        EXPECT_EQ(contents(), c.after);
    }
}

TEST_F(BatchRenameTest, UnusableNamesAndVanishedItemsAreSkippedAndTheRestComplete)
{
    files({"a", "b", "c", "d", "e"});
    QFile::remove(temp / "e");
    // An empty name, one with a slash and .. come back as refused. The vanished e appears in
    // neither list, and d still goes through.
    const AppliedRenames applied = applyRenames(
        {{url("a"), ""}, {url("b"), "x/y"}, {url("c"), ".."}, {url("e"), "gone"}, {url("d"), "D2"}});
    EXPECT_EQ(applied.records, records({{"d", "D2"}}));
    EXPECT_EQ(applied.refused, (QList<RenameRequest>{{url("a"), ""}, {url("b"), "x/y"}, {url("c"), ".."}}));
    EXPECT_EQ(contents(), (QStringList{"D2=d", "a=a", "b=b", "c=c"}));
}

TEST_F(BatchRenameTest, AFileThatAppearsUnderANewNameIsKeptAndTheItemTakesTheCopyName)
{
    files({"a.txt", "x (copy).txt"});
    // Just before the item leaves its temporary name, someone else creates
    // the name it is to have.
    RenameFaults faults([this](const QString& path) {
        // The existence check limits this to one arrival. Returning 0 lets the move go on, so that
        // it runs into the new file.
        if (isTemporaryName(path) && !QFile::exists(temp / "x.txt"))
            temp.file("x.txt", "arrived");
        return 0;
    });

    const AppliedRenames applied = performBatchRename({FileItem(url("a.txt"))}, everythingToX(), journal);

    // x.txt has just been taken and x (copy).txt was there before, so the next free name is x
    // (copy 2).txt.
    EXPECT_EQ(applied.records, records({{"a.txt", "x (copy 2).txt"}}));
    EXPECT_EQ(contents(), (QStringList{"x (copy 2).txt=a.txt", "x (copy).txt=x (copy).txt", "x.txt=arrived"}));
}

TEST_F(BatchRenameTest, AnUnchangedItemOfTheBatchKeepsTheNameItHolds)
{
    files({"a.txt", "x.txt"});
    const AppliedRenames applied =
        performBatchRename({FileItem(url("a.txt")), FileItem(url("x.txt"))}, everythingToX(), journal);
    // The rule gives x.txt its own name again, so it is not moved and has no record, and a.txt has
    // to give way.
    EXPECT_EQ(applied.records, records({{"a.txt", "x (copy).txt"}}));
    EXPECT_EQ(contents(), (QStringList{"x (copy).txt=a.txt", "x.txt=x.txt"}));
}

TEST_F(BatchRenameTest, ABatchJournalsItsRecordsOnceAndANoChangeBatchNothing)
{
    files({"b.txt", "a.txt"});
    RenameRule prefixed;
    prefixed.prefix = "new ";

    // An empty rule leaves both names as they are, which must yield neither a record nor a journal
    // entry.
    EXPECT_TRUE(performBatchRename({FileItem(url("a.txt")), FileItem(url("b.txt"))}, RenameRule{}, journal)
                    .records.isEmpty());
    EXPECT_TRUE(recorded().isEmpty());

    const AppliedRenames applied =
        performBatchRename({FileItem(url("b.txt")), FileItem(url("a.txt"))}, prefixed, journal);
    EXPECT_EQ(applied.records, records({{"b.txt", "new b.txt"}, {"a.txt", "new a.txt"}}));
    // Added after the current event, not during the call.
    EXPECT_TRUE(journal.entries().isEmpty());
    ASSERT_EQ(recorded().size(), 1);
    const JournalEntry& entry = recorded().first();
    EXPECT_EQ(entry.kind, JournalEntry::Kind::rename);
    EXPECT_EQ(entry.items, (QList<Item>{{.from = temp / "b.txt", .to = temp / "new b.txt"},
                                        {.from = temp / "a.txt", .to = temp / "new a.txt"}}));
    EXPECT_FALSE(entry.undone);
    EXPECT_FALSE(entry.note);
    EXPECT_FALSE(entry.replaced);
    EXPECT_FALSE(entry.syncOps);
}

TEST_F(BatchRenameTest, UndoGivesBackOldNamesAndLeavesOutWhatMovedSince)
{
    files({"old.txt", "keep.txt", "gone.txt"});
    RenameRule prefixed;
    prefixed.prefix = "new ";
    const AppliedRenames batch = performBatchRename(
        {FileItem(url("old.txt")), FileItem(url("keep.txt")), FileItem(url("gone.txt"))}, prefixed, journal);
    ASSERT_EQ(batch.records.size(), 3);
    QFile::remove(temp / "new gone.txt");
    temp.file("old.txt", "someone else's");
    // `recorded` delivers the batch's pending entry first. Otherwise it would arrive later and
    // look as if the undo had been journaled.
    const qsizetype entries = recorded().size();

    const AppliedRenames back = undoBatchRename(batch.records);

    // The vanished file has no record. The foreign old.txt is not overwritten, so the file comes
    // back under a copy name.
    EXPECT_EQ(back.records, records({{"new old.txt", "old (copy).txt"}, {"new keep.txt", "keep.txt"}}));
    EXPECT_EQ(contents(), (QStringList{"keep.txt=keep.txt", "old (copy).txt=old.txt", "old.txt=someone else's"}));
    EXPECT_EQ(recorded().size(), entries);
}

TEST_F(BatchRenameTest, AnItemThatCannotTakeItsNewNameGoesBackAndOneThatCannotEvenGoBackIsNamed)
{
    files({"a.txt", "b.txt", "c.txt", "d.txt"});
    // "a.txt" is refused its first move (a folder it may not change);
    // "b.txt" cannot take its new name but may go back; "c.txt" can
    // leave its temporary name neither way. Staged items are told apart by
    // their content.
    QSet<QString> refusedOnce;
    RenameFaults faults([&](const QString& path) {
        if (path == temp / "a.txt")
            return EACCES;
        if (!isTemporaryName(path))
            return 0;
        QFile file(path);
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (content == "c.txt")
            return EIO;
        // The first refusal meets the move to the new name; the second call is for the way back,
        // which passes. The set remembers the temporary path between the two.
        if (content == "b.txt" && !refusedOnce.contains(path)) {
            refusedOnce.insert(path);
            return EIO;
        }
        return 0;
    });

    const AppliedRenames applied = applyRenames(
        {{url("a.txt"), "A1.txt"}, {url("b.txt"), "B1.txt"}, {url("c.txt"), "C1.txt"}, {url("d.txt"), "D1.txt"}});

    // a.txt and b.txt hold their old names in the end, so they count neither as renamed nor as
    // stranded.
    EXPECT_EQ(applied.records, records({{"d.txt", "D1.txt"}}));
    ASSERT_EQ(applied.stranded.size(), 1);
    const QString stranded = localPath(applied.stranded.first());
    EXPECT_TRUE(isTemporaryName(stranded));
    // Seven characters of prefix and eight hex digits make 15.
    EXPECT_EQ(stranded.section(u'/', -1).size(), 15);
    EXPECT_TRUE(QRegularExpression("^\\.mc-rn-[0-9A-F]{8}$").match(stranded.section(u'/', -1)).hasMatch());
    EXPECT_EQ(contents(), (QStringList{stranded.section(u'/', -1) + "=c.txt", "D1.txt=d.txt", "a.txt=a.txt", "b.txt=b.txt"}));
}

TEST_F(BatchRenameTest, AnItemInsideAFolderOfTheSameBatchIsReachedThroughTheFoldersNewName)
{
    // As a search listing shows them: a folder and a file inside it, in
    // either order.
    RenameRule prefixed;
    prefixed.prefix = "x-";
    const QList<QStringList> orders{{"Trip", "Trip/a.jpg"}, {"Trip/a.jpg", "Trip"}};
    for (const QStringList& order : orders) {
        SCOPED_TRACE(order.join(", ").toStdString());
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        files({"Trip/a.jpg", "Trip/b.jpg"});
        QList<FileItem> items;
        QList<std::pair<QString, QString>> renamed;
        for (const QString& path : order) {
            items.append(FileItem(url(path)));
            // Records run from the path before the batch to the place where the item ended, so the
            // file's target already lies in the renamed folder.
            renamed.append({path, path == "Trip" ? "x-Trip" : "x-Trip/x-a.jpg"});
        }
        const qsizetype entries = recorded().size();

        const AppliedRenames applied = performBatchRename(items, prefixed, journal);

        EXPECT_EQ(applied.records, records(renamed));
        EXPECT_TRUE(applied.stranded.isEmpty());
        EXPECT_FALSE(QFile::exists(temp / "Trip"));
        // b.jpg is not in the batch and moves along with its folder under its own name.
        EXPECT_EQ(contents("x-Trip"), (QStringList{"b.jpg=Trip/b.jpg", "x-a.jpg=Trip/a.jpg"}));
        // The journal's undo moves back in the order listed: the file
        // within the folder's new place first, then the folder.
        ASSERT_EQ(recorded().size(), entries + 1);
        // The file's item has the renamed folder on both sides. Undo moves x-Trip/x-a.jpg to
        // x-Trip/a.jpg and then x-Trip to Trip; in the other order the first path would be gone by
        // the file's turn.
        EXPECT_EQ(recorded().first().items,
                  (QList<Item>{{.from = temp / "x-Trip/a.jpg", .to = temp / "x-Trip/x-a.jpg"},
                               {.from = temp / "Trip", .to = temp / "x-Trip"}}));

        const AppliedRenames back = undoBatchRename(applied.records);

        EXPECT_EQ(back.records.size(), 2);
        EXPECT_TRUE(back.stranded.isEmpty());
        EXPECT_FALSE(QFile::exists(temp / "x-Trip"));
        EXPECT_EQ(contents("Trip"), (QStringList{"a.jpg=Trip/a.jpg", "b.jpg=Trip/b.jpg"}));

        // Renamed once more, the journal's own undo gives both back too.
        performBatchRename(items, prefixed, journal);
        ASSERT_TRUE(QFile::exists(temp / "x-Trip/x-a.jpg"));
        EXPECT_EQ(QCoro::waitFor(JournalUndo::undo(journal, recorded().first(), FileOps::trashWithOwnerWrite)),
                  std::nullopt);
        EXPECT_FALSE(QFile::exists(temp / "x-Trip"));
        EXPECT_EQ(contents("Trip"), (QStringList{"a.jpg=Trip/a.jpg", "b.jpg=Trip/b.jpg"}));
    }
}

TEST_F(BatchRenameTest, AnItemLeftUnderItsTemporaryNameIsNamedWhereItIs)
{
    files({"Trip/a.jpg"});
    // Staged, the file can move neither to its new name nor back, while its
    // folder takes its new name.
    RenameFaults faults([](const QString& path) {
        if (!isTemporaryName(path))
            return 0;
        QFile file(path);
        // The folder is staged under a temporary name too, but a folder cannot be opened as a
        // file, so it gets 0 and may move on.
        return file.open(QIODevice::ReadOnly) && file.readAll() == "Trip/a.jpg" ? EIO : 0;
    });

    const AppliedRenames applied = applyRenames({{url("Trip/a.jpg"), "b.jpg"}, {url("Trip"), "Album"}});

    EXPECT_EQ(applied.records, records({{"Trip", "Album"}}));
    ASSERT_EQ(applied.stranded.size(), 1);
    const QString stranded = localPath(applied.stranded.first());
    // The folder is called Album by the end, so a path noted under Trip would point nowhere.
    EXPECT_EQ(stranded.section(u'/', 0, -2), temp / "Album");
    EXPECT_TRUE(isTemporaryName(stranded));
    EXPECT_EQ(contents("Album"), QStringList{stranded.section(u'/', -1) + "=Trip/a.jpg"});
}

TEST_F(BatchRenameTest, AFolderTheUserMayNotChangeRenamesNothing)
{
    temp.folder("Shared");
    files({"Shared/a.txt", "Shared/b.txt"});
    ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    const QList<RenameRequest> requests{{url("Shared/a.txt"), "b.txt"}, {url("Shared/b.txt"), "a.txt"}};
    // The work runs without privileges, since file permissions do not hold root back. The counts
    // come back as bytes, and no value means that the switch was not possible.
    const std::optional<QByteArray> answer = runAsNobody([&] {
        const AppliedRenames applied = applyRenames(requests);
        return QByteArray::number(applied.records.size()) + " " + QByteArray::number(applied.stranded.size());
    });
    if (!answer)
        GTEST_SKIP() << "privileges cannot be dropped here";
    // No item was renamed and none was left under a temporary name.
    EXPECT_EQ(*answer, "0 0");
    EXPECT_EQ(contents("Shared"), (QStringList{"a.txt=Shared/a.txt", "b.txt=Shared/b.txt"}));
}

TEST_F(BatchRenameTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    ByteFiles bytes(temp / "bytes");
    bytes.makeFolder("");
    // The name's bytes are not valid UTF-8. Decoding them to text and back would replace them, and
    // the file could not be found again, so names are compared as bytes.
    bytes.write(kLatin1Name, "latin");
    RenameRule prefixed;
    prefixed.prefix = "old ";

    const AppliedRenames applied = performBatchRename({FileItem(bytes.at(kLatin1Name))}, prefixed, journal);

    const QByteArray renamed = QByteArray("old ") + kLatin1Name;
    EXPECT_EQ(applied.records, (QList<RenameRecord>{{bytes.at(kLatin1Name), bytes.at(renamed)}}));
    EXPECT_EQ(bytes.bytes(renamed), "latin");
    const AppliedRenames back = undoBatchRename(applied.records);
    EXPECT_EQ(back.records.size(), 1);
    EXPECT_EQ(bytes.bytes(kLatin1Name), "latin");
}
