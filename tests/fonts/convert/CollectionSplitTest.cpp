/*
 * Checks how splitCollection turns the bytes of a font collection into separate fonts. Small
 * collections are built byte by byte, with a header from collectionFile followed by directories
 * from memberDirectory, so the offsets in the tests must agree with the sizes those two helpers
 * produce. Damaged input goes through expectUnreadable, while good input is compared as whole
 * fonts. Later tests take real fonts and compare the members with what readSFNT and fontTools see,
 * then write members out again to ask for their PostScript names.
 */
#include "fonts/convert/CollectionSplit.h"
#include "fonts/convert/PostScriptName.h"
#include "fonts/convert/Sfnt.h"
#include "fonts/convert/SfntBytes.h"

#include "FontBytes.h"
#include "support/FontFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {
namespace {

using test::big16;
using test::big32;

// A collection header for `offsets`, then `rest`.
QByteArray collectionFile(std::initializer_list<std::uint32_t> offsets, const QByteArray& rest)
{
    // The header takes 12 bytes plus 4 for each offset, so `rest` starts at 16 with one member and
    // at 20 with two. Offsets count from the start of the file.
    QByteArray bytes = "ttcf" + big32(0x00010000) + big32(std::uint32_t(offsets.size()));
    for (const std::uint32_t offset : offsets)
        bytes += big32(offset);
    return bytes + rest;
}

// A member directory: flavor, the records (tag, offset, length).
QByteArray memberDirectory(std::uint32_t flavor, std::initializer_list<test::Record> records)
{
    // A directory is 12 bytes plus 16 per record. After a 16-byte header one record therefore ends
    // at 16 + 28 = 44, the table offset used by the one-member cases. The checksum is the same
    // filler in every record, so the tests that expect a split would fail if checksums were
    // verified.
    QByteArray bytes = big32(flavor) + big16(std::uint16_t(records.size())) + QByteArray(6, '\0');
    for (const test::Record& record : records)
        bytes += big32(tag(record.tag)) + big32(0xDEADBEEF) + big32(record.offset) + big32(record.length);
    return bytes;
}

void expectUnreadable(const QByteArray& bytes, const char* why)
{
    try {
        splitCollection(bytes, u"Family.ttc"_s);
        // Reached when nothing was thrown; an exception of another type leaves this function and
        // fails the test by itself.
        ADD_FAILURE() << "split: " << why;
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.kind(), ConvertError::Kind::unreadable) << why;
        EXPECT_EQ(error.message(), u"Family.ttc is not a readable font."_s) << why;
    }
}

TEST(CollectionSplit, EveryCountOrBoundThatFailsMakesTheFileUnreadable)
{
    expectUnreadable(collectionFile({}, {}), "numFonts 0");
    // Three offsets need 12 + 3 × 4 = 24 bytes, four more than there are.
    expectUnreadable("ttcf" + big32(0x00010000) + big32(3) + big32(20) + big32(20), "3 members in 20 bytes");
    expectUnreadable("ttcf" + big32(0x00010000), "8 bytes");
    expectUnreadable("OTTO" + big32(0x00010000) + big32(1) + big32(16) + memberDirectory(0x00010000, {}), "no ttcf");
    // 16 + 11 bytes: the member starts 11 bytes before the end.
    expectUnreadable(collectionFile({16}, QByteArray(11, '\0')), "member in the last 11 bytes");
    // The 16 extra bytes leave room for a whole record, so the bounds hold and the count of 0 is
    // what must be refused.
    expectUnreadable(collectionFile({16}, memberDirectory(0x00010000, {}) + QByteArray(16, '\0')), "0 tables");
    // One record makes the directory 28 bytes long; the cut leaves 27 of them.
    expectUnreadable(collectionFile({16}, memberDirectory(0x00010000, {{"abcd", 44, 4}})).left(16 + 27),
                     "a directory past the end");
    // 44 + 5 = 49, in a file of 48 bytes.
    expectUnreadable(collectionFile({16}, memberDirectory(0x00010000, {{"abcd", 44, 5}}) + "wxyz"),
                     "a table one byte past the end");
    expectUnreadable(collectionFile({16, 0xFFFFFFF0}, memberDirectory(0x00010000, {{"abcd", 44, 4}}) + "wxyz"),
                     "a second member far past the end");
    // The table ending exactly at the end is taken.
    const QList<Font> members =
        splitCollection(collectionFile({16}, memberDirectory(0x00010000, {{"abcd", 44, 4}}) + "wxyz"), {});
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0], (Font{0x00010000, {{tag("abcd"), "wxyz"}}}));
}

