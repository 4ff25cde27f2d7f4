#include "agent/planner/AgentSimulation.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class SimulationTest : public test::TempFolderTest {
protected:
    QUrl at(const QString& relative) const { return fileURL(temp / relative); }
    QUrl folderAt(const QString& relative) const { return withDirectoryFlag(at(relative), true); }

    // The free name for `url`, found from the URL and by its name in its
    // folder keyed once, which must agree, with the key of what they found.
    QUrl freeName(const QUrl& url, bool isDirectory, const QSet<QString>& reserved = {}) const
    {
        QString key;
        const QUrl found = simulation.freeName(url, isDirectory, reserved, &key);
        const QString path = QDir::cleanPath(localPath(url));
        const FolderPlaces folder(path.first(path.lastIndexOf(u'/')));
        QString keyInFolder;
        EXPECT_EQ(simulation.freeName(folder, path.sliced(path.lastIndexOf(u'/') + 1), isDirectory, reserved,
                                      &keyInFolder),
                  found);
        EXPECT_EQ(keyInFolder, key);
        EXPECT_EQ(key, Simulation::key(found));
        return found;
    }

    Simulation simulation;
};

TEST_F(SimulationTest, AFreshStateAnswersFromTheDisk)
{
    temp.file(u"Shots/a.jpg"_s);
    ASSERT_EQ(::symlink("Shots", QFile::encodeName(temp / u"ToShots"_s).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(temp / u"Dangling"_s).constData()), 0);

    EXPECT_FALSE(simulation.here);
    EXPECT_TRUE(simulation.isFolder(at(u"Shots"_s)));
    EXPECT_TRUE(simulation.isFile(at(u"Shots/a.jpg"_s)));
    EXPECT_FALSE(simulation.exists(at(u"Shots/b.jpg"_s)));
    // A link to a folder is a folder; a dangling link exists and is a file.
    EXPECT_TRUE(simulation.isFolder(at(u"ToShots"_s)));
    EXPECT_TRUE(simulation.exists(at(u"Dangling"_s)));
    EXPECT_FALSE(simulation.isFolder(at(u"Dangling"_s)));
    EXPECT_TRUE(simulation.isFile(at(u"Dangling"_s)));
    EXPECT_TRUE(simulation.createdItems(at(u"Shots"_s), true).isEmpty());
}

// A destination is named as a folder; when a file or a link holds that
// name, the state must still see it there.
TEST_F(SimulationTest, AFolderFlagStillFindsTheFileOrLinkOnDisk)
{
    temp.file(u"notes.txt"_s);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(temp / u"Dangling"_s).constData()), 0);
    EXPECT_TRUE(simulation.exists(folderAt(u"notes.txt"_s)));
    EXPECT_TRUE(simulation.isFile(folderAt(u"notes.txt"_s)));
    EXPECT_TRUE(simulation.exists(folderAt(u"Dangling"_s)));
    EXPECT_FALSE(simulation.isFolder(folderAt(u"Dangling"_s)));
    EXPECT_FALSE(simulation.exists(folderAt(u"missing"_s)));
}

TEST_F(SimulationTest, NameBytesThatAreNotUtf8StillLeadToTheirFile)
{
    test::ByteFiles files(temp.folder(u"bytes"_s));
    files.write(test::kLatin1Name, "x");
    EXPECT_TRUE(simulation.isFile(files.at(test::kLatin1Name)));
    simulation.noteGone(files.at(test::kLatin1Name));
    EXPECT_FALSE(simulation.exists(files.at(test::kLatin1Name)));
    EXPECT_TRUE(simulation.isFolder(fileURL(temp / u"bytes"_s)));
}

