/*
 * Packs files with the real bsdtar, 7z, zip and gzip, extracts or decompresses the archives below
 * the test's temporary folder, and compares the resulting tree or the error thrown. The Locate
 * function handed to `extract` decides which engines can be found, which sends one archive through
 * different engines. The tests for refused links and paths share a pattern: the call must throw a
 * particular exception, and the destination folder must not exist afterwards.
 */
#include "actions/archives/Extraction.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveListing.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/FileContents.h"
#include "support/FolderTree.h"
#include "support/TempFolder.h"
#include "support/TerminalRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <utility>
#include <vector>

namespace tarnwick::test {
namespace {

using namespace Archive;
using ArchiveEngines::Locate;

// Gives a lookup that finds no program whose name starts with "7z" and finds the others as usual,
// so a 7z archive has to go to another engine.
Locate without7Zip()
{
    return [](const QString& name) -> std::optional<QString> {
        if (name.startsWith(u"7z"))
            return std::nullopt;
        return ArchiveEngines::find(name);
    };
}

class ExtractionTest : public TempFolderTest {
protected:
    // Runs a real archiver in `folder` (below the test's folder).
    void make(const QString& folder, const QString& program, const QStringList& arguments)
    {
        ProcessRunner::Options options;
        // The archiver starts inside the folder, so relative arguments are stored as member names
        // without the path of the temporary folder.
        options.directory = temp / folder;
        const auto result = ProcessRunner::run(program, arguments, options);
        // This assertion leaves only the helper. The test goes on with the failure recorded, so
        // later checks may fail because of it.
        ASSERT_EQ(result.status, 0) << program.toStdString() << ": " << result.errorText().toStdString();
    }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
};

TEST_F(ExtractionTest, StrippingALevelFlattensWithEveryEngine)
{
    temp.file("src/project/a.txt", "new a");
    temp.file("src/project/sub/b.txt", "b");
    temp.file("src/__MACOSX/project/._a.txt", "mac");
    make("src", "/usr/bin/bsdtar", {"-czf", temp / "p.tar.gz", "project", "__MACOSX"});
    make("src", "/usr/bin/7z", {"a", "-bd", temp / "p.7z", "project", "__MACOSX"});
    const struct {
        const char* archive;
        Locate locate;
    } cases[] = {
        {"p.tar.gz", ArchiveEngines::find},  // bsdtar strips itself
        {"p.7z", ArchiveEngines::find},      // 7-Zip through the staging folder
        {"p.7z", without7Zip()},             // The Unarchiver through it
    };
    for (const auto& item : cases) {
        // The case's position in the array names its folder. The archive's name would not do, as
        // two cases share p.7z and the second would meet the first one's files.
        const QString out = "out-" + QString::number(&item - cases);
        temp.file(out + "/a.txt", "old a");
        const QList<ArchiveEngines::Renamed> renamed = extract(url(item.archive), url(out), 1, item.locate);
        // With one level gone, project/a.txt becomes a.txt, which is taken, so it lands as "a
        // 2.txt" and the old file keeps its content. project/sub/b.txt becomes sub/b.txt. Nothing
        // from __MACOSX comes out, or a project folder would show up here.
        EXPECT_EQ(tree(temp / out),
                  (QStringList{"a 2.txt=new a", "a.txt=old a", "sub/", "sub/b.txt=b"}))
            << item.archive;
        // The rename is also reported to the caller, as the wanted place followed by the place the
        // file really took.
        EXPECT_EQ(renamed, (QList<ArchiveEngines::Renamed>{{url(out + "/a.txt"), url(out + "/a 2.txt")}}))
            << item.archive;
    }
}

TEST_F(ExtractionTest, WholeExtractionKeepsTheTreeAndTheUsersFiles)
{
    temp.file("src/docs/a.txt", "a");
    temp.file("src/top.txt", "new");
    make("src", "/usr/bin/bsdtar", {"-cf", temp / "d.tar", "docs", "top.txt"});
    make("src", "/usr/bin/7z", {"a", "-bd", temp / "d.7z", "docs", "top.txt"});
    for (const char* archive : {"d.tar", "d.7z"}) {
        const QString out = QString("out-") + archive;
        // This file holds the name of a member before extraction starts, so each engine has to
        // resolve the clash without overwriting it.
        temp.file(out + "/top.txt", "mine");
        extract(url(archive), url(out));
        EXPECT_EQ(tree(temp / out), (QStringList{"docs/", "docs/a.txt=a", "top 2.txt=new", "top.txt=mine"}))
            << archive;
    }
}

TEST_F(ExtractionTest, ChosenMembersComeOutByEveryEngine)
{
    temp.file("src/docs/a.txt", "a");
    temp.file("src/docs/b.txt", "b");
    temp.file("src/other.txt", "o");
    temp.file("src/-name.txt", "dash");
    // The "--" ends the options; without it the archiver would read "-name.txt" as one. The same
    // name is asked for again below, where `extract` has to keep it from being read as an option.
    make("src", "/usr/bin/bsdtar", {"-cf", temp / "m.tar", "--", "docs", "other.txt", "-name.txt"});
    make("src", "/usr/bin/7z", {"a", "-bd", temp / "m.7z", "--", "docs", "other.txt", "-name.txt"});
    const struct {
        const char* archive;
        Locate locate;
    } cases[] = {
        {"m.tar", ArchiveEngines::find},
        {"m.7z", ArchiveEngines::find},
        {"m.7z", without7Zip()},  // unar by index
    };
    for (const auto& item : cases) {
        const QString out = "out-" + QString::number(&item - cases);
        extract(url(item.archive), QStringList{"docs/a.txt", "-name.txt"}, url(out), item.locate);
        // The chosen member brings its parent folder along, but neither its neighbour b.txt nor
        // other.txt.
        EXPECT_EQ(tree(temp / out), (QStringList{"-name.txt=dash", "docs/", "docs/a.txt=a"})) << item.archive;
    }
    // The Unarchiver asked for members the archive lacks writes nothing.
    extract(url("m.7z"), QStringList{"missing.txt"}, url("none"), without7Zip());
    EXPECT_EQ(tree(temp / "none"), QStringList{});
}

TEST_F(ExtractionTest, ArchivesReachingOutsideAreRefusedWithNothingWritten)
{
    temp.file("outside.txt", "untouched");
    // This folder is where the links below lead, so a file appearing in it would show that an
    // engine wrote through one of them.
    temp.folder("sibling");
    temp.file("work/outside.txt", "planted");
    // A "../outside.txt" member.
    make("work", "/usr/bin/bsdtar", {"-cPf", temp / "dotdot.tar", "../work/outside.txt"});
    // A link member to a sibling folder, then a member written through it.
    temp.folder("a");
    ASSERT_TRUE(QFile::link(temp / "sibling", temp / "a/l"));
    // -P lets bsdtar store the member paths unchanged, here and in the run that appends to this
    // tar.
    make("a", "/usr/bin/bsdtar", {"-cPf", temp / "through.tar", "l"});
    // In this folder "l" is a real folder, while in the other it is a link, so the two members
    // need two runs. The second run appends, which puts the link ahead of the member written
    // through it.
    temp.file("b/l/planted", "p");
    make("b", "/usr/bin/bsdtar", {"-rPf", temp / "through.tar", "l/planted"});
    // A relative link climbing out.
    temp.folder("c/inner");
    // The link lies one level below the destination, so its first ".." leads back to the
    // destination and the second already leaves it.
    ASSERT_TRUE(QFile::link("../../../sibling", temp / "c/inner/up"));
    make("c", "/usr/bin/bsdtar", {"-cf", temp / "climb.tar", "inner"});
    // The same link in a 7-Zip archive, whose listing tells no link target.
    make("c", "/usr/bin/7z", {"a", "-bd", "-snl", temp / "climb.7z", "inner"});

    for (const char* archive : {"dotdot.tar", "through.tar", "climb.tar", "climb.7z"}) {
        // The value -1 stands for the call without a strip argument. It is tested beside 0, which
        // strips nothing but still passes a level, and 1.
        for (const int strip : {-1, 0, 1}) {
            const QString out = QString("dest/") + archive + QString::number(strip);
            if (strip < 0)
                EXPECT_THROW(extract(url(archive), url(out)), UnsafeMember) << archive;
            else
                EXPECT_THROW(extract(url(archive), url(out), strip), UnsafeMember) << archive;
            EXPECT_FALSE(QFileInfo::exists(temp / out)) << archive;
        }
    }
    EXPECT_EQ(tree(temp / "sibling"), QStringList{});
    EXPECT_EQ(tree(temp / "dest"), QStringList{});
    // The original text "untouched" has 9 bytes and the planted text 7, so the size alone tells
    // whether the file was overwritten.
    EXPECT_EQ(QFileInfo(temp / "outside.txt").size(), 9);
    // Members asked for by name are checked before anything runs too.
    EXPECT_THROW(extract(url("dotdot.tar"), QStringList{"../work/outside.txt"}, url("dest/named")),
                 UnsafeMember);
    EXPECT_FALSE(QFileInfo::exists(temp / "dest/named"));
}

// Each link's text alone stays inside, but "t" leads back to where it lies,
// so "t/t/t/../../.." climbs three levels above the destination.
TEST_F(ExtractionTest, ALinkLeadingOutThroughAnotherLinkIsRefusedByEveryArchiver)
{
    temp.file("links/f.txt", "f");
    // The link leads to the folder it lies in, so each "t" in a path adds a step to the text
    // without going any deeper.
    ASSERT_EQ(::symlink(".", nativePath(temp / "links/t").constData()), 0);
    ASSERT_EQ(::symlink("t/t/t/../../../outside", nativePath(temp / "links/s").constData()), 0);
    // Links that stay inside through others, or dangle inside, still come
    // out. Alone, "s" meets no "t" to tell where its ".." lead: refused too.
    ASSERT_EQ(::symlink("t/t/f.txt", nativePath(temp / "links/u").constData()), 0);
    ASSERT_EQ(::symlink("missing/f.txt", nativePath(temp / "links/w").constData()), 0);
    // Both members go in together, since the danger of "s" shows only when "t" is known too.
    make("links", "/usr/bin/bsdtar", {"-cf", temp / "out.tar", "t", "s"});
    make("links", "/usr/bin/zip", {"-qy", temp / "out.zip", "t", "s"});
    make("links", "/usr/bin/7z", {"a", "-bd", "-snl", temp / "out.7z", "t", "s"});
    make("links", "/usr/bin/bsdtar", {"-cf", temp / "in.tar", "t", "f.txt", "u", "w"});
    make("links", "/usr/bin/zip", {"-qy", temp / "in.zip", "t", "f.txt", "u", "w"});
    make("links", "/usr/bin/7z", {"a", "-bd", "-snl", temp / "in.7z", "t", "f.txt", "u", "w"});

    for (const char* archive : {"out.tar", "out.zip", "out.7z"}) {
        const QString whole = QString("dest/whole-") + archive;
        const QString staged = QString("dest/staged-") + archive;
        EXPECT_THROW(extract(url(archive), url(whole)), UnsafeMember) << archive;
        EXPECT_THROW(extract(url(archive), url(staged), 0), UnsafeMember) << archive;
        // Here only "s" is asked for. All the archives use this one destination, which the check
        // after the loop finds still unmade or empty.
        EXPECT_THROW(extract(url(archive), QStringList{"s"}, url("dest/named")), UnsafeMember) << archive;
        EXPECT_FALSE(QFileInfo::exists(temp / whole)) << archive;
        EXPECT_FALSE(QFileInfo::exists(temp / staged)) << archive;
    }
    EXPECT_EQ(tree(temp / "dest"), QStringList{});
    for (const char* archive : {"in.tar", "in.zip", "in.7z"}) {
        const QString out = QString("inside/") + archive;
        EXPECT_NO_THROW(extract(url(archive), url(out))) << archive;
        EXPECT_TRUE(QFileInfo(temp / out + "/u").isSymLink()) << archive;
        // Reading through the link gives the content of f.txt, which shows that it leads to the
        // right place and not only that it exists.
        EXPECT_EQ(fileBytes(temp / out + "/u"), "f") << archive;
        // The target of "w" is missing, so a test for existence, which follows links, would say
        // no. Asking whether it is a link looks at the link itself.
        EXPECT_TRUE(QFileInfo(temp / out + "/w").isSymLink()) << archive;
    }
}

// 7-Zip and The Unarchiver follow a link member they have just made when a
// later member lies below it, and their listings print no link targets. A
// name bsdtar is not asked about (".vhd" goes to 7-Zip, ".sit" to The
// Unarchiver; both read a 7z archive by its content) must still be refused
// before the engine runs.
TEST_F(ExtractionTest, LinksLeadingOutAreRefusedBeforeSevenZipOrTheUnarchiverRuns)
{
    temp.folder("sibling");
    temp.file("b/l/planted", "p");
    // A link to an absolute path, then a member written through it.
    temp.folder("a");
    // The path of the temporary folder is absolute, so extraction through this link would write
    // into the real sibling folder wherever the destination lies.
    ASSERT_TRUE(QFile::link(temp / "sibling", temp / "a/l"));
    // The first run stores the link itself because of -snl. The second adds l/planted to the same
    // archive from a folder where "l" is a real one.
    make("a", "/usr/bin/7z", {"a", "-bd", "-snl", temp / "absolute.7z", "l"});
    make("b", "/usr/bin/7z", {"a", "-bd", temp / "absolute.7z", "l/planted"});
    // A relative link climbing out, then a member written through it.
    temp.folder("c");
    // The link lies at the top of the archive, so its single ".." already leaves the destination.
    ASSERT_TRUE(QFile::link("../sibling", temp / "c/l"));
    make("c", "/usr/bin/7z", {"a", "-bd", "-snl", temp / "climbing.7z", "l"});
    make("b", "/usr/bin/7z", {"a", "-bd", temp / "climbing.7z", "l/planted"});

    for (const char* made : {"absolute", "climbing"}) {
        for (const char* extension : {".vhd", ".sit"}) {
            const QString archive = made + QString(extension);
            // Only the name changes, and with it the engine that is chosen; the bytes remain those
            // of the 7z archive.
            ASSERT_TRUE(QFile::copy(temp / (made + QString(".7z")), temp / archive));
            const QString out = "dest/" + archive;
            EXPECT_THROW(extract(url(archive), url(out)), UnsafeMember) << archive.toStdString();
            EXPECT_THROW(extract(url(archive), url(out), 0), UnsafeMember) << archive.toStdString();
            EXPECT_FALSE(QFileInfo::exists(temp / out)) << archive.toStdString();
            // Checked after each archive, so the failure names the one whose member was written
            // through the link.
            EXPECT_EQ(tree(temp / "sibling"), QStringList{}) << archive.toStdString();
        }
    }
    EXPECT_EQ(tree(temp / "dest"), QStringList{});
}

// A link whose target cannot be read is not extracted blind: 7-Zip cannot
// be asked for a member whose name it would take as a wildcard, and neither
// tool reads an encrypted member without its password. Such archives still
// list, links and all.
TEST_F(ExtractionTest, ALinkWhoseTargetCannotBeReadIsRefused)
{
    temp.folder("a");
    ASSERT_TRUE(QFile::link("elsewhere", temp / "a/l*"));
    temp.folder("e");
    ASSERT_TRUE(QFile::link("elsewhere", temp / "e/link"));
    // 7-Zip expands the star itself, and it matches the one file in this folder, whose name really
    // contains a star.
    make("a", "/usr/bin/7z", {"a", "-bd", "-snl", temp / "star.7z", "l*"});
    // The password covers the contents, not the list of names, so the archive can still be listed
    // without it.
    make("e", "/usr/bin/7z", {"a", "-bd", "-snl", "-psecret", temp / "secret.7z", "link"});
    const struct {
        const char* made;
        const char* archive;  // a name that sends it straight to one tool
        const char* link;
    } cases[] = {
        {"star.7z", "star.vhd", "l*"},
        {"secret.7z", "secret.vhd", "link"},
        {"secret.7z", "secret.sit", "link"},
    };
    for (const auto& item : cases) {
        ASSERT_TRUE(QFile::copy(temp / item.made, temp / item.archive));
        const QList<Entry> listed = entries(url(item.archive));
        ASSERT_EQ(listed.size(), 1) << item.archive;
        EXPECT_EQ(listed[0].path, QString(item.link)) << item.archive;
        EXPECT_TRUE(listed[0].isLink) << item.archive;
        // A link with no target means that the target could not be learned. `extract` has to treat
        // that as a reason to refuse, not as a plain file.
        EXPECT_EQ(listed[0].linkTarget, std::nullopt) << item.archive;
        const QString out = QString("dest/") + item.archive;
        EXPECT_THROW(extract(url(item.archive), url(out)), UnreadableLink) << item.archive;
        EXPECT_FALSE(QFileInfo::exists(temp / out)) << item.archive;
    }
}

// Started from a terminal, bsdtar would ask for the passphrase on it and
// wait. Without one it fails, and 7-Zip after it tells what is wrong.
TEST_F(ExtractionTest, AnEncryptedZipFailsWithTheWrongPasswordEvenUnderATerminal)
{
    using namespace std::chrono_literals;
    // The test runs twice. The outer run starts this same case again under a terminal, judges it
    // by its exit status and returns; the inner copy passes this branch and does the real checks.
    // The time limit turns a wait for a passphrase into a failure.
    if (!underTerminal()) {
        const TerminalRun copy = runCaseUnderTerminal(60s);
        ASSERT_TRUE(copy.finished) << "the extraction under a terminal did not end:\n" << copy.output.toStdString();
        EXPECT_EQ(copy.status, 0) << copy.output.toStdString();
        return;
    }
    // /dev/tty opens only for a process with a controlling terminal. Without this check the copy
    // could pass with no terminal to ask on, and prove nothing.
    ASSERT_TRUE(FileDescriptor(::open("/dev/tty", O_RDWR | O_CLOEXEC)).isOpen()) << "script gave no terminal";
    temp.file("secret/docs/a.txt", "hidden");
    make("secret", "/usr/bin/zip", {"-qr", "-P", "passphrase", temp / "locked.zip", "docs"});

    // The three calls cover a whole extraction, one that strips a level and one for a chosen
    // member, as each of them could meet the prompt.
    const std::vector<std::pair<const char*, std::function<void()>>> extractions{
        {"whole", [&] { extract(url("locked.zip"), url("whole")); }},
        {"one level stripped", [&] { extract(url("locked.zip"), url("stripped"), 1); }},
        {"one member", [&] { extract(url("locked.zip"), QStringList{"docs/a.txt"}, url("member")); }},
    };
    for (const auto& [name, extraction] : extractions) {
        try {
            extraction();
            // This records a failure without leaving the loop, so the remaining ways are still
            // tried.
            ADD_FAILURE() << name << ": the encrypted archive was extracted";
        } catch (const ArchiveError& error) {
            EXPECT_TRUE(error.message().contains("Wrong password")) << name << ": " << error.message().toStdString();
        }
    }
}

TEST_F(ExtractionTest, AFailedExtractionRemovesOnlyTheFolderItMade)
{
    temp.file("broken.7z", "not an archive at all");
    temp.file("kept/mine.txt", "mine");
    temp.folder("empty");
    // The three destinations are one that does not exist, one holding a user's file and one that
    // exists but is empty. Only the first may be removed after the failure.
    for (const char* out : {"fresh/deeper", "kept", "empty"})
        EXPECT_THROW(extract(url("broken.7z"), url(out)), ArchiveError) << out;
    EXPECT_FALSE(QFileInfo::exists(temp / "fresh/deeper"));
    EXPECT_EQ(tree(temp / "kept"), QStringList{"mine.txt=mine"});
    // An empty folder that was there before must stay, so being empty is not enough reason to
    // delete it.
    EXPECT_TRUE(QFileInfo(temp / "empty").isDir());
    // Staging folders never stay behind.
    EXPECT_EQ(QDir(temp / "kept").entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"mine.txt"});
}

TEST_F(ExtractionTest, DecompressingTakesAFreeNameAndLeavesNothingOnFailure)
{
    temp.file("src/Report.txt", "report body");
    // With -k gzip keeps Report.txt beside the compressed file; the last check of this test needs
    // the uncompressed one.
    make("src", "/usr/bin/gzip", {"-k", "Report.txt"});
    temp.file("out/Report.txt", "mine");
    EXPECT_EQ(decompress(url("src/Report.txt.gz"), url("out")), url("out/Report 2.txt"));
    // Extracting a lone compressed file gives the same result as decompressing it. Report.txt and
    // "Report 2.txt" are taken by now, so this copy becomes "Report 3.txt".
    extract(url("src/Report.txt.gz"), url("out"));
    EXPECT_EQ(tree(temp / "out"),
              (QStringList{"Report 2.txt=report body", "Report 3.txt=report body", "Report.txt=mine"}));

    temp.file("bad/Broken.txt.gz", "\x1f\x8b not really gzip");
    try {
        decompress(url("bad/Broken.txt.gz"), url("bad"));
        ADD_FAILURE() << "a corrupt file decompressed";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error.kind(), ArchiveError::Kind::toolFailed);
        EXPECT_FALSE(error.message().isEmpty());
    }
    // The compressed file is still there and no partial Broken.txt lies beside it.
    EXPECT_EQ(QDir(temp / "bad").entryList(QDir::Files), QStringList{"Broken.txt.gz"});
    EXPECT_THROW(decompress(url("src/Report.txt"), url("out")), ArchiveError);
}

