/*
 * Checks how FBXReader::parse turns binary FBX bytes into FBXNode trees, and which FBXError it
 * throws for damaged or oversized input. Inputs are built in memory: property helpers give the
 * bytes of one value, Record nests them, and file() adds the signature, the version and absolute
 * end offsets. Versions below 7500 use 32-bit record fields and later ones 64-bit fields, so some
 * tests run on both sides of that line. Damage tests go through corruptDetail and compare the text
 * with the byte offset it names.
 */
#include "FBXFiles.h"

#include "media/formats/FBXError.h"
#include "media/formats/FBXReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick {
namespace {

using namespace test::fbx;

// Gives a literal the exact type std::int64_t, so the FBXValue built from it holds an integer
// whatever type the literal has.
std::int64_t integer(std::int64_t value)
{
    return value;
}

// The detail of the FBXError `read` throws, "" when it throws none.
QString corruptDetail(const QByteArray& bytes)
{
    try {
        FBXReader::parse(bytes);
    } catch (const FBXError& error) {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void; the detail is
        // still returned after a wrong kind.
        EXPECT_EQ(error.kind(), FBXError::Kind::corrupt) << error.message().toStdString();
        return error.detail();
    }
    return {};
}

TEST(FBXBinaryReaderTest, SignatureAndVersionAloneHoldNoNodes)
{
    EXPECT_TRUE(FBXReader::parse(magic() + little(std::uint32_t(7400))).empty());
    // Two of the four version bytes are there. The offset reported is where the failed read began,
    // 23, not the end of the data at 25.
    EXPECT_EQ(corruptDetail(magic() + QByteArray(2, '\0')), "unexpected end at 23");
}

TEST(FBXBinaryReaderTest, NodeWithAnIntegerReadsInBothRecordWidths)
{
    // A record head takes 13 bytes at 7400 (three 4-byte fields and the name length) and 25 bytes
    // at 7500 (three 8-byte fields).
    for (const std::uint32_t version : {7400u, 7500u}) {
        const auto nodes = FBXReader::parse(file(version, {{"A", {i32(-5)}, {}}}));
        ASSERT_EQ(nodes.size(), 1u) << version;
        EXPECT_EQ(nodes[0], (FBXNode{"A", {integer(-5)}, {}})) << version;
    }
}

TEST(FBXBinaryReaderTest, ChildrenAndSiblingsKeepTheirOrder)
{
    // Model has a child of its own, so its list closes with a null record inside the list of
    // Objects. Geometry must still be read as the sibling of Model, not of Inner.
    const Record tree{"Objects", {}, {{"Model", {i32(1)}, {{"Inner", {}, {}}}}, {"Geometry", {i32(2)}, {}}}};
    for (const std::uint32_t version : {7300u, 7700u}) {
        const auto nodes = FBXReader::parse(file(version, {tree, {"Connections", {}, {}}}));
        ASSERT_EQ(nodes.size(), 2u);
        ASSERT_EQ(nodes[0].children.size(), 2u);
        EXPECT_EQ(nodes[0].children[0].name, "Model");
        ASSERT_EQ(nodes[0].children[0].children.size(), 1u);
        EXPECT_EQ(nodes[0].children[0].children[0].name, "Inner");
        EXPECT_EQ(nodes[0].children[1], (FBXNode{"Geometry", {integer(2)}, {}}));
        EXPECT_EQ(nodes[1].name, "Connections");
    }
}

TEST(FBXBinaryReaderTest, TopLevelWithoutNullRecordEndsAtTheShortTail)
{
    // Without the closing null record the top level has to end by running short: 12 bytes are left
    // and a record head needs 13. This must not count as an unexpected end.
    QByteArray bytes = file(7400, {{"A", {}, {}}, {"B", {}, {}}}, false);
    bytes += QByteArray(12, '\0');  // less than one record
    const auto nodes = FBXReader::parse(bytes);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].name, "B");
}