TEST(CollectionSplit, MembersKeepHeaderAndDirectoryOrderAndOwnCopiesOfSharedTables)
{
    // Two members whose directories are unsorted and both list the table
    // "shrd"; the header names the later directory (at 64) first.
    const std::uint32_t data = 20 + 44 + 44;
    // `data` is 108, so "ZZ" lies at 108, "SHARED" at 112 and "AAAA" at 120. The body is given its
    // length of 16 because it contains NUL bytes, at which a plain C string would end.
    const QByteArray bytes =
        collectionFile({64, 20}, memberDirectory(tag("OTTO"), {{"zzzz", data, 2}, {"shrd", data + 4, 6}})
                                     + memberDirectory(0x00010000, {{"shrd", data + 4, 6}, {"aaaa", data + 12, 4}})
                                     + QByteArray("ZZ\0\0SHARED\0\0AAAA", 16));
    ASSERT_EQ(bytes.size(), data + 16);
    const QList<Font> members = splitCollection(bytes, {});
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0], (Font{0x00010000, {{tag("shrd"), "SHARED"}, {tag("aaaa"), "AAAA"}}}));
    EXPECT_EQ(members[1], (Font{tag("OTTO"), {{tag("zzzz"), "ZZ"}, {tag("shrd"), "SHARED"}}}));
    // Compares addresses, not contents: "shrd" is table 0 of one member and table 1 of the other.
    EXPECT_NE(members[0].tables[0].data.constData(), members[1].tables[1].data.constData()) << "separate copies";
}

TEST(CollectionSplit, TheMembersOfRealCollectionsAreTheirFonts)
{
    const QByteArray serif = test::dejavu("DejaVuSerif.ttf");
    const QByteArray sans = test::dejavu("DejaVuSans.ttf");
    if (serif.isEmpty() || sans.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    const QList<Font> pair = splitCollection(test::collection(serif, sans), {});
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(pair[0], readSFNT(serif, {}));
    EXPECT_EQ(pair[1], readSFNT(sans, {}));

    const QByteArray ttc = test::fontToolsFont(u"ttc"_s, {u"Family-Regular"_s, u"Family-Bold"_s, u"Family-Italic"_s});
    ASSERT_FALSE(ttc.isEmpty()) << "fontTools could not build the collection";
    const QList<Font> members = splitCollection(ttc, u"Family.ttc"_s);
    ASSERT_EQ(members.size(), 3);
    QStringList names;
    for (int index = 0; index < 3; ++index) {
        // Compared by tag, so this check says nothing about table order.
        EXPECT_EQ(test::tablesByTag(members[index]), test::fontToolsTables(ttc, index)) << index;
        // postScriptName takes the bytes of a font file, so the member is first written out as
        // one. A missing name shows up as "(none)" in the list comparison below.
        names.append(postScriptName(writeSFNT(members[index])).value_or(u"(none)"_s));
    }
    EXPECT_EQ(names, (QStringList{u"Family-Regular"_s, u"Family-Bold"_s, u"Family-Italic"_s}));
    EXPECT_EQ(postScriptName(sans), u"DejaVuSans"_s);
}

TEST(CollectionSplit, AMemberFreeTypeCannotReadHasNoPostScriptName)
{
    EXPECT_EQ(postScriptName({}), std::nullopt);
    EXPECT_EQ(postScriptName("not a font"), std::nullopt);
    // The split succeeds although "abcd" is the font's sole table; it is the name lookup that
    // finds nothing.
    const QList<Font> members =
        splitCollection(collectionFile({16}, memberDirectory(0x00010000, {{"abcd", 44, 4}}) + "wxyz"), {});
    EXPECT_EQ(postScriptName(writeSFNT(members[0])), std::nullopt);
}

} // namespace
} // namespace tarnwick::FontConvert
