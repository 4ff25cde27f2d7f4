/*
 * Checks the naming rules for archives, mostly as tables of a name and the result expected for it.
 * The tests of uniqueURL create real entries in temporary folders, because the answer depends on
 * what is already there. The volume, folder and stem tests pass bare names or addresses below
 * /data and create nothing. The last test pins the words, extensions and labels of the formats.
 */
#include "actions/archives/ArchiveNames.h"

#include "actions/archives/ArchiveFormat.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace Archive;

// Gives bare names the URL form that missingParts and commonStem take, in the same order. No file
// is made for them.
QList<QUrl> urls(const QStringList& names)
{
    QList<QUrl> list;
    for (const QString& name : names)
        list.append(fileURL("/data/" + name));
    return list;
}

using ArchiveNamesTest = TempFolderTest;

TEST_F(ArchiveNamesTest, AUniqueNameNumbersBeforeTheArchiveSuffix)
{
    // present holds the entries that already exist. Counting starts at 2 and goes on until a name
    // is free, so with a.tar.gz and a 2.tar.gz taken the answer is a 3.tar.gz. The suffix keeps
    // its case.
    const struct {
        QStringList present;
        const char* wanted;
        const char* expected;
    } cases[] = {
        {{}, "Report.pdf", "Report.pdf"},
        {{"Report.pdf"}, "Report.pdf", "Report 2.pdf"},
        {{"Backup.tar.gz"}, "Backup.tar.gz", "Backup 2.tar.gz"},
        {{"a.tar.gz", "a 2.tar.gz"}, "a.tar.gz", "a 3.tar.gz"},
        {{"A.TAR.BZ2"}, "A.TAR.BZ2", "A 2.TAR.BZ2"},
        {{"a.tar.zst"}, "a.tar.zst", "a.tar 2.zst"},  // zst is not among its compound suffixes
        {{"Notes"}, "Notes", "Notes 2"},
    };
    for (const auto& item : cases) {
        // A new folder for each row, so names taken in one row cannot push up the number in
        // another.
        TempFolder folder;
        for (const QString& name : item.present)
            folder.file(name);
        EXPECT_EQ(uniqueURL(fileURL(folder / item.wanted)), fileURL(folder / item.expected)) << item.wanted;
    }
}

TEST_F(ArchiveNamesTest, AnyEntryTakesAName)
{
    temp.folder("Photos.zip");
    // The link points nowhere, so a test that follows links would call this name free. The name is
    // taken all the same, and the next free one is 3.
    ASSERT_TRUE(QFile::link(temp / "nowhere", temp / "Photos 2.zip"));  // dangling
    EXPECT_EQ(uniqueURL(fileURL(temp / "Photos.zip")), fileURL(temp / "Photos 3.zip"));

    // Names that are not UTF-8 are numbered byte for byte.
    const QByteArray raw = nativePath(temp.path()) + "/caf\xe9.zip";
    // The file is made with open because the single byte e9 is not valid UTF-8 and might not
    // survive a QString. If open fails it returns -1, close then fails too, and the assertion
    // catches both.
    ASSERT_EQ(::close(::open(raw.constData(), O_CREAT | O_WRONLY, 0644)), 0);
    // Compared as raw bytes, so a replaced or re-encoded character would show.
    EXPECT_EQ(nativePath(uniqueURL(fileURL(raw))), nativePath(temp.path()) + "/caf\xe9 2.zip");
}

TEST(ArchiveVolumesTest, BaseNamesAndVolumeNumbers)
{
    // The base is the name without its archive suffix and still contains the volume mark. A number
    // is read after ".part" in any case, in brackets, or after "_" or "-", so set_007 gives 7.
    // Digits after a space or directly after a letter do not count, nor do the four in IMG_1234.
    const struct {
        const char* name;
        const char* base;
        std::optional<int> part;
    } cases[] = {
        {"Photos.part01.rar", "Photos.part01", 1},
        {"Photos.PART3.rar", "Photos.PART3", 3},
        {"x.part1.rar", "x.part1", 1},
        {"Archive (2).zip", "Archive (2)", 2},
        {"x (12).zip", "x (12)", 12},
        {"set_007.zip", "set_007", 7},
        {"backup-12.7z", "backup-12", 12},
        {"Film.tar.zst", "Film", std::nullopt},
        {"Film-2.TAR.GZ", "Film-2", 2},
        {"Backup 2019.zip", "Backup 2019", std::nullopt},
        {"Scan final2.zip", "Scan final2", std::nullopt},
        {"IMG_1234.zip", "IMG_1234", std::nullopt},
        {"x_1234.zip", "x_1234", std::nullopt},
        {"x.zip", "x", std::nullopt},
        {"notes-1.txt", "notes-1.txt", std::nullopt},  // ".txt" is no archive suffix
    };
    for (const auto& item : cases) {
        EXPECT_EQ(baseName(item.name), item.base) << item.name;
        EXPECT_EQ(partNumber(item.name), item.part) << item.name;
    }
}

