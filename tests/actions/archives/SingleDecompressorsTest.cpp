/*
 * Checks how one compressed file is turned back into the file inside it. A kind and a tool lookup
 * give a command, and that command is run on archives packed by real compressors, so a wrong
 * argument shows up as a bad status or wrong bytes. The name of the file inside and its size are
 * worked out apart from that, from the archive's name and from its last four bytes. Small tables
 * of cases drive the checks, and the archives that are read are written to a temporary folder
 * first.
 */
#include "actions/archives/SingleDecompressors.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace ArchiveEngines;

// Stands in for a search of the disk, so the expected paths don't depend on what is installed.
Locate onlyIn(const QString& folder, const QStringList& names)
{
    // Captures by value, because the returned lookup is called after the arguments given to onlyIn
    // are gone.
    return [=](const QString& name) -> std::optional<QString> {
        if (names.contains(name))
            return folder + "/" + name;
        return std::nullopt;
    };
}

TEST(SingleDecompressorsTest, EachKindHasItsCommand)
{
    const Locate tools = onlyIn("/opt/local/bin", {"zstd", "lz4"});
    const QStringList quiet{"-d", "-c", "-q"};
    const struct {
        Single kind;
        Command command;
    } cases[] = {
        {Single::gzip, {"/usr/bin/gunzip", {"-c"}}},
        {Single::bzip2, {"/usr/bin/bunzip2", {"-c"}}},
        {Single::compress, {"/usr/bin/uncompress", {"-c"}}},
        {Single::lzma, {"/usr/bin/xz", {"-d", "-c"}}},
        {Single::zstd, {"/opt/local/bin/zstd", quiet}},
        {Single::lz4, {"/opt/local/bin/lz4", quiet}},
    };
    for (const auto& item : cases)
        EXPECT_EQ(command(item.kind, tools), item.command) << rawValue(item.kind).toStdString();

    // With a lookup that finds nothing, zstd and lz4 have no command at all, while gzip still has
    // one because its path is fixed.
    const Locate nothing = onlyIn("/opt/local/bin", {});
    EXPECT_EQ(command(Single::zstd, nothing), std::nullopt);
    EXPECT_EQ(command(Single::lz4, nothing), std::nullopt);
    EXPECT_TRUE(command(Single::gzip, nothing).has_value());
}

TEST(SingleDecompressorsTest, TheFileInsideIsNamedWithoutTheLastExtension)
{
    // Just the last extension goes, so Backup.tar.zst gives Backup.tar. For ".gz" nothing would be
    // left before the dot, so the whole name is kept and ".out" is added.
    const struct {
        const char* archive;
        const char* inside;
    } cases[] = {
        {"notes.txt.gz", "notes.txt"},
        {"report.xz", "report"},
        {"Backup.tar.zst", "Backup.tar"},
        {".gz", ".gz.out"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(outputName(fileURL(QStringLiteral("/data/") + item.archive)), item.inside)
            << item.archive;
}

// Every decompressor really undoes its own compressor, .xz and .lzma alike.
TEST(SingleDecompressorsTest, EveryCommandDecompressesARealFile)
{
    TempFolder temp;
    const QByteArray content = QByteArray("plain text for the decompressors\n").repeated(100);
    const struct {
        const char* compressor;
        QStringList arguments;
        const char* name;
        Single kind;
    } cases[] = {
        {"/usr/bin/gzip", {"-c"}, "a.gz", Single::gzip},
        {"/usr/bin/bzip2", {"-c"}, "a.bz2", Single::bzip2},
        {"/usr/bin/xz", {"-c"}, "a.xz", Single::lzma},
        {"/usr/bin/xz", {"--format=lzma", "-c"}, "a.lzma", Single::lzma},
        {"/usr/bin/zstd", {"-q", "-c"}, "a.zst", Single::zstd},
        {"/usr/bin/lz4", {"-q", "-c"}, "a.lz4", Single::lz4},
    };
    const QString source = temp.file("source.txt", content);
    for (const auto& item : cases) {
        // With -c the compressor writes to its standard output and leaves the source in place, so
        // each round packs the same file.
        const ProcessRunner::Result packed = ProcessRunner::run(item.compressor, item.arguments + QStringList{source});
        ASSERT_EQ(packed.status, 0) << item.name;
        const QString archive = temp.file(item.name, packed.stdout);
        const std::optional<Command> undo = command(item.kind, find);
        ASSERT_TRUE(undo) << item.name;
        const ProcessRunner::Result unpacked = ProcessRunner::run(undo->executable, undo->arguments + QStringList{archive});
        EXPECT_EQ(unpacked.status, 0) << item.name;
        EXPECT_EQ(unpacked.stdout, content) << item.name;
    }

    // Debian has no `compress`; this is its output for the line below.
    const QString compressed = temp.file("hello.Z", QByteArray::fromHex("1f9d9068cab061f30644c081050f125400"));
    const std::optional<Command> undo = command(Single::compress, find);
    const ProcessRunner::Result unpacked = ProcessRunner::run(undo->executable, undo->arguments + QStringList{compressed});
    EXPECT_EQ(unpacked.stdout, "hello hello hello\n");
}

TEST(SingleDecompressorsTest, TheGzipTrailerGivesTheSizeFromEighteenBytesOn)
{
    TempFolder temp;
    // The length is given because the third byte is zero, and a plain C string would end there
    // after two bytes. The lowest byte comes first: 10 27 00 01 reads as 0x01002710.
    const QByteArray trailer("\x10\x27\x00\x01", 4);   // 0x01002710
    // 13 + 4 = 17 bytes is one too few, while 14 + 4 = 18 is enough. The filler is no gzip header,
    // so the size is expected from the length and the last four bytes alone.
    EXPECT_EQ(gzipSize(fileURL(temp.file("short.gz", QByteArray(13, 'x') + trailer))), std::nullopt);
    EXPECT_EQ(gzipSize(fileURL(temp.file("least.gz", QByteArray(14, 'x') + trailer))), 0x01002710u);
    EXPECT_EQ(gzipSize(fileURL(temp / "missing.gz")), std::nullopt);

    // 3 × 40000 = 120000 is more than 65535, so a reader that used two of the trailer's bytes
    // would fail here.
    const QString content = temp.file("words.txt", QByteArray("abc").repeated(40000));
    const ProcessRunner::Result packed = ProcessRunner::run("/usr/bin/gzip", {"-c", content});
    EXPECT_EQ(gzipSize(fileURL(temp.file("words.txt.gz", packed.stdout))), 120000u);
}

} // namespace
} // namespace tarnwick::test
