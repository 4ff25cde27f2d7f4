/*
 * Checks that a digest is split into two-digit lower-case hex pairs, first on computed bytes and
 * then against the published SHA-256 value of "abc".
 */
#include "core/files/DigestText.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

TEST(DigestTextTest, GivesTwoLowerCaseDigitsPerByteInOrder)
{
    QByteArray digest(32, '\0');
    // The last byte is 31 * 8 + 2 = 250, or 0xfa, so no value overflows a byte.
    for (int at = 0; at < digest.size(); ++at)
        digest[at] = char(at * 8 + 2);  // 0x02, 0x0a, …, 0xfa: low, high and letter digits
    const QStringList pairs = hexPairs(digest);
    ASSERT_EQ(pairs.size(), 32);
    EXPECT_EQ(pairs[0], "02");
    EXPECT_EQ(pairs[1], "0a");
    EXPECT_EQ(pairs[31], "fa");
    for (const QString& pair : pairs)
        EXPECT_EQ(pair.size(), 2) << pair.toStdString();
}

TEST(DigestTextTest, JoinedPairsAreTheUsualHexOfASha256Digest)
{
    const QByteArray digest = QCryptographicHash::hash("abc", QCryptographicHash::Sha256);
    EXPECT_EQ(hexPairs(digest).join(QString()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