TEST(FBXBinaryReaderTest, ScalarPropertiesOfEveryType)
{
    // Integers of each width come back as std::int64_t and both float widths as double. The 'C'
    // byte is unsigned, so 200 stays 200 and does not become -56. The fractions 1.5 and -0.25 are
    // exact in binary, which allows comparing with equality.
    const Record record{"P",
                        {'C' + little(std::uint8_t(200)), 'Y' + little(std::int16_t(-2)), i32(-70000),
                         'L' + little(std::int64_t(-5000000000)), 'F' + little(1.5f), 'D' + little(-0.25),
                         raw(QByteArray("\x00\xff", 2))},
                        {}};
    const auto nodes = FBXReader::parse(file(7500, {record}));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].props, (std::vector<FBXValue>{integer(200), integer(-2), integer(-70000),
                                                      integer(-5000000000), 1.5, -0.25,
                                                      QByteArray("\x00\xff", 2)}));
}

TEST(FBXBinaryReaderTest, ObjectNamesTakeTheClassFirst)
{
    struct Case {
        QByteArray stored;
        QString read;
    };
    // One \0\1 separator swaps the two parts; a text with two separators is left as it is. The
    // explicit lengths keep the bytes after \0, where a plain literal would end. A byte that is
    // not UTF-8 reads as U+FFFD.
    const Case cases[] = {
        {QByteArray("Cube\0\1Model", 11), "Model::Cube"},
        {QByteArray("a\0\1b\0\1c", 7), QString::fromUtf8("a\0\1b\0\1c", 7)},
        {"plain", "plain"},
        {"caf\xc3\xa9 \xff", QString::fromUtf8("caf\xc3\xa9 \xef\xbf\xbd")},
    };
    for (const Case& c : cases) {
        const auto nodes = FBXReader::parse(file(7400, {{"N", {text(c.stored)}, {}}}));
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].props, std::vector<FBXValue>{c.read}) << c.stored.toStdString();
    }
}

TEST(FBXBinaryReaderTest, ArraysStoredAndCompressed)
{
    struct Case {
        char type;
        std::uint32_t count;
        QByteArray data;
        FBXValue read;
    };
    // The 'b' elements are unsigned, so 0xff reads as 255, while four 0xff bytes under 'i' read as
    // -1. Float elements widen to double.
    const Case cases[] = {
        {'b', 2, QByteArray("\xff\x01", 2), std::vector<std::int64_t>{255, 1}},
        {'i', 1, QByteArray("\xff\xff\xff\xff", 4), std::vector<std::int64_t>{-1}},
        {'l', 2, elements<std::int64_t>({-3, 1LL << 40}), std::vector<std::int64_t>{-3, 1LL << 40}},
        {'f', 2, elements<float>({0.5f, -2}), std::vector<double>{0.5, -2}},
        {'d', 1, elements<double>({1e300}), std::vector<double>{1e300}},
        // Bytes beyond the elements are ignored.
        {'i', 1, elements<std::int32_t>({7, 8}), std::vector<std::int64_t>{7}},
    };
    // Packing must not change the result, so each case runs stored and compressed with the same
    // expectation.
    for (const bool compressed : {false, true}) {
        for (const Case& c : cases) {
            const auto nodes = FBXReader::parse(file(7500, {{"V", {array(c.type, c.count, c.data, compressed)}, {}}}));
            ASSERT_EQ(nodes.size(), 1u);
            EXPECT_EQ(nodes[0].props, std::vector<FBXValue>{c.read}) << c.type << " compressed " << compressed;
        }
    }
}

