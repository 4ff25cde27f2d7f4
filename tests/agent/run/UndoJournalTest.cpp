/*
 * Hand-made journals are undone here against real files in a temporary home, and the disk, the
 * extended attributes and the Trash are inspected afterwards. A test first builds the state a run
 * would have left, then passes the entries that describe it to the fixture's undo(). The lines
 * that come back tell the user what could not be reversed, so an empty list means there is nothing
 * to say. Undoing goes from the last entry to the first, and one refused entry does not stop the
 * others. Refusals come either from FileSystemFaults objects kept alive around the call or from
 * really running as another user.
 */
#include "agent/run/UndoChanges.h"
#include "agent/run/UndoJournal.h"
#include "core/files/FieldSchema.h"
#include "core/files/FieldValues.h"
#include "core/files/FinderComment.h"
#include "core/files/FinderTags.h"
#include "fonts/library/FontLibrary.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"
#include "platform/trash/Trash.h"
#include "support/RealRefusals.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <sys/xattr.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Refuses to list one folder.
class UnlistedFolder : public FileSystemFaults {
public:
    explicit UnlistedFolder(QString folder) : folder_(std::move(folder)) {}
    // Only a list call on exactly this path gets EACCES. Every other call gets 0, so the rest of
    // the undo meets no made-up error. The paths are compared as strings and must be spelled
    // alike.
    int error(Call call, const QString& path) override { return call == Call::list && path == folder_ ? EACCES : 0; }

private:
    QString folder_;
};

// The kernel moves an inode's change time whenever its metadata is written, extended attributes
// included, even if the new value equals the old one. Equal times before and after therefore show
// that no attribute was written.
timespec changeTime(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_ctim;
}

bool hasAttribute(const QString& path, const char* name)
{
    // A size of 0 asks only for the length of the value. An attribute that exists but is empty
    // answers 0 and counts as present; a missing one answers -1.
    return ::getxattr(QFile::encodeName(path).constData(), name, nullptr, 0) >= 0;
}

