#include "files/checksum/Checksum.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Checksum {
namespace {

TEST(ChecksumTest, EachAlgorithmHasItsTitleAndOnlyItsExactRawValueNamesIt)
{
    const struct {
        Algorithm::Value algorithm;
        const char* raw;
        const char* title;
    } table[] = {
        {Algorithm::md2, "md2", "MD2"},          {Algorithm::md4, "md4", "MD4"},
        {Algorithm::md5, "md5", "MD5"},          {Algorithm::sha1, "sha1", "SHA-1"},
        {Algorithm::sha224, "sha224", "SHA-224"}, {Algorithm::sha256, "sha256", "SHA-256"},
        {Algorithm::sha384, "sha384", "SHA-384"}, {Algorithm::sha512, "sha512", "SHA-512"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(Algorithm(row.algorithm).title(), QString::fromUtf8(row.title)) << row.raw;
        EXPECT_EQ(Algorithm::fromRawValue(QString::fromUtf8(row.raw)), row.algorithm) << row.raw;
        EXPECT_EQ(Algorithm::fromRawValue(QString::fromUtf8(row.raw).toUpper()), std::nullopt) << row.raw;
    }
    EXPECT_EQ(Algorithm::fromRawValue(u"SHA256"), std::nullopt);
}

} // namespace
} // namespace tarnwick::Checksum