TEST(FBXBinaryReaderTest, DamageNamesWhatAndWhere)
{
    // The type byte of the second property lands at offset 500: 27 bytes of
    // head, 13 of record head, 1 of name, then a raw property of 5 + 454.
    const QByteArray typeAt500 = file(7400, {{"A", {raw(QByteArray(454, 'x')), "Z"}, {}}});
    // A node ending right after its name length byte.
    const QByteArray noRoom = file(7400, {{"", {}, {}, 27 + 13}});
    // The file is only 54 bytes long, so an end at 1000 lies outside it. In noRoom, by contrast,
    // 40 is the true end of a nameless, empty record, and it is the lack of anything after the
    // name length that is refused.
    const QByteArray pastTheData = file(7400, {{"A", {}, {}, 1000}});
    // The node claims to end at 41, inside its own property.
    QByteArray cut = file(7400, {{"A", {i32(3)}, {}, 41}}, false);
    // The file has 46 bytes before the cut and 44 after, which leaves two of the integer's four
    // bytes.
    cut.chop(2);
    struct Case {
        QByteArray bytes;
        QString detail;
    };
    // Three floats need 12 bytes and 8 are stored, hence "array length". In the hand-written
    // record three integers of 5 bytes follow the 41 bytes of heads and name, so the fourth
    // property would start at 56, where the data ends.
    const Case cases[] = {
        {typeAt500, "property type 90 at 500"},
        {file(7400, {{"V", {array('f', 3, QByteArray(8, '\0'))}, {}}}), "array length"},
        {noRoom, "node bounds"},
        {pastTheData, "node bounds"},
        // The integer's four bytes begin right after the type byte at 41 + 1.
        {cut, "unexpected end at 42"},
        // A count of properties far beyond the bytes ends at the end.
        {magic() + little(std::uint32_t(7400)) + little(std::uint32_t(56)) + little(std::uint32_t(4000000000u))
             + little(std::uint32_t(0)) + char(1) + "A" + i32(1) + i32(2) + i32(3),
         "unexpected end at 56"},
        {file(7400, {{"V", {'i' + little(std::uint32_t(2)) + little(std::uint32_t(1)) + little(std::uint32_t(6))
                                + QByteArray("\x78\x9c\xff\xff\xff\xff", 6)},
                      {}}}),
         "zlib"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(corruptDetail(c.bytes), c.detail);
}

// Builds a chain of `depth` records from the inside out; nested(1) is a single record. Each step
// copies the chain so far, so the cost grows with the square of the depth.
Record nested(int depth)
{
    Record record{"N", {}, {}};
    for (int level = 1; level < depth; ++level)
        record = Record{"N", {}, {record}};
    return record;
}

TEST(FBXBinaryReaderTest, NestingIsCappedAt256Levels)
{
    const auto nodes = FBXReader::parse(file(7400, {nested(256)}));
    int depth = 0;
    // Follows the first child down to the node without children, counting the top node as level 1.
    for (const FBXNode* node = &nodes.at(0); node; node = node->children.empty() ? nullptr : &node->children[0])
        ++depth;
    EXPECT_EQ(depth, 256);
    EXPECT_EQ(corruptDetail(file(7400, {nested(257)})), "node depth");
    EXPECT_EQ(corruptDetail(file(7500, {nested(2000)})), "node depth");
}

TEST(FBXBinaryReaderTest, ArraysBeyondTheBudgetAreRefusedBeforeInflating)
{
    // Four billion doubles announced over a few bytes of zlib stream.
    const QByteArray bytes = file(7500, {{"V", {array('d', 4000000000u, QByteArray(64, '\0'), true)}, {}}});
    // The catch is written out here because corruptDetail expects the kind corrupt, and this error
    // is tooLarge. The announced size is 4000000000 * 8 bytes, 32 GB against the limit of 3 GB.
    try {
        FBXReader::parse(bytes);
        ADD_FAILURE() << "read";
    } catch (const FBXError& error) {
        EXPECT_EQ(error.kind(), FBXError::Kind::tooLarge);
        EXPECT_EQ(error.message(), "FBX file is too large for the preview (over 3 GB of data)");
    }
}

TEST(FBXBinaryReaderTest, MessagesOfTheErrors)
{
    // Only corrupt carries a detail, which the message shows in brackets.
    EXPECT_EQ(FBXError::corrupt("node bounds").message(), "FBX file is damaged (node bounds)");
    EXPECT_EQ(FBXError::notFBX().message(), "Not an FBX file");
    EXPECT_EQ(FBXError::noGeometry().message(), "FBX file has no meshes");
}

} // namespace
} // namespace tarnwick