TEST(ArchiveVolumesTest, AnArchiveExtractedOnItsOwnGoesIntoAFolderNamedWithoutItsSuffix)
{
    // The whole compound suffix is dropped, so Site.tar.gz gives Site and not Site.tar. A volume
    // mark stays, and a name without a suffix is used as it is.
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"Photos.zip", "Photos"},
        {"Site.tar.gz", "Site"},
        {"Site.tgz", "Site"},
        {"Data.tar.lzma", "Data"},
        {"Data.TAR.LZO", "Data"},       // no known suffix as a whole, still a tar
        {"Film.part1.rar", "Film.part1"},
        {"Old.Backup.7z", "Old.Backup"},
        {"backup.tar", "backup"},
        {"README", "README"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(folderName(item.name), item.folder) << item.name;
}

TEST(ArchiveVolumesTest, MissingVolumesOfOneSet)
{
    // Missing are the gaps below the highest number present: 1, 2 and 5 leave 3 and 4. The result
    // is empty unless there are at least two archives, all with a number and all with the same
    // stem.
    const struct {
        QStringList names;
        QList<int> missing;
    } cases[] = {
        {{"Film.part1.rar", "Film.part2.rar", "Film.part5.rar"}, {3, 4}},
        {{"a.part1.rar", "a.part3.rar"}, {2}},
        {{"a.part1.rar", "a.part2.rar"}, {}},
        {{"a.part1.rar", "b.part3.rar"}, {}},   // different stems
        {{"a.part1.rar", "notes.txt"}, {}},     // a name without a number
        {{"a.part3.rar"}, {}},                  // a single archive
        {{"a_0.zip", "a-0.zip"}, {}},           // highest number 0
        {{}, {}},
    };
    for (const auto& item : cases)
        EXPECT_EQ(missingParts(urls(item.names)), item.missing) << item.names.join(", ").toStdString();
}

TEST(ArchiveVolumesTest, CommonStemNamesTheFolderOfSeveralArchives)
{
    // Several names are cut back to what they share, and a separator or volume mark left at the
    // end goes too: Trip-2023-a and Trip-2023-b give Trip-2023. A single archive gives its name
    // without the number. When nothing usable is shared, the folder is called Archives.
    const struct {
        QStringList names;
        const char* stem;
    } cases[] = {
        {{}, "Archives"},
        {{"Report-2.zip"}, "Report"},
        {{"Report.zip"}, "Report"},
        {{"Photos.part01.rar", "Photos.part02.rar"}, "Photos"},
        {{"Trip-2023-a.zip", "Trip-2023-b.zip"}, "Trip-2023"},
        {{"a.zip", "b.zip"}, "Archives"},
        {{"ab1.zip", "ab2.zip"}, "Archives"},   // "ab" is too short
        {{"Holiday Rome.zip", "Holiday Paris.zip"}, "Holiday"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(commonStem(urls(item.names)), item.stem) << item.names.join(", ").toStdString();
}

TEST(ArchiveFormatTest, FormatsAreNamedByTheirExactWords)
{
    // Each format has three spellings that are easily mixed up: the word that fromRawValue reads
    // back, the extension for file names and the label to show. For sevenZip they are sevenZip, 7z
    // and 7Z.
    const struct {
        ArchiveFormat format;
        const char* word;
        const char* extension;
        const char* label;
    } cases[] = {
        {ArchiveFormat::zip, "zip", "zip", "ZIP"},
        {ArchiveFormat::tar, "tar", "tar", "TAR"},
        {ArchiveFormat::tgz, "tgz", "tar.gz", "TAR.GZ"},
        {ArchiveFormat::tbz2, "tbz2", "tar.bz2", "TAR.BZ2"},
        {ArchiveFormat::txz, "txz", "tar.xz", "TAR.XZ"},
        {ArchiveFormat::sevenZip, "sevenZip", "7z", "7Z"},
        {ArchiveFormat::dmg, "dmg", "iso", "ISO"},  // an ISO 9660 image stands in
    };
    for (const auto& item : cases) {
        EXPECT_EQ(item.format.rawValue(), item.word);
        // Reading the word back must give the same format, so a changed word breaks this even if
        // both directions change alike elsewhere.
        EXPECT_EQ(ArchiveFormat::fromRawValue(QString::fromUtf8(item.word)), item.format);
        EXPECT_EQ(item.format.fileExtension(), item.extension);
        EXPECT_EQ(item.format.label(), item.label);
    }
    // The match is exact: another case, a label or an extension that is not also the word gives no
    // format.
    for (const char* word : {"TGZ", "7z", "ZIP", ""})
        EXPECT_EQ(ArchiveFormat::fromRawValue(QString::fromUtf8(word)), std::nullopt) << word;
}

} // namespace
} // namespace tarnwick::test
