#include "files/checksum/ChecksumHasher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tarnwick::Checksum {
namespace {

// The digest of `message` fed to the hasher in runs of `run` bytes (0: in
// one call, after an empty one).
QByteArray fedInRuns(Algorithm algorithm, const QByteArray& message, qsizetype run)
{
    Hasher hasher(algorithm);
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.constData());
    if (run == 0) {
        hasher.update(bytes, 0);
        hasher.update(bytes, size_t(message.size()));
    } else {
        for (qsizetype at = 0; at < message.size(); at += run)
            hasher.update(bytes + at, size_t(std::min(run, message.size() - at)));
    }
    return hasher.finish().toHex();
}

// The runs every message is fed in: whole, a byte at a time, around MD2's
// 16-byte block and around MD4's 64-byte block and its 56-byte padding end.
constexpr qsizetype kRuns[] = {0, 1, 15, 16, 17, 55, 56, 63, 64, 65};

struct Case {
    Algorithm::Value algorithm;
    QByteArray message;
    const char* digest;
};

// Bytes 3, 10, 17, … of the given length: messages that end just before,
// at and after the block and padding ends.
QByteArray counted(qsizetype length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + 3) & 0xff);
    return bytes;
}

const QByteArray kAlphabet = "abcdefghijklmnopqrstuvwxyz";
const QByteArray kAlphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const QByteArray kDigits = QByteArray("1234567890").repeated(8);

TEST(ChecksumHasherTest, TheTestSuitesOfRfc1319And1320InEveryChunking)
{
    const Case cases[] = {
        // RFC 1319, appendix A.5
        {Algorithm::md2, "", "8350e5a3e24c153df2275c9f80692773"},
        {Algorithm::md2, "a", "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
        {Algorithm::md2, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
        {Algorithm::md2, "message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
        {Algorithm::md2, kAlphabet, "4e8ddff3650292ab5a4108c3aa47940b"},
        {Algorithm::md2, kAlphanumeric, "da33def2a42df13975352846c30338cd"},
        {Algorithm::md2, kDigits, "d5976f79d83d3a0dc9806c3c66f3efd8"},
        // RFC 1320, appendix A.5
        {Algorithm::md4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {Algorithm::md4, "a", "bde52cb31de33e46245e05fbdbd6fb24"},
        {Algorithm::md4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {Algorithm::md4, "message digest", "d9130a8164549fe818874806e1c7014b"},
        {Algorithm::md4, kAlphabet, "d79e1c308aa5bbcdeea8ed63df412da9"},
        {Algorithm::md4, kAlphanumeric, "043f8582f241db351ce627e153e7f0e4"},
        {Algorithm::md4, kDigits, "e33b4ddc9c38f2199c3e7b164fcc0536"},
    };
    for (const Case& row : cases) {
        for (const qsizetype run : kRuns) {
            EXPECT_EQ(fedInRuns(row.algorithm, row.message, run), QByteArray(row.digest))
                << Algorithm(row.algorithm).title().toStdString() << " of \"" << row.message.constData()
                << "\" in runs of " << run;
        }
    }
}

// Where the padding fills a block exactly or needs one more: MD2 at 16
// bytes (a whole block of padding), MD4 at 55 (no zero bytes) and 56 (63
// zero bytes, two blocks). Digests from an independent implementation.
TEST(ChecksumHasherTest, MessagesEndingAtTheBlockAndPaddingEdges)
{
    const Case cases[] = {
        {Algorithm::md2, counted(15), "2d8c34d1d20822665c3640dead29c4a7"},
        {Algorithm::md2, counted(16), "56b6110ddc501f7f73fef8f49f40f04f"},
        {Algorithm::md2, counted(17), "1e07afa5ba6043ae44065e2eea0817dd"},
        {Algorithm::md2, counted(32), "289816dcafb6107c1fa1a512812fee79"},
        {Algorithm::md4, counted(55), "04d44dc3dbdcf7604f259009de6e352f"},
        {Algorithm::md4, counted(56), "cdbc435e37e7a468d04702cf9eba65bb"},
        {Algorithm::md4, counted(63), "45a8744e99878276c47927b0164921f4"},
        {Algorithm::md4, counted(64), "87733dbe6c3fc125ee30897c751bd9d6"},
        {Algorithm::md4, counted(65), "82dd3042d4378ef1b420f15c61975b8b"},
        {Algorithm::md4, counted(120), "4414f924c8b7da56ae0dbe0896989660"},
    };
    for (const Case& row : cases) {
        for (const qsizetype run : kRuns) {
            EXPECT_EQ(fedInRuns(row.algorithm, row.message, run), QByteArray(row.digest))
                << Algorithm(row.algorithm).title().toStdString() << " of " << row.message.size()
                << " bytes in runs of " << run;
        }
    }
}

} // namespace
} // namespace tarnwick::Checksum
