/*
 * Makes archives with the real packers and compares what entries() lists with members written out
 * by hand. The fixture gives its files known sizes and dates, so whole entries can be compared at
 * once. The second argument of entries() is left out for the usual choice of tool, set to a lookup
 * to control which tools are found, or set to one engine to force it. A missing tool surfaces as
 * ArchiveEngines::Failure, and an archive that cannot be read as ArchiveError.
 */
#include "actions/archives/ArchiveListing.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveTools.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/ArchiveEntryPrinting.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick::test {
namespace {

using namespace Archive;
using ArchiveEngines::Locate;

// A lookup that answers every name with nothing, which lets a test act as if no optional tool were
// installed on a machine that has them.
Locate nothingInstalled()
{
    return [](const QString&) -> std::optional<QString> { return std::nullopt; };
}

// Sorts a copy by path, for archives whose member order the test does not want to depend on.
QList<Entry> byPath(QList<Entry> entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return entries;
}

// A folder "docs" holding a recent file, an old file and a link, made with
// the real tools, and archives of it.
class ArchiveListingTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        // Whole minutes: ZIP records times to two seconds.
        const QDateTime now = QDateTime::currentDateTime();
        recent = QDateTime(now.date().addDays(-2), QTime(now.time().hour(), now.time().minute()));
        old = QDateTime(QDate(2021, 3, 1), QTime(12, 0));
        // The sizes expected below come from these texts: 6 bytes with the line break here, 11 in
        // old.txt.
        temp.file("docs/a.txt", "hello\n");
        temp.file("docs/old.txt", "older text\n");
        // The target is relative, so the listings are expected to tell exactly "a.txt" and no path
        // into the temporary folder.
        ASSERT_TRUE(QFile::link("a.txt", temp / "docs/link"));
        touch("docs/old.txt", old);
        // This comes after all files and the link exist, because adding an entry to a folder
        // changes the folder's own date.
        for (const char* path : {"docs/a.txt", "docs/link", "docs"})
            touch(path, recent);
    }

    // Dates an entry through the touch tool. -h dates a link itself instead of the file it points
    // to, and "@" passes seconds since the epoch, so no time zone or date format has to be parsed.
    void touch(const QString& path, const QDateTime& date)
    {
        ASSERT_EQ(ProcessRunner::run("/usr/bin/touch",
                                     {"-h", "-d", "@" + QString::number(date.toSecsSinceEpoch()), temp / path})
                      .status,
                  0);
    }

    // Runs a tool in the temporary folder.
    void make(const QString& tool, const QStringList& arguments)
    {
        const ProcessRunner::Result result = ProcessRunner::run(tool, arguments, {.directory = temp.path()});
        ASSERT_EQ(result.status, 0) << result.errorText().toStdString();
    }

    QUrl url(const QString& name) const { return fileURL(temp / name); }

    // The date of a.txt, the link and the folder, set anew by SetUp.
    QDateTime recent;
    // The date of old.txt, and of the compressed single files.
    QDateTime old;
};

TEST_F(ArchiveListingTest, ATarListsFoldersLinksAndDates)
{
    // -n keeps bsdtar from descending into docs. Without it the folder would bring its contents
    // along and the members named after it would appear a second time.
    make("/usr/bin/bsdtar", {"-czf", "docs.tar.gz", "-n", "docs", "docs/link", "docs/old.txt", "docs/a.txt"});
    // Order and values are both compared. Folders and links are expected with size 0, and the
    // folder's path without a trailing slash.
    const QList<Entry> expected{
        {"docs", 0, true, recent},
        {"docs/link", 0, false, recent, QStringLiteral("a.txt"), true},
        {"docs/old.txt", 11, false, old},
        {"docs/a.txt", 6, false, recent},
    };
    EXPECT_EQ(entries(url("docs.tar.gz")), expected);
    // The same listing under another name and through bsdtar given directly.
    QFile::copy(temp / "docs.tar.gz", temp / "Docs.TGZ");
    EXPECT_EQ(entries(url("Docs.TGZ"), ArchiveEngines::Bsdtar{}), expected);
}