TEST_F(SimulationTest, CreatedAndRemovedItemsAreReportedAndCreatedWins)
{
    temp.file(u"Old/inside.txt"_s);
    temp.file(u"Old/kept.txt"_s);

    simulation.noteCreated(at(u"Old/planned.txt"_s));
    simulation.noteGone(folderAt(u"Old"_s));
    // The folder and what is on disk in it are gone; an item planned in it
    // before stays.
    EXPECT_FALSE(simulation.exists(at(u"Old"_s)));
    EXPECT_FALSE(simulation.exists(at(u"Old/inside.txt"_s)));
    EXPECT_TRUE(simulation.isFile(at(u"Old/planned.txt"_s)));

    // Created again, it exists, and the folder test follows the new record.
    simulation.noteCreated(at(u"Old/inside.txt"_s));
    EXPECT_TRUE(simulation.isFile(at(u"Old/inside.txt"_s)));
    EXPECT_FALSE(simulation.exists(at(u"Old/kept.txt"_s)));

    // A planned move: the contents exist at neither place.
    temp.file(u"Src/Pics/p.png"_s);
    simulation.noteGone(at(u"Src/Pics"_s));
    simulation.noteCreated(folderAt(u"Dest/Pics"_s));
    EXPECT_FALSE(simulation.exists(at(u"Src/Pics/p.png"_s)));
    EXPECT_FALSE(simulation.exists(at(u"Dest/Pics/p.png"_s)));
    EXPECT_TRUE(simulation.isFolder(at(u"Dest/Pics"_s)));
}


// An entry a listing found answers as the plan leaves it without the disk
// being asked again: the listing may have seen it before the entry went
// (here it never was on disk), so only the records decide.
TEST_F(SimulationTest, AListedEntryExistsUnlessThePlanTookItOrAFolderAboveItAway)
{
    const QUrl listed = at(u"Shots/a.jpg"_s);
    EXPECT_TRUE(simulation.existsAsListed(listed));
    EXPECT_FALSE(simulation.exists(listed));

    const struct {
        const char* what;
        void (*plan)(Simulation&, const QUrl& item, const QUrl& folder);
        bool exists;
    } cases[] = {
        {"another entry went", [](Simulation& s, const QUrl&, const QUrl& folder) { s.noteGone(folder.resolved(QUrl(u"b.jpg"_s))); }, true},
        {"another entry was made", [](Simulation& s, const QUrl&, const QUrl& folder) { s.noteCreated(folder.resolved(QUrl(u"c.jpg"_s))); }, true},
        {"the entry went", [](Simulation& s, const QUrl& item, const QUrl&) { s.noteGone(item); }, false},
        {"its folder went", [](Simulation& s, const QUrl&, const QUrl& folder) { s.noteGone(folder); }, false},
        {"it went and was made again", [](Simulation& s, const QUrl& item, const QUrl&) { s.noteGone(item); s.noteCreated(item); }, true},
    };
    for (const auto& planned : cases) {
        Simulation state;
        planned.plan(state, listed, folderAt(u"Shots"_s));
        EXPECT_EQ(state.existsAsListed(listed), planned.exists) << planned.what;
        // The same answer as for an entry the disk holds.
        EXPECT_EQ(state.exists(Simulation::key(listed), true), planned.exists) << planned.what;
    }
}
TEST_F(SimulationTest, FoldersAreToldByTheRecordedUrlWhenNotOnDisk)
{
    simulation.addCreated({folderAt(u"New"_s), at(u"new.txt"_s), at(u"Made.d"_s)});
    EXPECT_TRUE(simulation.isFolder(at(u"New"_s)));
    EXPECT_TRUE(simulation.isFile(at(u"new.txt"_s)));
    EXPECT_TRUE(simulation.isFile(at(u"Made.d"_s)));
    // Dot segments and a trailing slash name the same item.
    EXPECT_TRUE(simulation.exists(fileURL(temp.path() + u"/./x/../New/"_s)));

    // On disk the disk decides: a file recorded as a folder is a file.
    temp.file(u"real.txt"_s);
    simulation.noteCreated(folderAt(u"real.txt"_s));
    EXPECT_FALSE(simulation.isFolder(at(u"real.txt"_s)));
}

