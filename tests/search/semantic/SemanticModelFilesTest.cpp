/*
 * Checks the digest of a file and the unpacking of a zip, on real files, links and named pipes in
 * a temporary folder. writeZip makes an archive from a list of members, including ones an ordinary
 * archive would not hold; after unzip, everythingBelow and contentOf show what reached the disk.
 * Two kinds of failure are kept apart: a Failure when the archive cannot be read or must be
 * refused, and a PosixError when the file system turns down the digest or the destination.
 * Refusals are checked by what was left on the disk as well as by the exception.
 */
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "search/semantic/SemanticModel.h"
#include "search/semantic/SemanticModelFiles.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarnwick {
namespace {

using Failure = SemanticModel::Failure;

// The kind comes last and defaults to a file, so a plain member is written as just its path and
// content.
struct Member {
    enum class Kind { file, folder, link };
    QByteArray path;
    QByteArray content; // a file's bytes, a link's target
    Kind kind = Kind::file;
};

// A real zip, written with libarchive as any zip tool would write it.
void writeZip(const QString& path, const QList<Member>& members)
{
    // Opening by file name replaces an archive already there, which the tests that write x.zip
    // more than once rely on. A failed ASSERT leaves only this helper, not the test that called
    // it.
    archive* writer = archive_write_new();
    ASSERT_EQ(archive_write_set_format_zip(writer), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(writer, nativePath(path).constData()), ARCHIVE_OK);
    for (const Member& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.path.constData());
        switch (member.kind) {
        case Member::Kind::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            // The size has to be known before the header is written, as libarchive takes no more
            // data for a member than its entry announces.
            archive_entry_set_size(entry, member.content.size());
            break;
        case Member::Kind::folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case Member::Kind::link:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            // A link's target belongs to the entry itself, which is why links get no data below.
            archive_entry_set_symlink(entry, member.content.constData());
            break;
        }
        ASSERT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << member.path.constData();
        if (member.kind == Member::Kind::file) {
            ASSERT_EQ(archive_write_data(writer, member.content.constData(), size_t(member.content.size())),
                      member.content.size());
        }
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory, so an error at this point would mean an
    // unreadable archive.
    ASSERT_EQ(archive_write_close(writer), ARCHIVE_OK);
    archive_write_free(writer);
}

// The marker for a file that cannot be opened keeps a missing file apart from an empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList everythingBelow(const QString& folder)
{
    QStringList found;
    // Hidden and System bring in dot files, broken links and pipes, so nothing unpacked by mistake
    // goes unseen. Links are listed but not followed. A folder that does not exist gives an empty
    // list, just as an empty one does.
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        found.append(QDir(folder).relativeFilePath(walk.next()));
    // The file system gives its entries in no fixed order, and the tests compare whole lists.
    found.sort();
    return found;
}

class SemanticModelFilesTest : public test::TempFolderTest {};

TEST_F(SemanticModelFilesTest, TheDigestIsSha256InLowerCaseHex)
{
    EXPECT_EQ(SemanticModel::sha256(fileURL(temp.file("empty"))),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(SemanticModel::sha256(fileURL(temp.file("abc", "abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Beyond two chunks of reading, ending inside the third.
    QByteArray large(9 * 1024 * 1024 + 17, '\0');
    // The bytes repeat every 251 places: 0, 131, 11, 142 and so on. As 251 is an odd prime, chunks
    // with a power of two for their size start at different points of the pattern, so a chunk
    // skipped or read twice changes the digest.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 131 % 251);
    EXPECT_EQ(SemanticModel::sha256(fileURL(temp.file("large", large))),
              QString::fromLatin1(QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex()));
}

TEST_F(SemanticModelFilesTest, TheDigestPassesTheFileSystemsRefusalOn)
{
    try {
        SemanticModel::sha256(fileURL(temp / "missing.zip"));
        FAIL() << "a missing file has no digest";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), ENOENT);
    }
    const QString pipe = temp / "pipe.zip";
    // Opening a pipe for reading normally blocks until somebody writes, so without the refusal
    // this test would hang.
    ASSERT_EQ(::mkfifo(nativePath(pipe).constData(), 0600), 0);
    try {
        SemanticModel::sha256(fileURL(pipe));
        FAIL() << "a named pipe is never read";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), EINVAL);
    }
}

TEST_F(SemanticModelFilesTest, AZipUnpacksIntoItsDestinationMadeWithItsParents)
{
    const QString zip = temp / "TextEncoder.safetensors.zip";
    // TextEncoder/config has no folder member of its own and must be made for the file inside it.
    // The leading "./" has to vanish from the result. The link up climbs one level but stays
    // inside the destination, so it is allowed.
    writeZip(zip, {
                      {"TextEncoder/", {}, Member::Kind::folder},
                      {"TextEncoder/TextEncoder.safetensors", QByteArray(300'000, 'w')},
                      {"TextEncoder/config/shape.json", "{\"dim\":768}"},
                      {"./notes.txt", "hello"},
                      {"TextEncoder/latest", "TextEncoder.safetensors", Member::Kind::link},
                      {"TextEncoder/config/up", "../TextEncoder.safetensors", Member::Kind::link},
                  });
    const QString destination = temp / "models/siglip2/unpacked";
    SemanticModel::unzip(fileURL(zip), fileURL(destination));

    EXPECT_EQ(everythingBelow(destination),
              (QStringList{"TextEncoder", "TextEncoder/TextEncoder.safetensors", "TextEncoder/config",
                           "TextEncoder/config/shape.json", "TextEncoder/config/up", "TextEncoder/latest",
                           "notes.txt"}));
    EXPECT_EQ(contentOf(destination + "/TextEncoder/TextEncoder.safetensors"), QByteArray(300'000, 'w'));
    EXPECT_EQ(contentOf(destination + "/TextEncoder/config/shape.json"), "{\"dim\":768}");
    EXPECT_EQ(contentOf(destination + "/notes.txt"), "hello");
    // symLinkTarget gives an absolute path, so both links, written differently, resolve to the
    // same file.
    EXPECT_EQ(QFileInfo(destination + "/TextEncoder/latest").symLinkTarget(),
              destination + "/TextEncoder/TextEncoder.safetensors");
    EXPECT_EQ(QFileInfo(destination + "/TextEncoder/config/up").symLinkTarget(),
              destination + "/TextEncoder/TextEncoder.safetensors");
}

TEST_F(SemanticModelFilesTest, AZipWithAMemberThatWouldLandOutsideIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        Member member;
    };
    // The destination is box/model. From its folder sub, the link target "../../outside" goes to
    // model, then to box, and so ends at box/outside. Likewise "sub/../../escaped.txt" comes down
    // to "../escaped.txt".
    const Case cases[] = {
        {"a member that climbs out", {"../escaped.txt", "out"}},
        {"a member that climbs out from below", {"sub/../../escaped.txt", "out"}},
        {"a member with an absolute path", {(temp / "escaped.txt").toUtf8(), "out"}},
        {"a link that climbs out", {"sub/escaped", "../../outside", Member::Kind::link}},
        {"a link to an absolute path", {"escaped", "/etc", Member::Kind::link}},
    };
    for (const Case& c : cases) {
        const QString zip = temp / "x.zip";
        const QString destination = temp / "box/model";
        // Each round starts without the box, so a leftover of one case cannot spoil or hide the
        // result of the next.
        QDir(temp / "box").removeRecursively();
        // The bad member stands between two good ones. An unpacking that wrote as it read would
        // leave first.txt behind.
        writeZip(zip, {{"first.txt", "written first"}, c.member, {"last.txt", "written last"}});
        try {
            SemanticModel::unzip(fileURL(zip), fileURL(destination));
            ADD_FAILURE() << c.what << " was unpacked";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::unzip) << c.what;
            EXPECT_EQ(failure.message(), "Could not unpack x.zip.") << c.what;
        }
        EXPECT_EQ(everythingBelow(destination), QStringList()) << c.what;
        // The empty destination folder itself remains. A member that climbed out would show here,
        // beside model.
        EXPECT_EQ(everythingBelow(temp / "box"), QStringList{"model"}) << c.what;
        // This is where the member with the absolute path would land.
        EXPECT_FALSE(QFileInfo::exists(temp / "escaped.txt")) << c.what;
    }
}

TEST_F(SemanticModelFilesTest, ALinkThatLeavesThroughAnEarlierLinkIsRefusedAndRemoved)
{
    const QString zip = temp / "x.zip";
    const QString destination = temp / "box/model";
    // Each link's text alone stays inside; together the second one climbs
    // to the box.
    writeZip(zip, {{"a/", {}, Member::Kind::folder},
                   {"a/l", "..", Member::Kind::link},
                   {"m", "a/l/..", Member::Kind::link},
                   {"last.txt", "written last"}});
    // Unlike a member whose own path gives it away, this one is found out during unpacking, so
    // what came before it may already be written.
    try {
        SemanticModel::unzip(fileURL(zip), fileURL(destination));
        ADD_FAILURE() << "unpacked";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Case::unzip);
    }
    EXPECT_FALSE(QFileInfo(destination + "/m").isSymLink()) << "the escaping link is gone again";
    EXPECT_FALSE(QFileInfo::exists(destination + "/last.txt")) << "nothing after it is written";
}

TEST_F(SemanticModelFilesTest, AMemberBelowALinkMemberIsRefused)
{
    const QString outside = temp.folder("outside");
    const QString zip = temp / "x.zip";
    // The link's target lies inside the destination, yet writing through a link is refused all the
    // same.
    writeZip(zip, {{"inside", "sub", Member::Kind::link}, {"sub/", {}, Member::Kind::folder},
                   {"inside/planted.txt", "planted"}});
    EXPECT_THROW(SemanticModel::unzip(fileURL(zip), fileURL(temp / "model")), Failure);
    EXPECT_EQ(everythingBelow(temp / "model"), QStringList());
}

TEST_F(SemanticModelFilesTest, UnpackingNeverReplacesWhatIsThereAndNeverWritesThroughALink)
{
    const QString destination = temp.folder("model");
    const QString outside = temp.folder("outside");
    temp.file("model/notes.txt", "mine");
    ASSERT_TRUE(QFile::link(outside, destination + "/weights"));

    const QString zip = temp / "x.zip";
    writeZip(zip, {{"notes.txt", "theirs"}});
    // A name that is taken refuses the unpacking instead of being skipped or overwritten.
    EXPECT_THROW(SemanticModel::unzip(fileURL(zip), fileURL(destination)), Failure);
    EXPECT_EQ(contentOf(destination + "/notes.txt"), "mine");

    // A link already in the destination is no folder to write into.
    writeZip(zip, {{"weights/planted.txt", "planted"}});
    // Followed, the link would put planted.txt into the outside folder, although the member's path
    // has nothing suspicious in it.
    EXPECT_THROW(SemanticModel::unzip(fileURL(zip), fileURL(destination)), Failure);
    EXPECT_EQ(everythingBelow(outside), QStringList());
}

TEST_F(SemanticModelFilesTest, WhatIsNoZipCannotBeUnpacked)
{
    const QString destination = temp / "model";
    const QString garbage = temp.file("tokenizer.zip", "PK but not really a zip at all");
    const QString pipe = temp / "pipe.zip";
    ASSERT_EQ(::mkfifo(nativePath(pipe).constData(), 0600), 0);
    struct Case {
        QString zip;
        QString message;
    };
    // A missing file and a pipe are reported as failed unpacking too, whereas the digest passes
    // the system's error on for both. The message carries the file's name without its folders.
    const Case cases[] = {
        {garbage, "Could not unpack tokenizer.zip."},
        {temp / "missing.zip", "Could not unpack missing.zip."},
        {pipe, "Could not unpack pipe.zip."},
    };
    for (const Case& c : cases) {
        try {
            SemanticModel::unzip(fileURL(c.zip), fileURL(destination));
            ADD_FAILURE() << c.message.toStdString();
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.message(), c.message);
        }
    }
}

TEST_F(SemanticModelFilesTest, ADestinationThatCannotBeMadeIsTheFileSystemsFailure)
{
    temp.file("blocked", "a file where the folder should go");
    const QString zip = temp / "x.zip";
    // The zip is sound, so the error can come only from making the destination.
    writeZip(zip, {{"a.txt", "a"}});
    try {
        SemanticModel::unzip(fileURL(zip), fileURL(temp / "blocked/model"));
        FAIL() << "unpacked below a file";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), ENOTDIR);
    }
}

} // namespace
} // namespace tarnwick