TEST_F(ArchiveListingTest, ZipAndSevenZipAndLsarListTheSameMembers)
{
    // Without -r, "docs/" adds the folder entry alone, so the files are named one by one and the
    // link stays out.
    make("/usr/bin/zip", {"-q", "docs.zip", "docs/", "docs/a.txt", "docs/old.txt"});
    // Only the files are named, so this archive has no member for the folder itself.
    make("/usr/bin/7z", {"a", "-bd", "docs.7z", "docs/a.txt", "docs/old.txt"});
    const Entry text{"docs/a.txt", 6, false, recent};
    const Entry oldText{"docs/old.txt", 11, false, old};

    EXPECT_EQ(entries(url("docs.zip")), QList<Entry>({{"docs", 0, true, recent}, text, oldText}));
    const auto sevenZip = ArchiveEngines::sevenZipURL(ArchiveEngines::find);
    // An absent 7-Zip fails the test here instead of skipping it, and the check must precede the
    // dereference below.
    ASSERT_TRUE(sevenZip);
    // mid(1) cuts the folder off the expected list, leaving the two files. Sorting makes the order
    // in which 7-Zip stored them irrelevant.
    EXPECT_EQ(byPath(entries(url("docs.7z"), ArchiveEngines::SevenZip{*sevenZip})),
              QList<Entry>({{"docs", 0, true, std::nullopt}, text, oldText}).mid(1));
    const auto unar = ArchiveEngines::unarURLs(ArchiveEngines::find);
    ASSERT_TRUE(unar);
    EXPECT_EQ(entries(url("docs.zip"), ArchiveEngines::Unar{unar->first, unar->second}),
              QList<Entry>({{"docs", 0, true, recent}, text, oldText}));
}

// Every engine's listing tells a link member's target, including 7z and ZIP
// archives, whose 7-Zip and lsar listings only mark the member as a link.
TEST_F(ArchiveListingTest, EveryEngineTellsWhereALinkMemberPoints)
{
    make("/usr/bin/bsdtar", {"-cf", "docs.tar", "docs/link", "docs/a.txt"});
    // -y stores the link itself, as -snl does for 7z below. Otherwise zip would pack the contents
    // of a.txt under the name link and there would be no link to list.
    make("/usr/bin/zip", {"-q", "-y", "docs.zip", "docs/link", "docs/a.txt"});
    make("/usr/bin/7z", {"a", "-bd", "-snl", "docs.7z", "docs/link", "docs/a.txt"});
    const auto sevenZip = ArchiveEngines::sevenZipURL(ArchiveEngines::find);
    const auto unar = ArchiveEngines::unarURLs(ArchiveEngines::find);
    ASSERT_TRUE(sevenZip && unar);
    const ArchiveEngines::Tool sevenZipTool = ArchiveEngines::SevenZip{*sevenZip};
    const ArchiveEngines::Tool unarTool = ArchiveEngines::Unar{unar->first, unar->second};
    // Pairs each archive with the engines to try on it. The 7z archive is listed through 7-Zip and
    // unar, the other two through bsdtar as well.
    const struct {
        const char* archive;
        ArchiveEngines::Tool tool;
    } cases[] = {
        {"docs.tar", ArchiveEngines::Bsdtar{}}, {"docs.tar", sevenZipTool}, {"docs.tar", unarTool},
        {"docs.zip", ArchiveEngines::Bsdtar{}}, {"docs.zip", sevenZipTool}, {"docs.zip", unarTool},
        {"docs.7z", sevenZipTool},              {"docs.7z", unarTool},
    };
    for (const auto& item : cases) {
        const QList<Entry> listed = entries(url(item.archive), item.tool);
        const auto link = std::find_if(listed.cbegin(), listed.cend(),
                                       [](const Entry& entry) { return entry.name() == u"link"; });
        const auto text = std::find_if(listed.cbegin(), listed.cend(),
                                       [](const Entry& entry) { return entry.name() == u"a.txt"; });
        // The row's index, since the archive's name alone does not tell which engine failed: 2 is
        // docs.tar through unar. It works only because item is a reference into cases; the address
        // of a copy would give no index.
        const int at = int(&item - cases);
        // Both iterators must be checked before they are dereferenced below, hence ASSERT and not
        // EXPECT.
        ASSERT_NE(link, listed.cend()) << item.archive << " " << at;
        ASSERT_NE(text, listed.cend()) << item.archive << " " << at;
        EXPECT_TRUE(link->isLink) << item.archive << " " << at;
        EXPECT_EQ(link->linkTarget, QStringLiteral("a.txt")) << item.archive << " " << at;
        EXPECT_FALSE(text->isLink) << item.archive << " " << at;
        // A plain file must have no target at all, which is different from an empty one.
        EXPECT_EQ(text->linkTarget, std::nullopt) << item.archive << " " << at;
    }
}