TEST_F(ExtractionTest, CommonTopFolder)
{
    temp.file("s/Photos/a.jpg", "a");
    temp.file("s/Photos/b.jpg", "b");
    temp.file("s/__MACOSX/Photos/._a.jpg", "m");
    temp.file("s/A/x", "x");
    temp.file("s/B/y", "y");
    temp.file("s/report.pdf", "r");
    make("s", "/usr/bin/zip", {"-qr", temp / "mac.zip", "Photos", "__MACOSX"});
    make("s", "/usr/bin/bsdtar", {"-cf", temp / "a.tar", "A"});
    make("s", "/usr/bin/bsdtar", {"-cf", temp / "b.tar", "B"});
    make("s", "/usr/bin/bsdtar", {"-cf", temp / "dot.tar", "./Photos/a.jpg"});
    make("s", "/usr/bin/bsdtar", {"-cf", temp / "single.tar", "report.pdf"});
    // The __MACOSX folder does not count as a second top folder, and a leading "./" is skipped.
    // Two archives share a folder only if both name the same one, so "A" and "B" give none. A lone
    // file at the top is no folder, and an empty list has none either.
    const struct {
        QStringList archives;
        std::optional<QString> expected;
    } cases[] = {
        {{"mac.zip"}, "Photos"},
        {{"a.tar", "b.tar"}, std::nullopt},
        {{"a.tar", "a.tar"}, "A"},
        {{"dot.tar"}, "Photos"},
        {{"single.tar"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& item : cases) {
        QList<QUrl> archives;
        for (const QString& name : item.archives)
            archives.append(url(name));
        EXPECT_EQ(commonTopFolder(archives), item.expected) << item.archives.join(",").toStdString();
    }
}

} // namespace
} // namespace tarnwick::test