class UndoJournalTest : public test::TempHomeTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
    QStringList undo(const Journal& journal) { return test::runTask(undoJournal(journal, fonts)); }
    QString trashFiles() const { return XdgFolders::dataHome() + u"/Trash/files"_s; }
    // Hidden entries are listed too, so a dot file that landed in the Trash by mistake would show
    // up in the comparisons. A Trash folder that does not exist yet gives an empty list.
    QStringList trashed() const { return QDir(trashFiles()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    // undoJournal asks for a font library, but none of the journals in these tests holds a font
    // entry.
    FontLibrary fonts{XdgFolders::dataHome() + u"/Tarnwick/fonts.json"_s, FontRegistration::standard()};
};

TEST_F(UndoJournalTest, AnEmptyJournalChangesNothing)
{
    EXPECT_TRUE(undo({}).isEmpty());
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(UndoJournalTest, FilesMovedIntoACreatedFolderGoBackBeforeTheEmptiedFolderIsTrashed)
{
    temp.file(u"Shots/A/x.png"_s, "x");
    // The entries stand in the order of the run: folder first, then the move into it. Undone
    // backwards, x.png leaves A first and A is empty when its own turn comes. In forward order A
    // would still hold the file and would have to stay.
    const Journal journal{Entry::createdFolder(url(u"Shots/A"_s)),
                          Entry::moved(url(u"Shots/x.png"_s), url(u"Shots/A/x.png"_s))};
    EXPECT_TRUE(undo(journal).isEmpty());
    EXPECT_TRUE(QFileInfo(temp / u"Shots/x.png"_s).isFile());
    EXPECT_FALSE(QFileInfo::exists(temp / u"Shots/A"_s));
    // Only the folder is in the Trash; x.png did not travel there with it.
    EXPECT_EQ(trashed(), QStringList{u"A"_s});
}

TEST_F(UndoJournalTest, ACreatedFolderThatHoldsAHiddenFileOrCannotBeListedStays)
{
    // The dot file is the folder's only content. A check that skipped hidden entries would take A
    // for empty and trash the file with it.
    temp.file(u"A/.keep"_s);
    temp.folder(u"B"_s);
    {
        // B really is empty, so the refused listing is the only thing that keeps it: unknown
        // content must count as content. The inner braces end the refusal before the checks below
        // look at the disk.
        UnlistedFolder refused(temp / u"B"_s);
        // A created folder that stays is not reported, so both entries give no line.
        EXPECT_TRUE(undo({Entry::createdFolder(url(u"A"_s)), Entry::createdFolder(url(u"B"_s))}).isEmpty());
    }
    EXPECT_TRUE(QFileInfo(temp / u"A/.keep"_s).isFile());
    EXPECT_TRUE(QFileInfo(temp / u"B"_s).isDir());
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(UndoJournalTest, AMoveBackNeverPutsAnythingOverWhatIsThereNow)
{
    temp.file(u"x.png"_s, "new");
    temp.file(u"Shots/x.png"_s, "moved");
    // A dangling link takes its place as well.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(temp / u"y.png"_s).constData()), 0);
    // QFileInfo::exists follows links and would call the place of y.png free, and a plain rename
    // would then replace the link. The undo has to notice the link itself.
    temp.file(u"Shots/y.png"_s, "moved");
    const QStringList lines = undo({Entry::moved(url(u"x.png"_s), url(u"Shots/x.png"_s)),
                                    Entry::moved(url(u"y.png"_s), url(u"Shots/y.png"_s))});
    // Later changes first.
    EXPECT_EQ(lines, (QStringList{u"“y.png” — the old place is taken now."_s, u"“x.png” — the old place is taken now."_s}));
    EXPECT_TRUE(QFileInfo(temp / u"Shots/x.png"_s).isFile());
    EXPECT_TRUE(QFileInfo(temp / u"Shots/y.png"_s).isFile());
}

TEST_F(UndoJournalTest, AMovedItemThatIsGoneGivesItsNameAndTheReason)
{
    // Neither Shots nor the file exists. The line is expected to carry the name from the new
    // place, gone.png, and not the old name x.png.
    const QStringList lines = undo({Entry::moved(url(u"x.png"_s), url(u"Shots/gone.png"_s))});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().startsWith(u"gone.png: "_s)) << lines.front().toStdString();
    // The wording of the reason is left open; the line only has to be longer than the ten
    // characters of the prefix.
    EXPECT_GT(lines.front().size(), QString(u"gone.png: "_s).size());
}

TEST_F(UndoJournalTest, AMovedItemWhoseOldFolderWasDeletedGetsTheFolderBack)
{
    temp.file(u"Shots/x.png"_s, "x");
    // Both Old and Old/Deeper are missing, so the whole chain of folders has to be made, not just
    // the last one.
    EXPECT_TRUE(undo({Entry::moved(url(u"Old/Deeper/x.png"_s), url(u"Shots/x.png"_s))}).isEmpty());
    EXPECT_TRUE(QFileInfo(temp / u"Old/Deeper/x.png"_s).isFile());
}

TEST_F(UndoJournalTest, ACopyGoesToTheTrashAndOneAlreadyGoneIsNothingToDo)
{
    temp.file(u"a copy.png"_s, "c");
    // Undoing a copy aims at its absence. One that is already gone meets that aim and gives no
    // line, unlike a moved item that has vanished.
    EXPECT_TRUE(undo({Entry::copied(url(u"a copy.png"_s)), Entry::copied(url(u"gone copy.png"_s))}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temp / u"a copy.png"_s));
    EXPECT_EQ(trashed(), QStringList{u"a copy.png"_s});
}

TEST_F(UndoJournalTest, ACopyThatCannotBeTrashedIsNamedWhileItIsStillThere)
{
    class RefusedRename : public FileSystemFaults {
    public:
        // Refusing renames alone blocks the move into the Trash while other calls meet no injected
        // error, so the undo can still find out that the copy is there and name it.
        int error(Call call, const QString&) override { return call == Call::rename ? EACCES : 0; }
    };
    temp.file(u"a copy.png"_s, "c");
    RefusedRename refused;
    EXPECT_EQ(undo({Entry::copied(url(u"a copy.png"_s))}), QStringList{u"Couldn't remove the copy “a copy.png”."_s});
    EXPECT_TRUE(QFileInfo(temp / u"a copy.png"_s).isFile());
}

TEST_F(UndoJournalTest, ARenameGoesBackUnlessTheOldNameIsTakenAgain)
{
    temp.file(u"new.png"_s, "renamed");
    temp.file(u"other.png"_s, "renamed");
    temp.file(u"taken.png"_s, "someone else");
    // The second entry is undone first and refused because taken.png exists. The first must still
    // be carried out after it, which is why exactly one line is expected and old.png is back.
    const QStringList lines = undo({Entry::renamed(url(u"old.png"_s), url(u"new.png"_s)),
                                    Entry::renamed(url(u"taken.png"_s), url(u"other.png"_s))});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().startsWith(u"other.png: "_s)) << lines.front().toStdString();
    EXPECT_TRUE(QFileInfo(temp / u"old.png"_s).isFile());
    EXPECT_TRUE(QFileInfo(temp / u"other.png"_s).isFile());
}

TEST_F(UndoJournalTest, AnItemFromTheTrashGoesBackUnlessThePlaceIsTakenOrTheTrashWasEmptied)
{
    const QUrl back = trashItemReturningURL(fileURL(temp.file(u"Job/back.psd"_s, "b")));
    // The order matters here: the old file must be in the Trash before a new one is written to the
    // same path, otherwise the new one would be trashed.
    const QUrl taken = trashItemReturningURL(fileURL(temp.file(u"Job/taken.psd"_s, "t")));
    temp.file(u"Job/taken.psd"_s, "a new one");
    const QUrl emptied = trashItemReturningURL(fileURL(temp.file(u"Job/x.psd"_s, "x")));
    // Removing the file straight from the Trash folder leaves the entry pointing at nothing, as
    // when the Trash has been emptied.
    ASSERT_TRUE(QFile::remove(localPath(emptied)));
    const QStringList lines = undo({Entry::trashed(url(u"Job/back.psd"_s), back),
                                    Entry::trashed(url(u"Job/taken.psd"_s), taken),
                                    Entry::trashed(url(u"Job/x.psd"_s), emptied)});
    // Backwards, x.psd and taken.psd are refused with a sentence each, and back.psd, undone last,
    // succeeds without one.
    EXPECT_EQ(lines, (QStringList{u"Couldn't take “x.psd” out of the Trash."_s,
                                  u"“taken.psd” is back in its place already — the Trash copy stays."_s}));
    EXPECT_TRUE(QFileInfo(temp / u"Job/back.psd"_s).isFile());
    EXPECT_TRUE(QFileInfo::exists(localPath(taken)));
    // The one put back leaves no info file in the Trash.
    EXPECT_FALSE(QFileInfo::exists(XdgFolders::dataHome() + u"/Trash/info/back.psd.trashinfo"_s));
}

TEST_F(UndoJournalTest, AReadOnlyFolderOfTheUsersComesBackFromTheTrashWithItsMode)
{
    temp.file(u"Job/Plates/a.exr"_s, "a");
    const QUrl inTrash = trashItemReturningURL(url(u"Job/Plates"_s));
    // Mode 0555 takes the write bit from the owner. Moving a folder to another parent needs write
    // permission on the folder itself, because its “..” entry changes, so an ordinary user cannot
    // simply rename it out of the Trash. The mode is set after trashing so that the trashing does
    // not meet the same obstacle.
    ASSERT_TRUE(QFile::setPermissions(localPath(inTrash), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // Everything the user would own is nobody's, so the refusals are real.
    for (const QString& root : {home.path(), temp.path()}) {
        test::giveToNobody(root);
        // The iterator yields what lies below the root but not the root itself, hence the separate
        // call before it. Hidden and System bring in dot files and broken links.
        QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (walk.hasNext())
            test::giveToNobody(walk.next());
    }
    // The answer comes back as bytes, so success is spelled as the word “back”. No value at all
    // means that the change of user failed, and the test is then skipped instead of passing as
    // root, whom file modes do not stop.
    const std::optional<QByteArray> said = test::runAsNobody([&] {
        const std::optional<QString> line = undoChange(Entry::trashed(url(u"Job/Plates"_s), inTrash));
        return line ? line->toUtf8() : QByteArray("back");
    });
    if (!said)
        GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(*said, "back");
    EXPECT_TRUE(QFileInfo(temp / u"Job/Plates/a.exr"_s).isFile());
    // Of the two masked bits only the read bit may remain. A write bit lent for the move and not
    // taken away again would fail here.
    EXPECT_EQ(QFileInfo(temp / u"Job/Plates"_s).permissions() & (QFile::WriteOwner | QFile::ReadOwner),
              QFile::ReadOwner);
}

TEST_F(UndoJournalTest, TagsCommentsAndFieldValuesGetTheirOldStateBack)
{
    const QString file = temp.file(u"a.png"_s, "a");
    ASSERT_TRUE(setFinderTags({u"Red"_s, u"Client"_s}, file));
    ASSERT_TRUE(writeFinderComment(u"new words"_s, file));
    ASSERT_TRUE(setFieldValue(u"Approved"_s, u"f1"_s, fileURL(file)));
    ASSERT_TRUE(setFieldValue(u"Draft"_s, u"f2"_s, fileURL(file)));
    const QString blank = temp.file(u"b.png"_s, "b");
    ASSERT_TRUE(writeFinderComment(u"added by the run"_s, blank));
    // True stands for a tag that was added, false for one that was taken off. Backwards, Blue is
    // appended to Red, Client and then Red is removed, which leaves Client, Blue. Old comments are
    // trimmed before they are written, and one of pure white space counts as none. A null old
    // value means the field had no value, so f2 is cleared.
    EXPECT_TRUE(undo({Entry::tagged(fileURL(file), u"Red"_s, true), Entry::tagged(fileURL(file), u"Blue"_s, false),
                      Entry::commented(fileURL(file), u"  old words \n"_s), Entry::commented(fileURL(blank), u" \n\t"_s),
                      Entry::fieldSet(fileURL(file), u"f1"_s, u"Pending"_s),
                      Entry::fieldSet(fileURL(file), u"f2"_s, QString())})
                    .isEmpty());
    EXPECT_EQ(finderTags(file), (QStringList{u"Client"_s, u"Blue"_s}));
    EXPECT_EQ(readFinderComment(file), u"old words"_s);
    EXPECT_EQ(readFinderComment(blank), QString());
    // Reading gives an empty text for the comment either way, so the attribute is looked up
    // directly to show that it was removed and not left behind empty.
    EXPECT_FALSE(hasAttribute(blank, "user.xdg.comment"));
    EXPECT_EQ(fieldValue(u"f1"_s, fileURL(file)), u"Pending"_s);
    EXPECT_EQ(fieldValue(u"f2"_s, fileURL(file)), std::nullopt);
}

TEST_F(UndoJournalTest, ATagTakenOffIsNotWrittenAgainWhenTheFileCarriesItAlready)
{
    const QString file = temp.file(u"a.png"_s, "a");
    ASSERT_TRUE(setFinderTags({u"Blue"_s, u"Red"_s}, file));
    const timespec before = changeTime(file);
    // Red is on the file already. Writing the same tags again would leave the same list, so only
    // the change time can tell that nothing was written.
    EXPECT_TRUE(undo({Entry::tagged(fileURL(file), u"Red"_s, false)}).isEmpty());
    const timespec after = changeTime(file);
    EXPECT_EQ(before.tv_sec, after.tv_sec);
    EXPECT_EQ(before.tv_nsec, after.tv_nsec);
    EXPECT_EQ(finderTags(file), (QStringList{u"Blue"_s, u"Red"_s}));
}

FieldDefinition field(const QString& id, const QString& name)
{
    FieldDefinition made;
    made.id = id;
    made.name = name;
    return made;
}

TEST_F(UndoJournalTest, ACreatedFieldLeavesTheListAndTheOthersStayInOrder)
{
    const QUrl folder = fileURL(temp.folder(u"Job"_s));
    // The id new1 is listed twice on purpose: both entries must go, and a1 and b2 keep their
    // order.
    FieldSchema::write({field(u"a1"_s, u"Client"_s), field(u"new1"_s, u"Status"_s), field(u"b2"_s, u"Due"_s),
                        field(u"new1"_s, u"Status"_s)},
                       folder);
    EXPECT_TRUE(undo({Entry::fieldCreated(folder, u"new1"_s)}).isEmpty());
    EXPECT_EQ(FieldSchema::own(folder)->fields, (QList<FieldDefinition>{field(u"a1"_s, u"Client"_s), field(u"b2"_s, u"Due"_s)}));

    // A field no longer listed: the list is written back as it is.
    EXPECT_TRUE(undo({Entry::fieldCreated(folder, u"gone"_s)}).isEmpty());
    EXPECT_EQ(FieldSchema::own(folder)->fields.size(), 2);

    // The last field gone: the sidecar goes too.
    FieldSchema::write({field(u"only"_s, u"Client"_s)}, folder);
    EXPECT_TRUE(undo({Entry::fieldCreated(folder, u"only"_s)}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temp / u"Job/.velloran2-fields.json"_s));
}

TEST_F(UndoJournalTest, AnEmptiedListIsWrittenWhenAnOuterFolderWouldOtherwiseApply)
{
    FieldSchema::write({field(u"outer"_s, u"Client"_s)}, fileURL(temp.folder(u"Job"_s)));
    const QUrl inner = fileURL(temp.folder(u"Job/Shots"_s));
    FieldSchema::write({field(u"inner"_s, u"Status"_s)}, inner);
    EXPECT_TRUE(undo({Entry::fieldCreated(inner, u"inner"_s)}).isEmpty());
    // An empty list of its own is not the same as no list. Were the sidecar deleted here, Shots
    // would fall back to the field “outer” of Job.
    EXPECT_EQ(FieldSchema::own(inner), FieldSchema());
    EXPECT_TRUE(QFileInfo::exists(temp / u"Job/Shots/.velloran2-fields.json"_s));
}

TEST_F(UndoJournalTest, AFieldListThatCannotBeReadIsNeverWrittenOver)
{
    const QUrl folder = fileURL(temp.folder(u"Job"_s));
    // The JSON breaks off in the middle. Treating it as an empty list would let the undo delete or
    // replace fields the user may still rescue, so the bytes must survive unchanged.
    const QString sidecar = temp.file(u"Job/.velloran2-fields.json"_s, "{\"fields\": [ broken");
    EXPECT_EQ(undo({Entry::fieldCreated(folder, u"new1"_s)}),
              QStringList{u"Couldn't read the field list in “Job”."_s});
    QFile kept(sidecar);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{\"fields\": [ broken");
}

} // namespace
} // namespace tarnwick::Agent
