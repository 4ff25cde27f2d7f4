/*
 * Checks how text FBX is read, from tokens up to FBXNode trees. One test calls
 * FBXTextParser::tokenize directly; the others go through FBXReader::parse, which takes text only
 * when it holds a marker such as the Objects key. The helper first() adds that marker, so a test
 * can state just the node it is about. Much of the file fixes how lenient the parser is: missing
 * braces, open strings and stray closing braces end the read without an error, while too deep
 * nesting throws.
 */
#include "media/formats/FBXError.h"
#include "media/formats/FBXReader.h"
#include "media/formats/FBXTextParser.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Token = FBXTextParser::Token;
using Kind = Token::Kind;

// Makes the expected value a std::int64_t, so it compares as an integer and not as a double.
std::int64_t integer(std::int64_t value)
{
    return value;
}

// Builds an expected token. Tokens for punctuation and line ends are given without a text.
Token word(Kind kind, const QString& text = {})
{
    Token token;
    token.kind = kind;
    token.text = text;
    return token;
}

// The first node of text that holds the marker on a line of its own.
FBXNode first(const QByteArray& text)
{
    const auto nodes = FBXReader::parse("Objects:\n" + text);
    EXPECT_GE(nodes.size(), 2u);
    // EXPECT_GE does not stop the helper, so an empty node is returned when there is no second
    // one, and the caller's comparison then fails without reading past the end.
    return nodes.size() >= 2 ? nodes[1] : FBXNode{};
}

TEST(FBXTextParserTest, CommentsYieldOnlyTheirLineEnds)
{
    // The comment after 7400 must leave its line end in place, since that is what ends the
    // FBXVersion node. Comments ahead of the first key must not produce nodes either.
    const QByteArray text = "; FBX 7.4.0 project file\n"
                            "; written by hand\n"
                            "FBXHeaderExtension:  {\n"
                            "\tFBXVersion: 7400 ; the version\n"
                            "}\n"
                            "Objects:  {\n"
                            "\tModel: 1234, \"Model::Cube\", \"Mesh\" {\n"
                            "\t\tVersion: 232\n"
                            "\t\tCreator: \"x\"\n"
                            "\t}\n"
                            "}\n";
    const auto nodes = FBXReader::parse(text);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], (FBXNode{"FBXHeaderExtension", {}, {{"FBXVersion", {integer(7400)}, {}}}}));
    ASSERT_EQ(nodes[1].children.size(), 1u);
    const FBXNode& model = nodes[1].children[0];
    EXPECT_EQ(model.name, "Model");
    EXPECT_EQ(model.props, (std::vector<FBXValue>{integer(1234), QString("Model::Cube"), QString("Mesh")}));
    EXPECT_EQ(model.children, (std::vector<FBXNode>{{"Version", {integer(232)}, {}}, {"Creator", {QString("x")}, {}}}));
}

TEST(FBXTextParserTest, TextWithoutEitherMarkerIsNoFBX)
{
    // The last text differs from the marker only in case, so the search for it is case-sensitive.
    // Empty input is refused in the same way as foreign text.
    for (const QByteArray& text : {QByteArray("Model: 1 {\n}\n"), QByteArray(), QByteArray("objects: 1")}) {
        try {
            FBXReader::parse(text);
            ADD_FAILURE() << text.toStdString();
        } catch (const FBXError& error) {
            EXPECT_EQ(error.kind(), FBXError::Kind::notFBX);
            EXPECT_EQ(error.message(), "Not an FBX file");
        }
    }
}

TEST(FBXTextParserTest, TokensOfWordsKeysAndPunctuation)
{
    const auto tokens = FBXTextParser::tokenize("Name : value\n:x *12 {a,}\"open");
    // A colon apart from its word gives a key token with an empty text, and so does one at the
    // start of a line. The count token does not carry the 12 in its text, spaces yield nothing,
    // and a string left open runs to the end of the input.
    const std::vector<Token> expected{
        word(Kind::word, "Name"), word(Kind::key, ""), word(Kind::word, "value"), word(Kind::newline),
        word(Kind::key, ""),      word(Kind::word, "x"), word(Kind::count), word(Kind::open),
        word(Kind::word, "a"),    word(Kind::comma),    word(Kind::close), word(Kind::string, "open"),
    };
    ASSERT_EQ(tokens.size(), expected.size());
    for (size_t at = 0; at < tokens.size(); ++at) {
        EXPECT_EQ(tokens[at].kind, expected[at].kind) << at;
        EXPECT_EQ(tokens[at].text, expected[at].text) << at;
    }
}