TEST_F(SimulationTest, NamesThatDifferOnlyInCaseStayApartOnACaseSensitiveFolder)
{
    temp.file(u"A.jpg"_s);
    simulation.noteGone(at(u"a.jpg"_s));
    EXPECT_TRUE(simulation.exists(at(u"A.jpg"_s)));

    simulation.noteCreated(at(u"New"_s));
    EXPECT_FALSE(simulation.exists(at(u"new"_s)));
    EXPECT_EQ(Simulation::key(at(u"A.jpg"_s)) == Simulation::key(at(u"a.jpg"_s)), false);

    // A numbered name is free when only its other case is taken.
    temp.file(u"report 2.pdf"_s);
    EXPECT_EQ(freeName(at(u"Report.pdf"_s), false), at(u"Report 2.pdf"_s));
}

TEST_F(SimulationTest, AFreeNameIsNumberedPastTheDiskThePlanAndTheReservedNames)
{
    temp.file(u"Report.pdf"_s);
    temp.file(u"Report 2.pdf"_s);
    const QSet<QString> reserved{Simulation::key(at(u"Report 3.pdf"_s))};
    EXPECT_EQ(freeName(at(u"Report.pdf"_s), false, reserved), at(u"Report 4.pdf"_s));

    simulation.noteCreated(at(u"README 2"_s));
    EXPECT_EQ(freeName(at(u"README"_s), false), at(u"README 3"_s));
    EXPECT_EQ(freeName(folderAt(u"Photos.old"_s), true), folderAt(u"Photos.old 2"_s));
    EXPECT_EQ(freeName(at(u"archive.tar.gz"_s), false), at(u"archive.tar 2.gz"_s));
    // A removed item frees its name; the name asked for is never returned.
    simulation.noteGone(at(u"Report 2.pdf"_s));
    EXPECT_EQ(freeName(at(u"Free.pdf"_s), false), at(u"Free 2.pdf"_s));
    EXPECT_EQ(freeName(at(u"Report.pdf"_s), false), at(u"Report 2.pdf"_s));
}

TEST_F(SimulationTest, PlannedItemsInAFolderAreItsChildrenOrEverythingBelowSortedByPath)
{
    simulation.addCreated({at(u"A/x"_s), at(u"A/y/z"_s), at(u"A/B"_s), at(u"AB/q"_s)});
    EXPECT_EQ(simulation.createdItems(at(u"A"_s), false), (QList<QUrl>{at(u"A/B"_s), at(u"A/x"_s)}));
    EXPECT_EQ(simulation.createdItems(folderAt(u"A"_s), true),
              (QList<QUrl>{at(u"A/B"_s), at(u"A/x"_s), at(u"A/y/z"_s)}));

    Simulation atRoot;
    atRoot.addCreated({fileURL(u"/planned-top"_s), fileURL(u"/usr/planned-below"_s)});
    EXPECT_EQ(atRoot.createdItems(fileURL(u"/"_s), false), QList<QUrl>{fileURL(u"/planned-top"_s)});
}

TEST_F(SimulationTest, TheFilesOfAListingAreThoseThePlanLeavesThere)
{
    const QUrl kept = fileURL(temp.file(u"Shots/a.jpg"_s));
    const QUrl trashed = fileURL(temp.file(u"Shots/b.jpg"_s));
    const QUrl inRemovedFolder = fileURL(temp.file(u"Shots/Old/c.jpg"_s));
    const QUrl subfolder = fileURL(temp / u"Shots/Old"_s);
    const QUrl planned = at(u"Shots/d.jpg"_s);
    simulation.noteGone(trashed);
    simulation.noteGone(subfolder);
    simulation.noteCreated(planned);
    const QUrl link = at(u"Shots/link"_s);
    ASSERT_EQ(::symlink("a.jpg", QFile::encodeName(temp / u"Shots/link"_s).constData()), 0);
    EXPECT_EQ(simulation.listFiles({kept, trashed, subfolder, inRemovedFolder, link}), (QList<QUrl>{kept, link}));
}

} // namespace
} // namespace tarnwick::Agent
