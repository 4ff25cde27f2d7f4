/*
 * Checks how items are made ready for packing by Archive::stage, which returns a working folder,
 * the names to pack from it and, when one was needed, a temporary folder. Items that share a
 * parent and have no clashing names are used in place; others are copied or linked into the
 * temporary folder under distinct names, and cleanUp removes that folder again. The fixture points
 * the user's temporary folder at "tmp" inside the test's own folder, so a test can list what
 * staging made or left behind.
 */
#include "core/fileops/ArchiveStaging.h"

#include "core/fileops/TmpDirOverride.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// "Résumé" with its accents as combining marks, and precomposed.
const QString kDecomposed = QStringLiteral("Re\u0301sume\u0301.pdf");
// Differs from kDecomposed in letter case as well as in composition, so the two clash only when
// names are compared with both differences ignored.
const QString kComposed = QStringLiteral("r\u00e9sum\u00e9.PDF");

class ArchiveStagingTest : public TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }

    QList<QUrl> urls(const QStringList& relatives) const
    {
        QList<QUrl> result;
        for (const QString& relative : relatives)
            result.append(url(relative));
        return result;
    }

    // A file whose content is its own relative path, so a mix-up shows.
    void makeFile(const QString& relative) const { temp.file(relative, relative.toUtf8()); }

    // Every file and folder at `path` (itself when it is a file) with its
    // content; folders read "<folder>".
    static QMap<QString, QByteArray> snapshot(const QString& path)
    {
        // Keys are relative to `path`, so a source and its staged counterpart give equal maps
        // although they lie in different folders.
        QMap<QString, QByteArray> result;
        const auto read = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        };
        // QFileInfo::isDir follows symbolic links, so a link to a folder is walked like the folder
        // itself. A single file gets the empty key.
        if (!QFileInfo(path).isDir()) {
            result.insert(QString(), read(path));
            return result;
        }
        // Hidden entries must be asked for, or a lost dot file would go unnoticed.
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            const QString relative = QDir(path).relativeFilePath(entry);
            result.insert(relative, QFileInfo(entry).isDir() ? QByteArray("<folder>") : read(entry));
        }
        return result;
    }

    // Built from the base class's `temp`, which exists before this member is initialised and
    // outlives it.
    TmpDirOverride tmp{temp / "tmp"};
};

// The in-place route: the three items share "src" once "." and doubled or trailing slashes are
// resolved, and their names differ. Staging must then make nothing in the temporary folder,
// whether or not links are asked for.
TEST_F(ArchiveStagingTest, UsesItemsWhereTheyAreWhenOneFolderHoldsThemAndNamesDoNotClash)
{
    makeFile("src/a.txt");
    makeFile("src/B.txt");
    makeFile("src/sub/c.txt");
    // Different spellings of the same parent folder count as one.
    const QList<QUrl> items{url("src/a.txt"), url("src/./B.txt"), url("src//sub/")};

    for (const bool link : {false, true}) {
        const Archive::Staging staging = Archive::stage(items, link);
        EXPECT_EQ(staging.cwd, url("src"));
        EXPECT_EQ(staging.names, (QStringList{"a.txt", "B.txt", "sub"}));
        EXPECT_FALSE(staging.temp.has_value());
        EXPECT_TRUE(tmp.entries().isEmpty()) << tmp.entries().join(", ").toStdString();

        // Without a temporary folder the clean-up leaves the user's items alone.
        staging.cleanUp();
        // This listing is sorted with capitals first, so "B.txt" leads here, while staging.names
        // keeps the order in which the items were given.
        EXPECT_EQ(QDir(temp / "src").entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"B.txt", "a.txt", "sub"}));
    }
}

// One row of the table below: items relative to the test's folder, and the staged name expected at
// the same index.
struct StagedCase {
    const char* what;
    QStringList items;
    QStringList names;
};

// The gathering route, taken when items come from different folders or their names clash. Each
// case is staged once by copying and once by linking.
TEST_F(ArchiveStagingTest, GathersItemsIntoAPrivateFolderUnderNamesThatDoNotClash)
{
    // A later item that clashes gets a number before its extension and keeps its own spelling:
    // "notes.TXT" after "Notes.txt" becomes "notes 2.TXT", not "Notes 2.txt".
    const std::vector<StagedCase> cases{
        {"two folders", {"one/a.txt", "two/b.txt"}, {"a.txt", "b.txt"}},
        {"one name twice", {"one/photo.jpg", "two/photo.jpg"}, {"photo.jpg", "photo 2.jpg"}},
        {"letter case", {"one/Notes.txt", "one/notes.TXT"}, {"Notes.txt", "notes 2.TXT"}},
        {"composition", {"one/" + kDecomposed, "one/" + kComposed}, {kDecomposed, "r\u00e9sum\u00e9 2.PDF"}},
        {"a folder", {"one/Photos", "two/Photos"}, {"Photos", "Photos 2"}},
    };

    for (const StagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& item : c.items) {
            // Items called Photos become folders with a nested file and a hidden one, so the
            // comparison below has to reach both.
            if (item.endsWith(u"Photos")) {
                makeFile(item + "/inner/x.jpg");
                makeFile(item + "/.hidden");
            } else {
                makeFile(item);
            }
        }
        // The sources are made once for both rounds, so the clean-up after copying must leave them
        // in place for linking.
        for (const bool link : {false, true}) {
            SCOPED_TRACE(link ? "linking" : "copying");
            const Archive::Staging staging = Archive::stage(urls(c.items), link);

            ASSERT_TRUE(staging.temp.has_value());
            EXPECT_EQ(staging.cwd, *staging.temp);
            const QString folder = staging.temp->toLocalFile();
            EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir::cleanPath(temp / "tmp"));
            EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(u"Tarnwick-arc-"));
            // testAnyFlags is true if either bit is set, so other users may have neither read nor
            // write access.
            EXPECT_FALSE(QFile::permissions(folder).testAnyFlags(QFile::ReadOther | QFile::WriteOther));
            EXPECT_EQ(staging.names, c.names);
            // QDir::System makes Qt list links whose target is missing too, so a broken link still
            // counts as an entry.
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
                      c.items.size());

            for (qsizetype index = 0; index < c.items.size(); ++index) {
                const QString source = temp / c.items[index];
                const QString placed = QDir(folder).filePath(staging.names[index]);
                if (link)
                    EXPECT_EQ(QFileInfo(placed).symLinkTarget(), source);
                else
                    EXPECT_FALSE(QFileInfo(placed).isSymLink());
                // For a link this reads through to the source, so one comparison serves both
                // rounds.
                EXPECT_EQ(snapshot(placed), snapshot(source)) << placed.toStdString();
            }

            // After linking, this must remove the links without following them into the user's
            // folders.
            staging.cleanUp();
            EXPECT_TRUE(tmp.entries().isEmpty());
            for (const QString& item : c.items)
                EXPECT_TRUE(QFileInfo::exists(temp / item));
        }
        QDir(temp / "one").removeRecursively();
        QDir(temp / "two").removeRecursively();
    }
}

