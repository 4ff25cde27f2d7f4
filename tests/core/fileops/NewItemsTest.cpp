/*
 * Checks duplicate, newFolder and newTextFile on real files in a temporary folder. When a name is
 * taken, they move on to the next free one with “(copy)”, “(copy 2)” and so on. duplicate and
 * newFolder are also given a journal, whose entries are queued, so the tests mostly read them
 * through recorded(), which lets the queued calls run first. A failed newFolder or newTextFile
 * returns no value and beeps, while duplicate passes over the item without a sound.
 */
#include "core/fileops/FileOpsNewItems.h"

#include "core/fileops/FileCopierFixture.h"
#include "platform/sound/SystemBeep.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Kind = JournalEntry::Kind;
using Item = JournalEntry::Item;

class NewItemsTest : public TempFolderTest {
protected:
    void SetUp() override { beepSound = [this] { ++beeps; }; }
    // The global hook holds this fixture, so it has to be cleared before the fixture goes.
    void TearDown() override { beepSound = nullptr; }

    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }

    // A missing file and an empty one both give an empty array, so where that matters a test must
    // check existence as well.
    QByteArray contents(const QString& relative) const
    {
        QFile file(temp / relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Hidden entries are listed, and QDir::System adds broken links, which would otherwise be left
    // out, so a stray item can't go unnoticed. The disk gives no fixed order, hence the sort.
    QStringList names(const QString& relative = QString()) const
    {
        QStringList found = QDir(temp / relative).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        found.sort();
        return found;
    }

    // The entries of the journal once the calls queued for it have run.
    const QList<JournalEntry>& recorded()
    {
        // Delivers only the events posted to the journal, without running an event loop, so
        // nothing else that is queued can change the test.
        QCoreApplication::sendPostedEvents(&journal);
        return journal.entries();
    }

    // A folder of its own keeps journal.json out of what names() lists. It is declared before the
    // journal, so it outlives it.
    TempFolder journalFolder;
    OperationJournal journal{journalFolder / "journal.json"};
    int beeps = 0;
};

// Besides kind and items, this demands that the parts a plain entry doesn't use stay unset.
void expectPlainEntry(const JournalEntry& entry, Kind kind, const QList<Item>& items)
{
    EXPECT_EQ(entry.kind, kind);
    EXPECT_EQ(entry.items, items);
    EXPECT_FALSE(entry.note);
    EXPECT_FALSE(entry.undone);
    EXPECT_FALSE(entry.replaced);
    EXPECT_FALSE(entry.syncOps);
}

TEST_F(NewItemsTest, DuplicateCopiesEachItemNextToItselfAndRecordsThemInOrder)
{
    // The names “(copy)” and “(copy 2)” are taken, so the duplicate must become “(copy 3)” and
    // leave both older files as they are.
    temp.file("Report.pdf", "report");
    temp.file("Report (copy).pdf", "older copy");
    temp.file("Report (copy 2).pdf", "oldest copy");
    temp.file("Photos/a.jpg", "aa");
    temp.file("Photos/Day 2/b.jpg", "bbb");
    // The target is relative, so the copied link must lead to the a.jpg inside the copied folder
    // and not back to the original.
    QFile::link("a.jpg", temp / "Photos/latest");

    FileOps::duplicate({url("Report.pdf"), url("Photos")}, journal);
    EXPECT_TRUE(journal.entries().isEmpty()) << "the entry is added after the call returns";

    EXPECT_EQ(contents("Report (copy 3).pdf"), "report");
    EXPECT_EQ(contents("Report (copy).pdf"), "older copy");
    EXPECT_EQ(contents("Photos (copy)/a.jpg"), "aa");
    EXPECT_EQ(contents("Photos (copy)/Day 2/b.jpg"), "bbb");
    EXPECT_EQ(QFileInfo(temp / "Photos (copy)/latest").symLinkTarget(), temp / "Photos (copy)/a.jpg");
    ASSERT_EQ(recorded().size(), 1);
    expectPlainEntry(recorded().first(), Kind::duplicate,
                     {{.from = temp / "Report.pdf", .to = temp / "Report (copy 3).pdf"},
                      {.from = temp / "Photos", .to = temp / "Photos (copy)"}});

    // “Photos (copy)” now exists from the first call, so this one gets “(copy 2)”.
    FileOps::duplicate({url("Photos")}, journal);
    EXPECT_EQ(contents("Photos (copy 2)/Day 2/b.jpg"), "bbb");
    ASSERT_EQ(recorded().size(), 2);
    // The newest entry stands first, so first() is the second duplicate although it was added
    // last.
    EXPECT_EQ(recorded().first().items, (QList<Item>{{.from = temp / "Photos", .to = temp / "Photos (copy 2)"}}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(NewItemsTest, DuplicatePassesOverItemsThatCannotBeCopiedAndRecordsOnlyTheOthers)
{
    temp.file("Report.pdf", "report");
    temp.file("Notes.txt", "notes");
    ScriptedFaults faults;
    faults.fail(FileSystemFaults::Call::read, temp / "Report.pdf", EIO);

    // Two items that fail in different ways come before the one that works, so the test shows that
    // neither ends the run.
    FileOps::duplicate({url("Missing.txt"), url("Report.pdf"), url("Notes.txt")}, journal);

    // The refused Report.pdf leaves no “Report (copy).pdf” behind, not even an empty one.
    EXPECT_EQ(names(), (QStringList{"Notes (copy).txt", "Notes.txt", "Report.pdf"}));
    ASSERT_EQ(recorded().size(), 1);
    EXPECT_EQ(recorded().first().items, (QList<Item>{{.from = temp / "Notes.txt", .to = temp / "Notes (copy).txt"}}));

    FileOps::duplicate({url("Missing.txt"), url("Report.pdf")}, journal);
    EXPECT_EQ(recorded().size(), 1) << "nothing copied, nothing recorded";
    EXPECT_EQ(beeps, 0) << "a duplicate fails without a sound";
}

TEST_F(NewItemsTest, ADanglingLinkTakesItsNameAndIsNeverWrittenThrough)
{
    // Each new item is made next to a link to nothing that holds its first name.
    const struct {
        const char* what;
        const char* dangling;
        // Called only after the folder and its dangling link exist, so the link already holds the
        // name when the item is made.
        std::function<std::optional<QUrl>()> make;
        const char* made;
    } cases[] = {
        {"duplicate", "Report (copy).pdf",
         [this]() -> std::optional<QUrl> {
             temp.file("duplicate/Report.pdf", "report");
             FileOps::duplicate({url("duplicate/Report.pdf")}, journal);
             // duplicate returns nothing, so the expected place is given here, and the check of
             // existence in the loop does the proving.
             return url("duplicate/Report (copy 2).pdf");
         },
         "Report (copy 2).pdf"},
        {"new folder", "Projects", [this] { return FileOps::newFolder("Projects", url("new folder"), journal); },
         "Projects (copy)"},
        {"new text file", "plan.txt", [this] { return FileOps::newTextFile("plan", url("new text file")); },
         "plan (copy).txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp.folder(c.what);
        // The target doesn't exist. A check that follows links would take the name for free, and a
        // write through the link would then make “elsewhere”.
        QFile::link(temp / "elsewhere", temp / c.what + "/" + c.dangling);

        const std::optional<QUrl> made = c.make();

        ASSERT_TRUE(made);
        EXPECT_EQ(*made, url(QString(c.what) + "/" + c.made));
        EXPECT_TRUE(QFileInfo::exists(made->toLocalFile()));
        EXPECT_EQ(QFileInfo(temp / c.what + "/" + c.dangling).symLinkTarget(), temp / "elsewhere");
        EXPECT_FALSE(QFileInfo::exists(temp / "elsewhere")) << "an item was made through the link";
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(NewItemsTest, DuplicatingADanglingLinkCopiesTheLink)
{
    // A look at the source that follows the link would take the item for missing; the link itself
    // is what must be copied, with its target unchanged.
    QFile::link(temp / "nowhere", temp / "Dangling");

    FileOps::duplicate({url("Dangling")}, journal);

    EXPECT_EQ(QFileInfo(temp / "Dangling (copy)").symLinkTarget(), temp / "nowhere");
    ASSERT_EQ(recorded().size(), 1);
    EXPECT_EQ(recorded().first().items, (QList<Item>{{.from = temp / "Dangling", .to = temp / "Dangling (copy)"}}));
}

TEST_F(NewItemsTest, DuplicateRemovesWhatAFailedCopyMade)
{
    temp.file("Photos/a.jpg", "aa");
    temp.file("Photos/b.jpg", "bbb");
    ScriptedFaults faults;
    // The read fails inside the folder, when the copy may already hold a.jpg. The whole of “Photos
    // (copy)” must go, while the source keeps both its files.
    faults.fail(FileSystemFaults::Call::read, temp / "Photos/b.jpg", EIO);

    FileOps::duplicate({url("Photos")}, journal);

    EXPECT_EQ(names(), QStringList{"Photos"});
    EXPECT_EQ(names("Photos"), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(NewItemsTest, NewFolderTakesTheNextFreeCopyNameAndRecordsItsFinalPath)
{
    temp.folder("Work");
    // The same name is asked for three times; each round finds the names of the earlier rounds
    // taken and gets the next.
    const QStringList expected{"Projects", "Projects (copy)", "Projects (copy 2)"};
    for (const QString& name : expected) {
        // The folder's URL ends in a slash, which must not be doubled in the returned URL or in
        // the recorded path.
        const auto made = FileOps::newFolder("Projects", url("Work/"), journal);
        ASSERT_TRUE(made);
        EXPECT_EQ(*made, url("Work/" + name));
        EXPECT_TRUE(QFileInfo(temp / "Work/" + name).isDir());
        ASSERT_FALSE(recorded().isEmpty());
        // The item has a `to` but no `from`, since a new folder comes from nowhere.
        expectPlainEntry(recorded().first(), Kind::newFolder, {{.to = temp / "Work/" + name}});
    }
    // Listed by name: " " sorts before ")".
    EXPECT_EQ(names("Work"), (QStringList{"Projects", "Projects (copy 2)", "Projects (copy)"}));
    EXPECT_EQ(recorded().size(), 3);
    EXPECT_EQ(beeps, 0);
}

TEST_F(NewItemsTest, NewFolderThatCannotBeMadeBeepsAndLeavesNoTrace)
{
    temp.folder("Work");
    temp.file("Work/Projects", "a file");
    const struct {
        QString name;
        QString folder;
    } cases[] = {
        {"Projects", "Missing"}, {"", "Work"},
        {".", "Work"},         {"..", "Work"},          {"a/b", "Work"},
        {"../Escape", "Work"},
    };
    // Each failed call must beep exactly once, so the count rises with the cases and ends at 6.
    int expectedBeeps = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " in " + c.folder.toStdString());
        EXPECT_FALSE(FileOps::newFolder(c.name, url(c.folder), journal));
        EXPECT_EQ(beeps, ++expectedBeeps);
    }
    // “../Escape” would have landed here, beside Work.
    EXPECT_EQ(names(), QStringList{"Work"});
    EXPECT_EQ(names("Work"), QStringList{"Projects"});
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(NewItemsTest, ANewFolderThatCannotBeMadeSaysWhy)
{
    temp.folder("Work");
    const struct {
        QString name;
        QString folder;
        // The first six cases name what is wrong with the name itself; the last gives the system's
        // reason. “n” takes one byte in a file name, so 256 of them are one byte over the limit of
        // 255.
        QString sentence;
    } cases[] = {
        {"", "Work", "The folder “” can’t be made: it is empty."},
        {".", "Work", "The folder “.” can’t be made: it is “.” or “..”."},
        {"..", "Work", "The folder “..” can’t be made: it is “.” or “..”."},
        {"a/b", "Work", "The folder “a/b” can’t be made: it holds “/”."},
        // The disk would read the name only up to the NUL and make "a".
        {QStringLiteral("a") + QChar(u'\0') + u'b', "Work",
         QStringLiteral("The folder “a") + QChar(u'\0') + "b” can’t be made: it holds a NUL character."},
        {QString(256, u'n'), "Work",
         "The folder “" + QString(256, u'n') + "” can’t be made: it is longer than the 255 bytes a disk keeps of a name."},
        {"Projects", "Missing", "The folder “Projects” can’t be made: No such file or directory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A new string for each case, so a sentence from an earlier one can't pass for this one's.
        QString failure;
        EXPECT_FALSE(FileOps::newFolder(c.name, url(c.folder), journal, &failure));
        EXPECT_EQ(failure, c.sentence);
    }
    EXPECT_TRUE(names("Work").isEmpty()) << names("Work").join(", ").toStdString();
    QString failure;
    // A call that works must not put a sentence into the string.
    EXPECT_TRUE(FileOps::newFolder("Fine", url("Work"), journal, &failure));
    EXPECT_TRUE(failure.isEmpty());
}

TEST_F(NewItemsTest, ANewFolderRefusedForWantOfPermissionSaysSoAndMakesNothing)
{
    temp.folder("Locked");
    // Root may write to a folder whatever its mode, so the call has to run without privileges to
    // be refused. It gives back the sentence as bytes, or no value when privileges can't be
    // dropped.
    const std::optional<QByteArray> sentence = test::runAsNobody([this] {
        QString failure;
        const std::optional<QUrl> made = FileOps::newFolder("Projects", url("Locked"), journal, &failure);
        // “made” can't equal the expected sentence, so a folder made against expectation fails the
        // comparison below.
        return made ? QByteArray("made") : failure.toUtf8();
    });
    if (!sentence)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(QString::fromUtf8(*sentence), "The folder “Projects” can’t be made: Permission denied.");
    EXPECT_TRUE(names("Locked").isEmpty());
}

TEST_F(NewItemsTest, NewTextFileTrimsTheNameAddsTxtAndNeverTakesAUsedName)
{
    // The order matters, as the cases share one folder. The empty name makes untitled.txt, the
    // blank one finds it taken and becomes “untitled (copy).txt”, and “untitled” gets “(copy 2)”.
    // In the same way “plan” makes plan.txt, so “plan.txt” must step aside.
    const struct {
        QString name;
        QString made;
    } cases[] = {
        {" \t notes.md \n", "notes.md"},
        {"", "untitled.txt"},
        {"  \n ", "untitled (copy).txt"},
        {"untitled", "untitled (copy 2).txt"},
        {"plan", "plan.txt"},
        {"plan.txt", "plan (copy).txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made.toStdString());
        // The empty relative path stands for the temporary folder itself.
        const auto made = FileOps::newTextFile(c.name, url(""));
        ASSERT_TRUE(made);
        EXPECT_EQ(*made, url(c.made));
        EXPECT_TRUE(QFileInfo(temp / c.made).isFile());
        // A new text file starts with no bytes at all.
        EXPECT_EQ(QFileInfo(temp / c.made).size(), 0);
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(NewItemsTest, NewTextFileThatCannotBeMadeBeepsAndWritesNothing)
{
    temp.file("Work/keep.txt", "kept");
    temp.file("Work/plan.txt", "a plan");
    const struct {
        QString name;
        QString folder;
    } cases[] = {
        {"plan", "Missing"},
        {"a/b", "Work"},
        {"../escape.txt", "Work"},
        // The disk would read the name only up to the NUL and make "plan".
        {QStringLiteral("plan") + QChar(u'\0') + QStringLiteral("x"), "Work"},
        {QString(300, u'n'), "Work"},
    };
    int expectedBeeps = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " in " + c.folder.toStdString());
        EXPECT_FALSE(FileOps::newTextFile(c.name, url(c.folder)));
        EXPECT_EQ(beeps, ++expectedBeeps);
    }
    // A file made through “..” would show up here, next to Work.
    EXPECT_EQ(names(), QStringList{"Work"});
    // The exact list also rules out a file whose name was cut short, at the NUL or at the length
    // limit.
    EXPECT_EQ(names("Work"), (QStringList{"keep.txt", "plan.txt"}));
    EXPECT_EQ(contents("Work/keep.txt"), "kept");
}

} // namespace