TEST(FBXTextParserTest, BareWordsAsIntegersNumbersAndTexts)
{
    // A point or an exponent makes a double, so 1 is an integer while 1.0 and 1e2 are not. The
    // last number has twenty digits, too many for 64 bits, and becomes the double 1e20 instead of
    // overflowing. T is no number and stays a text.
    const FBXNode node = first("N: 1, 1.0, 1e2, -7, T, +3, 2E1, 99999999999999999999\n");
    EXPECT_EQ(node.props, (std::vector<FBXValue>{integer(1), 1.0, 100.0, integer(-7), QString("T"), integer(3),
                                                 20.0, 1e20}));
}

TEST(FBXTextParserTest, ArrayBlocksBecomeOneProperty)
{
    struct Case {
        QByteArray values;
        FBXValue read;
    };
    // One fraction turns the whole list into doubles; otherwise it stays integers. The count *6 is
    // not enforced, as lists of two and three values are read under it too.
    const Case cases[] = {
        {"0,0,0,1,1.5,1", std::vector<double>{0, 0, 0, 1, 1.5, 1}},
        {"0,1,2", std::vector<std::int64_t>{0, 1, 2}},
        {"1, 2, 3.5", std::vector<double>{1, 2, 3.5}},
        // A value list that goes on after a comma at the line's end.
        {"4,\n 5", std::vector<std::int64_t>{4, 5}},
    };
    for (const Case& c : cases) {
        const FBXNode node = first("Vertices: *6 {\n\ta: " + c.values + "\n}\nNext: 1\n");
        EXPECT_EQ(node.props, std::vector<FBXValue>{c.read}) << c.values.toStdString();
    }
}

TEST(FBXTextParserTest, CountWithoutABraceAddsNothing)
{
    // A count matters only ahead of a block. Without one the node ends with its line, and Next is
    // read as its sibling.
    const auto nodes = FBXReader::parse("Objects:\nCount: *3\nNext: 1\n");
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_TRUE(nodes[1].props.empty());
    EXPECT_EQ(nodes[2], (FBXNode{"Next", {integer(1)}, {}}));
}

TEST(FBXTextParserTest, ListAfterACommaGoesOnToTheNextLine)
{
    // The comma at the line's end keeps the list open. Outside a block the six numbers remain six
    // properties instead of one array.
    const FBXNode node = first("PolygonVertexIndex: 0,1,-3,\n2,3,-1\nNext: 1\n");
    EXPECT_EQ(node.props, (std::vector<FBXValue>{integer(0), integer(1), integer(-3), integer(2), integer(3),
                                                 integer(-1)}));
}

TEST(FBXTextParserTest, ClosingBraceAtTheTopEndsTheRead)
{
    // The brace has nothing to close, so the read stops there: A is kept, and B is left out
    // without an error.
    const auto nodes = FBXReader::parse("Objects: 1\nA: 2\n}\nB: 3\n");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1], (FBXNode{"A", {integer(2)}, {}}));
}

TEST(FBXTextParserTest, UnterminatedStringAndMissingBraceEndAtTheEnd)
{
    // The open string takes in the line break and what looks like node B, so A is the only child.
    // The brace of Objects is never closed, which is accepted.
    const auto nodes = FBXReader::parse("Objects: {\nA: \"rest of file\nB: 1");
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(nodes[0].children.size(), 1u);
    EXPECT_EQ(nodes[0].children[0].props, std::vector<FBXValue>{QString("rest of file\nB: 1")});
}

TEST(FBXTextParserTest, Latin1TextIsReadWhenNotUtf8)
{
    // The byte 0xe9 followed by a quote is not valid UTF-8, so the text is taken as Latin-1, where
    // that byte is é.
    const FBXNode node = first("Name: \"caf\xe9\"\n");
    EXPECT_EQ(node.props, std::vector<FBXValue>{QString::fromUtf8("caf\xc3\xa9")});
}

TEST(FBXTextParserTest, NestingIsCappedAt256Levels)
{
    // Objects is level 1 and each round adds one N inside it, so a depth of 3 gives two opening
    // braces and two closing ones.
    const auto braces = [](int depth) {
        QByteArray text = "Objects: ";
        for (int level = 1; level < depth; ++level)
            text += "{\nN: ";
        return text + QByteArray(depth - 1, '}');
    };
    int depth = 0;
    const auto nodes = FBXReader::parse(braces(256));
    for (const FBXNode* node = &nodes.at(0); node; node = node->children.empty() ? nullptr : &node->children[0])
        ++depth;
    EXPECT_EQ(depth, 256);
    // One level past the cap, and a depth far beyond it that must end in the same error.
    for (const int deep : {257, 100000}) {
        try {
            FBXReader::parse(braces(deep));
            ADD_FAILURE() << deep;
        } catch (const FBXError& error) {
            EXPECT_EQ(error.detail(), "node depth");
        }
    }
}

} // namespace
} // namespace tarnwick