TEST_F(ArchiveListingTest, CompressedSingleFilesListAsTheirOneFile)
{
    const QString source = temp / "docs/a.txt";
    const struct {
        const char* name;
        QString tool;
        QStringList arguments;
        // The size the listing should give. A gzip file ends with its uncompressed length, so 6 is
        // expected there; for the other formats the listing gives 0.
        qint64 size;
    } cases[] = {
        {"a.txt.gz", "/usr/bin/gzip", {"-c"}, 6},
        {"a.txt.bz2", "/usr/bin/bzip2", {"-c"}, 0},
        {"a.txt.xz", "/usr/bin/xz", {"-c"}, 0},
        {"a.txt.lzma", "/usr/bin/xz", {"--format=lzma", "-c"}, 0},
        {"a.txt.zst", "/usr/bin/zstd", {"-q", "-c"}, 0},
        {"a.txt.lz4", "/usr/bin/lz4", {"-q", "-c"}, 0},
    };
    for (const auto& item : cases) {
        // -c sends the packed bytes to standard output, so the source file stays in place and the
        // test chooses the archive's name.
        const ProcessRunner::Result packed = ProcessRunner::run(item.tool, item.arguments + QStringList{source});
        const QString archive = temp.file(item.name, packed.stdout);
        // The packed file is dated recent and the archive old. The entry must carry the archive's
        // date, and its path is the archive's name without the last suffix.
        touch(item.name, old);
        EXPECT_EQ(entries(fileURL(archive)), QList<Entry>({{"a.txt", item.size, false, old}})) << item.name;
    }
    temp.file("a.txt.Z", QByteArray::fromHex("1f9d9068cab061f30644c081050f125400"));
    touch("a.txt.Z", old);
    EXPECT_EQ(entries(url("a.txt.Z")), QList<Entry>({{"a.txt", 0, false, old}}));

    // 17 bytes hold no trailer; 18 do.
    const QByteArray trailer("\x07\x00\x00\x00", 4);
    // The length is read from the last four bytes, lowest first, so 07 00 00 00 is 7. 13 + 4 = 17
    // bytes are too few for gzip's ten-byte header and eight-byte trailer and give 0, while 14 + 4
    // = 18 give 7 even though the rest is filler. The explicit 4 above keeps the zero bytes, at
    // which a plain C string would end.
    EXPECT_EQ(entries(fileURL(temp.file("short.gz", QByteArray(13, 'x') + trailer))).value(0).size, 0);
    EXPECT_EQ(entries(fileURL(temp.file("least.gz", QByteArray(14, 'x') + trailer))).value(0).size, 7);
}

TEST_F(ArchiveListingTest, AnOptionalToolThatIsMissingIsNamed)
{
    const ProcessRunner::Result packed = ProcessRunner::run("/usr/bin/zstd", {"-q", "-c", temp / "docs/a.txt"});
    const QString archive = temp.file("a.txt.zst", packed.stdout);
    try {
        // The lookup decides, not the machine: zstd has just packed this very file and is still
        // reported as missing.
        entries(fileURL(archive), nothingInstalled());
        // Reached only if nothing was thrown; without this line such a run would pass unnoticed.
        ADD_FAILURE() << "listed without zstd";
    } catch (const ArchiveEngines::Failure& failure) {
        EXPECT_EQ(failure, ArchiveEngines::Failure("zst", {"zstd"}));
    }
}

// A Windows image named like a RAR: libarchive cannot read it, 7-Zip can.
TEST_F(ArchiveListingTest, WhatLibarchiveCannotReadFallsBackToSevenZipElseItsErrorStands)
{
    make("/usr/bin/7z", {"a", "-bd", "-twim", "image.wim", "docs/a.txt"});
    QFile::rename(temp / "image.wim", temp / "image.rar");

    // Only the one file is looked for, so further members that the image may list do not matter.
    const QList<Entry> found = entries(url("image.rar"));
    EXPECT_TRUE(found.contains(Entry{"docs/a.txt", 6, false, recent}));

    try {
        entries(url("image.rar"), nothingInstalled());
        ADD_FAILURE() << "listed without a fallback";
    } catch (const ArchiveError& error) {
        // With no fallback to be found, the first reader's own message is kept and nothing is said
        // about a missing tool.
        EXPECT_EQ(error.kind(), ArchiveError::Kind::toolFailed);
        EXPECT_EQ(error.message(), "Unrecognized archive format");
    }
}

TEST_F(ArchiveListingTest, AnEmptyTarIsEmptyButEmptySevenZipOrLsarOutputIsNotReadable)
{
    // -T reads the member names from a file, and /dev/null has none, so the result is a valid tar
    // without members.
    make("/usr/bin/bsdtar", {"-cf", "empty.tar", "-T", "/dev/null"});
    EXPECT_TRUE(entries(url("empty.tar")).isEmpty());

    const QString silent = temp.file("silent-tool", "#!/bin/sh\necho '{\"lsarContents\": []}'\n");
    // The shell has to read the script as well as execute it, so both permissions are needed.
    QFile(silent).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QString archive = temp.file("Old Disk.dmg", "not an archive");
    for (const ArchiveEngines::Tool& tool :
         {ArchiveEngines::Tool(ArchiveEngines::SevenZip{silent}), ArchiveEngines::Tool(ArchiveEngines::Unar{silent, silent})}) {
        try {
            entries(fileURL(archive), tool);
            ADD_FAILURE() << "an empty listing was taken";
        } catch (const ArchiveError& error) {
            // The error names the archive by its file name alone, without the folder.
            EXPECT_EQ(error, ArchiveError::notReadable("Old Disk.dmg"));
            EXPECT_EQ(error.message(), "Old Disk.dmg could not be read. The format may be "
                                       "unsupported or the file damaged.");
        }
    }
}

} // namespace
} // namespace tarnwick::test