TEST_F(ArchiveStagingTest, AFailureRemovesWhatWasStagedAndIsThrown)
{
    makeFile("one/a.txt");
    // The first item exists and the second does not, so a copy of "a.txt" made before the failure
    // has to be gone afterwards.
    EXPECT_THROW(Archive::stage(urls({"one/a.txt", "two/missing.txt"}), false), Error);
    EXPECT_TRUE(tmp.entries().isEmpty()) << tmp.entries().join(", ").toStdString();

    // A temporary folder that cannot be made at all: the user's temporary
    // folder lies below a file.
    makeFile("blocker");
    TmpDirOverride unusable(temp / "blocker/tmp");
    // "a.txt" and "A.txt" clash when case is ignored, so staging needs a temporary folder even
    // though both sit in "one". Without the clash the in-place route would never touch the
    // unusable folder.
    for (const bool link : {false, true})
        EXPECT_THROW(Archive::stage(urls({"one/a.txt", "one/A.txt"}), link), Error);
    EXPECT_EQ(QDir(temp / "one").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"a.txt"});
    EXPECT_TRUE(tmp.entries().isEmpty());
}

TEST_F(ArchiveStagingTest, AStagedNameTheDiskCannotKeepIsRefusedBeforeAnythingIsMade)
{
    // Two items of a 254-byte name: the second would be staged as that name
    // and " 2", longer than the 255 bytes a disk keeps of a name.
    const QString name(254, u'n');
    makeFile("one/" + name);
    makeFile("two/" + name);
    // Sees every entry the copy engine makes.
    class CreationWatch : public FileSystemFaults {
    public:
        // Returns 0 for each call, so the watch only records and injects no error.
        int error(Call call, const QString& path) override
        {
            if (call == Call::create)
                made.append(path);
            return 0;
        }
        QStringList made;
    } watch;

    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "linked" : "copied");
        try {
            Archive::stage(urls({"one/" + name, "two/" + name}), link);
            // Reached only when stage returns normally; without it a missing refusal would pass
            // unnoticed.
            ADD_FAILURE() << "staged";
        } catch (const PosixError& refused) {
            EXPECT_EQ(refused.code(), ENAMETOOLONG);
            EXPECT_EQ(refused.message(), "“" + name + "” can't be packed as “" + name + " 2”: the name can't be used "
                                         "(it is longer than the 255 bytes a disk keeps of a name). Rename it and "
                                         "try again; the original is untouched.");
        }
        EXPECT_TRUE(tmp.entries().isEmpty()) << tmp.entries().join(", ").toStdString();
    }
    // An empty temporary folder could also mean that entries were made and then removed. The empty
    // record shows that the refusal came before the first creation.
    EXPECT_TRUE(watch.made.isEmpty()) << watch.made.join(", ").toStdString();
}

// uniqueNames is called on URLs alone here; none of these files is made on disk.
TEST_F(ArchiveStagingTest, UniqueNamesNumberLaterItemsBeforeTheLastExtension)
{
    // Numbering starts at 2 and skips names already taken: with "photo 2.jpg" first and
    // "photo.jpg" second, the third item would be "photo 2.jpg" but becomes "photo 3.jpg". Only
    // the last extension counts, so "a.tar.gz" gives "a.tar 2.gz", and the leading dot of
    // ".profile" does not start an extension. A trailing slash is ignored.
    const std::vector<std::pair<QStringList, QStringList>> cases{
        {{"x/photo.jpg", "y/photo.jpg", "z/photo.jpg"}, {"photo.jpg", "photo 2.jpg", "photo 3.jpg"}},
        {{"x/photo 2.jpg", "y/photo.jpg", "z/photo.jpg"}, {"photo 2.jpg", "photo.jpg", "photo 3.jpg"}},
        {{"x/a.tar.gz", "y/a.tar.gz"}, {"a.tar.gz", "a.tar 2.gz"}},
        {{"x/Makefile", "y/makefile"}, {"Makefile", "makefile 2"}},
        {{"x/.profile", "y/.profile"}, {".profile", ".profile 2"}},
        {{"x/Photos/", "y/Photos"}, {"Photos", "Photos 2"}},
        {{"x/" + kComposed, "y/" + kDecomposed}, {kComposed, "Re\u0301sume\u0301 2.pdf"}},
    };
    for (const auto& [items, names] : cases)
        EXPECT_EQ(Archive::uniqueNames(urls(items)), names) << items.join(", ").toStdString();
}

} // namespace
