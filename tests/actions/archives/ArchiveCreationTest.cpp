/*
 * Packs real files in every format and reads the results back with bsdtar, which opens them all,
 * so one pair of helpers serves each format. The helpers even out the different ways member names
 * are stored. Besides the contents, the tests hold create() to its naming of the archive, to
 * leaving existing files alone, and to cleaning up after success and failure. The last test covers
 * the length limit of a volume name.
 */
#include "actions/archives/ArchiveCreation.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveTools.h"
#include "platform/files/NativePath.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace Archive;

// The archive's members as bsdtar lists them, without "./" and trailing
// "/", sorted.
QStringList members(const QUrl& archive)
{
    QStringList names;
    for (QString line : tar({"-tf", localPath(archive)}).split(u'\n', Qt::SkipEmptyParts)) {
        while (line.startsWith(u"./"))
            line.remove(0, 2);
        while (line.endsWith(u'/'))
            line.chop(1);
        // The root's own entry is "./", which is empty after the stripping above, or a bare ".".
        if (!line.isEmpty() && line != u".")
            names.append(line);
    }
    names.sort();
    return names;
}

// One member's bytes.
QByteArray content(const QUrl& archive, const QString& member)
{
    // Some formats store a member as "photo.jpg" and others as "./photo.jpg", and bsdtar extracts
    // only a name that matches, so both forms are tried. A failed try throws and leads to the
    // next.
    for (const QString& form : {member, "./" + member}) {
        try {
            return tar({"-xOf", localPath(archive), form}).toUtf8();
        } catch (const ArchiveError&) {
        }
    }
    // A marker instead of an exception, so the caller's comparison fails with a readable value.
    return "(missing)";
}

class ArchiveCreationTest : public TempFolderTest {
protected:
    // The work folders go in a temporary folder of this test's own, so what
    // other tests leave in the system's at the same time is not taken for
    // this one's.
    void SetUp() override { environment.set("TMPDIR", nativePath(temp.folder("tmp"))); }

    ScopedEnvironment environment;
};

TEST_F(ArchiveCreationTest, EveryFormatPacksOneFolderAndSeveralItems)
{
    temp.file("Photos/a.jpg", "A");
    // A name that starts with a dash could be taken for an option by the packing tool.
    temp.file("Photos/-name.jpg", "dash");
    temp.file("one/photo.jpg", "first");
    // The same name as in the folder one: packed side by side, the second has to become "photo
    // 2.jpg", or one would replace the other.
    temp.file("two/photo.jpg", "second");
    temp.file("two/-dash.txt", "d");
    const QList<QUrl> several{fileURL(temp / "one/photo.jpg"), fileURL(temp / "two/photo.jpg"),
                              fileURL(temp / "two/-dash.txt")};
    const QStringList folderInside{"Photos", "Photos/-name.jpg", "Photos/a.jpg"};
    const struct {
        ArchiveFormat format;
        const char* name;
        QStringList folder;  // what one folder packs to
    } cases[] = {
        {ArchiveFormat::zip, "zip", folderInside},
        {ArchiveFormat::tar, "tar", folderInside},
        {ArchiveFormat::tgz, "tar.gz", folderInside},
        {ArchiveFormat::tbz2, "tar.bz2", folderInside},
        {ArchiveFormat::txz, "tar.xz", folderInside},
        {ArchiveFormat::sevenZip, "7z", folderInside},
        // An image of a folder holds what the folder holds.
        {ArchiveFormat::dmg, "iso", {"-name.jpg", "a.jpg"}},
    };
    for (const auto& item : cases) {
        const QString out = temp.folder(QString("out-") + item.name);
        // One item gives the archive its own name, several give "Archive"; each format has an
        // output folder of its own, so no name is taken yet.
        const QUrl single = create({fileURL(temp / "Photos")}, item.format, fileURL(out));
        EXPECT_EQ(single, fileURL(out + "/Photos." + item.name));
        EXPECT_EQ(members(single), item.folder) << item.name;

        const QUrl packed = create(several, item.format, fileURL(out));
        EXPECT_EQ(packed, fileURL(out + "/Archive." + item.name));
        EXPECT_EQ(members(packed), (QStringList{"-dash.txt", "photo 2.jpg", "photo.jpg"})) << item.name;
        EXPECT_EQ(content(packed, "photo 2.jpg"), "second") << item.name;
        EXPECT_EQ(content(packed, "photo.jpg"), "first") << item.name;
    }
    // No temporary folder stays behind.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({"Tarnwick-arc-*", "Tarnwick-dmg-*"}, QDir::Dirs),
              QStringList{});
}

TEST_F(ArchiveCreationTest, NamesTakeTheNextFreeNameAndKeepTheirStem)
{
    temp.file("a/x.txt", "x");
    temp.file("a/y.txt", "y");
    temp.file("report.final.pdf", "pdf");
    const QByteArray mine = "the user's own archive";
    temp.file("out/Archive.tar.gz", mine);
    const QUrl packed = create({fileURL(temp / "a/x.txt"), fileURL(temp / "a/y.txt")}, ArchiveFormat::tgz,
                               fileURL(temp / "out"));
    // The number goes before the whole compound suffix: "Archive 2.tar.gz", not "Archive.tar
    // 2.gz".
    EXPECT_EQ(packed, fileURL(temp / "out/Archive 2.tar.gz"));
    QFile kept(temp / "out/Archive.tar.gz");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), mine);
    // Only the last suffix gives way, so report.final.pdf keeps "report.final" as its stem.
    EXPECT_EQ(create({fileURL(temp / "report.final.pdf")}, ArchiveFormat::zip, fileURL(temp / "out")),
              fileURL(temp / "out/report.final.zip"));
}

TEST_F(ArchiveCreationTest, FailuresSayWhyAndLeaveNoArchive)
{
    temp.file("a/here.txt", "h");
    temp.folder("out");
    const struct {
        QList<QUrl> items;
        ArchiveFormat format;
        QString message;  // empty: the tool's own
    } cases[] = {
        {{}, ArchiveFormat::zip, "Nothing to compress."},
        {{fileURL(temp / "a/here.txt"), fileURL(temp / "a/gone.txt")}, ArchiveFormat::zip,
         "Not every item could be found, so the archive was not made: gone.txt"},
        {{fileURL(temp / "a/gone.txt")}, ArchiveFormat::tar, {}},
        {{fileURL(temp / "a/gone.txt")}, ArchiveFormat::zip, {}},
    };
    // Where the message is left empty, just the kind of exception counts, as the wording is that
    // of the tool.
    for (const auto& item : cases) {
        try {
            create(item.items, item.format, fileURL(temp / "out"));
            ADD_FAILURE() << "made an archive of " << item.items.size() << " items";
        } catch (const ArchiveError& error) {
            if (!item.message.isEmpty()) {
                EXPECT_EQ(error.message(), item.message);
            }
        }
        // Checked after every case, with hidden entries included, so a half-written file under a
        // dot name would show as well.
        EXPECT_EQ(QDir(temp / "out").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{})
            << item.format.rawValue().toStdString();
    }
}

TEST(ArchiveVolumeNameTest, IsCutToThirtyTwoBytesAtACharacter)
{
    EXPECT_EQ(volumeName("Photos"), "Photos");
    EXPECT_EQ(volumeName(QString(40, u'a')), QString(32, u'a'));
    // é takes two bytes in UTF-8, so the name has 33. A cut at 32 would split the character, so it
    // goes as a whole and 31 bytes remain.
    EXPECT_EQ(volumeName(QString(31, u'a') + "é"), QString(31, u'a'));
}

} // namespace
} // namespace tarnwick::test
