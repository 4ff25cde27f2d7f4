/*
 * Checks the file digests against published test vectors and the system's own tools, and how a
 * digest reports progress, refuses an entry or stops. Most tests call `digest` directly with a
 * progress callback and a cancel probe, and failures arrive as a PosixError carrying an error
 * number. The last test goes through Agent::checksumTask instead, where the failure becomes a
 * sentence for the user.
 */
#include "files/checksum/ChecksumDigest.h"

#include "agent/run/ChecksumSteps.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Checksum {
namespace {

// `of` is for digests that should succeed and `refusal` for those that should throw; neither ever
// asks for a stop.
class ChecksumDigestTest : public test::TempFolderTest {
protected:
    QString of(const QString& name, Algorithm algorithm, QList<double>* fractions = nullptr)
    {
        return digest(
            fileURL(temp / name), algorithm,
            [fractions](double fraction) {
                if (fractions)
                    fractions->append(fraction);
            },
            [] { return false; });
    }
    // The error number the digest of the entry throws.
    int refusal(const QString& path)
    {
        // 0 means the digest went through, which matches none of the error numbers expected.
        // Exceptions of other types are not caught, so they fail the test.
        try {
            digest(fileURL(path), Algorithm::sha256, [](double) {}, [] { return false; });
        } catch (const PosixError& failure) {
            return failure.code();
        }
        return 0;
    }
};

TEST_F(ChecksumDigestTest, KnownVectorsOfEveryAlgorithm)
{
    // These 80 bytes fill five 16-byte MD2 blocks exactly, while for MD4 they are one 64-byte
    // block and a part, so both kinds of ending are covered.
    const QByteArray digits = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    const struct {
        Algorithm::Value algorithm;
        QByteArray input;
        const char* expected;
    } table[] = {
        // RFC 1319
        {Algorithm::md2, "", "8350e5a3e24c153df2275c9f80692773"},
        {Algorithm::md2, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
        {Algorithm::md2, "message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
        {Algorithm::md2, digits, "d5976f79d83d3a0dc9806c3c66f3efd8"},
        // RFC 1320
        {Algorithm::md4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {Algorithm::md4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {Algorithm::md4, "message digest", "d9130a8164549fe818874806e1c7014b"},
        {Algorithm::md4, digits, "e33b4ddc9c38f2199c3e7b164fcc0536"},
        {Algorithm::md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {Algorithm::md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        // NIST
        {Algorithm::sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {Algorithm::sha224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {Algorithm::sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {Algorithm::sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {Algorithm::sha384, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {Algorithm::sha512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const auto& row : table) {
        // Each row writes the same file anew; the rows with empty input digest a file of no bytes.
        temp.file(u"input"_s, row.input);
        EXPECT_EQ(of(u"input"_s, row.algorithm), QString::fromLatin1(row.expected))
            << Algorithm(row.algorithm).title().toStdString() << " of " << row.input.constData();
    }
}

// Across chunk ends and MD2's and MD4's block ends, against the system's own
// tools, with the progress fractions a 50 MB file gives.
TEST_F(ChecksumDigestTest, LargeFileMatchesTheSystemToolsAndReportsEachChunk)
{
    // The bytes start out undefined, and the loop sets each one. The i / 7919 term keeps the
    // pattern from repeating every 256 bytes; without it all whole chunks would be alike, and
    // chunks read in the wrong order would go unnoticed.
    QByteArray content(50'000'000, Qt::Uninitialized);
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char((i * 131 + i / 7919) & 0xff);
    const QString path = temp.file(u"big.bin"_s, content);
    const struct {
        Algorithm::Value algorithm;
        const char* tool;
    } table[] = {{Algorithm::md5, "/usr/bin/md5sum"}, {Algorithm::sha256, "/usr/bin/sha256sum"},
                 {Algorithm::sha512, "/usr/bin/sha512sum"}};
    for (const auto& row : table) {
        const auto ran = ProcessRunner::run(QString::fromLatin1(row.tool), {path}, {});
        ASSERT_EQ(ran.status, 0);
        QList<double> fractions;
        // The tools print the digest, then the path, so the first field is taken.
        EXPECT_EQ(of(u"big.bin"_s, row.algorithm, &fractions), ran.outputText().section(u' ', 0, 0));
        ASSERT_EQ(fractions.size(), 12 + 1); // eleven whole chunks, a part, and the closing 1
        // A chunk is 4 MiB, so the first report comes at about 0.084. Eleven chunks make
        // 46'137'344 bytes, which leaves 3'862'656 for the twelfth.
        EXPECT_DOUBLE_EQ(fractions.front(), 4194304.0 / 50'000'000.0);
        EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    }
}

TEST_F(ChecksumDigestTest, OnlyRegularFilesAreReadAndAFifoDoesNotWait)
{
    // Nobody writes to this pipe, so an ordinary blocking open would wait forever, and /dev/zero
    // never ends. Both must be refused by their type before any reading.
    const QString fifo = temp / u"pipe"_s;
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    EXPECT_EQ(refusal(fifo), EINVAL);
    EXPECT_EQ(refusal(u"/dev/zero"_s), EINVAL);
    EXPECT_EQ(refusal(temp.folder(u"Folder"_s)), EISDIR);
    EXPECT_EQ(refusal(temp / u"gone"_s), ENOENT);
    // The link itself exists, so ENOENT shows that it is followed to its missing target.
    const QString dangling = temp / u"dangling"_s;
    ASSERT_TRUE(QFile::link(temp / u"nowhere"_s, dangling));
    EXPECT_EQ(refusal(dangling), ENOENT);
}

TEST_F(ChecksumDigestTest, StopsWhenAskedBeforeReading)
{
    temp.file(u"a"_s, "abc");
    try {
        // The probe says yes from the first call, so even a file of 3 bytes must end in ECANCELED
        // and not in a digest.
        digest(fileURL(temp / u"a"_s), Algorithm::sha256, [](double) {}, [] { return true; });
        FAIL() << "no stop";
    } catch (const PosixError& failure) {
        EXPECT_EQ(failure.code(), ECANCELED);
    }
}

// Permissions refuse root nothing: the task runs as nobody.
TEST_F(ChecksumDigestTest, TaskGivesTheReasonAnUnreadableFileIsRefused)
{
    const QString path = temp.file(u"secret.txt"_s, "abc");
    // Only the owner may read the file, while the folder is opened to everyone, so that the
    // refusal comes from the file and not from the way to it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    const std::optional<QByteArray> answer = test::runAsNobody([&] {
        const Agent::StepResult<QString> result = Agent::checksumTask(fileURL(path), Algorithm::sha256);
        // "ok" stands for a digest that succeeded, which the comparison at the end would report as
        // a failure.
        return result.failure() ? result.failure()->toUtf8() : QByteArray("ok");
    });
    // No answer means that the task couldn't be run as nobody, so there is nothing to judge.
    if (!answer)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(*answer, "It couldn't be read: Permission denied.");
}

} // namespace
} // namespace tarnwick::Checksum
