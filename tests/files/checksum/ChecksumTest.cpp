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

TEST(ChecksumTest, LengthsAndWeaknessFollowTheDigestSize)
{
    const struct {
        Algorithm::Value algorithm;
        int hexLength;
        bool weak;
    } table[] = {
        {Algorithm::md2, 32, true},     {Algorithm::md4, 32, true},     {Algorithm::md5, 32, true},
        {Algorithm::sha1, 40, true},    {Algorithm::sha224, 56, false}, {Algorithm::sha256, 64, false},
        {Algorithm::sha384, 96, false}, {Algorithm::sha512, 128, false},
    };
    for (const auto& row : table) {
        EXPECT_EQ(Algorithm(row.algorithm).hexLength(), row.hexLength) << Algorithm(row.algorithm).title().toStdString();
        EXPECT_EQ(Algorithm(row.algorithm).isWeak(), row.weak) << Algorithm(row.algorithm).title().toStdString();
    }
    EXPECT_EQ(algorithms(32), (std::vector<Algorithm>{Algorithm::md2, Algorithm::md4, Algorithm::md5}));
    EXPECT_EQ(algorithms(40), (std::vector<Algorithm>{Algorithm::sha1}));
    EXPECT_EQ(algorithms(128), (std::vector<Algorithm>{Algorithm::sha512}));
    EXPECT_TRUE(algorithms(33).empty());
    EXPECT_TRUE(algorithms(0).empty());
}

TEST(ChecksumTest, NormalizedHexKeepsOnlyDigitsLowerCased)
{
    EXPECT_EQ(normalizedHex(u" AB cd-12\tZz "_s), u"abcd12"_s);
    EXPECT_EQ(normalizedHex(u"xyz"_s), QString());
    // Full-width digits and letters pass unchanged (lower-cased).
    EXPECT_EQ(normalizedHex(u"\uFF11\uFF21g"_s), u"\uFF11\uFF41"_s);
}

TEST(ChecksumTest, ParseLineReadsTheThreeFormsOfAListLine)
{
    using E = std::optional<ListEntry>;
    const struct {
        const char* line;
        E entry;
    } table[] = {
        // Tagged, as BSD tools write it; the name keeps inner parentheses.
        {"SHA256 (a (1).txt) = ABCDEF0123", ListEntry{u"abcdef0123"_s, u"a (1).txt"_s}},
        {"MD5 (x) = zz", std::nullopt},
        // Digest first, one or two spaces, star for binary mode; tabs as spaces.
        {"d41d8cd98f00b204e9800998ecf8427e  empty.txt", ListEntry{u"d41d8cd98f00b204e9800998ecf8427e"_s, u"empty.txt"_s}},
        {"d41d8cd98f00b204e9800998ecf8427e *empty.bin", ListEntry{u"d41d8cd98f00b204e9800998ecf8427e"_s, u"empty.bin"_s}},
        {"\td41d8cd98f00b204e9800998ecf8427e\tname with space  ",
         ListEntry{u"d41d8cd98f00b204e9800998ecf8427e"_s, u"name with space"_s}},
        // Bare digest, and one printed in spaced groups, read whole.
        {"  D41D8CD98F00B204E9800998ECF8427E ", ListEntry{u"d41d8cd98f00b204e9800998ecf8427e"_s, std::nullopt}},
        {"deadbeef 01234567", ListEntry{u"deadbeef01234567"_s, std::nullopt}},
        // A heading: short first word, so its stray hex letters become a hash.
        {"Checksums for release", ListEntry{u"cecfeeae"_s, std::nullopt}},
        {"Tools: no hints", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(parseLine(QString::fromUtf8(row.line)), row.entry) << row.line;
}

TEST(ChecksumTest, ParseListSplitsAtEveryLineBreakAndDropsTheCarriageReturn)
{
    const auto entries = parseList(u"aaaaaaaa  one.txt\r\nbbbbbbbb  two.txt\r\n\nhmm ok\u2028cccccccc"_s);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (ListEntry{u"aaaaaaaa"_s, u"one.txt"_s}));
    EXPECT_EQ(entries[1], (ListEntry{u"bbbbbbbb"_s, u"two.txt"_s}));
    EXPECT_EQ(entries[2], (ListEntry{u"cccccccc"_s, std::nullopt}));
}

} // namespace
} // namespace tarnwick::Checksum
