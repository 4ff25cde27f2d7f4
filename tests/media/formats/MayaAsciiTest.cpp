/*
 * Feeds Maya ASCII text to MayaAscii and checks each stage: tokens and statements, the attributes
 * set on nodes, and the counts and references of the whole scene. Several cases read the same
 * input along two routes, from the bytes in place and through decoded tokens, or in one go and in
 * pieces, and require equal results. Such comparisons would miss a mistake common to both routes,
 * so fixed values or minimum sizes stand beside them.
 */
#include "media/formats/MayaAscii.h"
#include "platform/files/NativePath.h"

#include "support/MayaFaces.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace tarnwick {
namespace {

using test::faces;

using Token = MayaAscii::Token;
using test::TempFolderTest;

// The empty URL gives the scene no folder, so cases about files on disk call MayaAscii::read
// themselves with one.
MayaAscii read(const QByteArray& text)
{
    return MayaAscii::read(text, QUrl());
}

// Copies the tokens of each statement out of the view the callback gets, so they can be compared
// once the reading is over.
std::vector<std::vector<Token>> statements(const QByteArray& text)
{
    std::vector<std::vector<Token>> all;
    MayaAscii::readStatements(text, [&](MayaAscii::Tokens statement) { all.emplace_back(statement.begin(), statement.end()); });
    return all;
}

TEST(MayaAsciiTest, CommentsAndRequiresGiveTheVersionAndNoNodes)
{
    // The later "requires maya;" has no version and must not wipe out 2024. Arnold is derived from
    // the mtoa plug-in, whose name follows a flag and that flag's value.
    const MayaAscii scene = read("//Maya ASCII 2024 scene\n//Name: cube.ma\n"
                                 "requires maya \"2024\";\nrequires -nodeType \"aiOptions\" \"mtoa\" \"5.3\";\n"
                                 "requires maya;\ncurrentUnit -l centimeter -a degree -t film;\n"
                                 "fileInfo \"application\" \"maya\";\n");
    EXPECT_TRUE(scene.nodes.empty());
    EXPECT_EQ(scene.info.version, "2024");
    EXPECT_EQ(scene.info.units, "centimeter");
    EXPECT_EQ(scene.info.renderers, QStringList{"Arnold"});
    EXPECT_EQ(scene.info.meshes + scene.info.transforms + scene.info.cameras, 0);
}

TEST(MayaAsciiTest, TokensOfStringsEscapesAndSlashes)
{
    // Two slashes open a comment at the start of a line but are an ordinary word inside a
    // statement. A backslash keeps the character after it as it is, so \n gives a plain n. A
    // closing quote ends its token, which makes z a token of its own, and an empty string still
    // counts as one. The bool tells quoted tokens from bare ones, and the unfinished last
    // statement is not reported.
    const auto all = statements("a //b \"x\\\"y\\n\"z;\n//whole line;\nc \"\" \"a\\\\\"; last \"unfinished");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (std::vector<Token>{{"a", false}, {"//b", false}, {"x\"yn", true}, {"z", false}}));
    EXPECT_EQ(all[1], (std::vector<Token>{{"c", false}, {"", true}, {"a\\", true}}));
}

TEST(MayaAsciiTest, NodesAndTheirAttributes)
{
    const MayaAscii scene = read(
        "createNode transform -n \"pCube1\";\n"
        "\tsetAttr \".t\" -type \"double3\" 1 2 3 ;\n"
        "\tsetAttr \".r\" 0 5;\n"
        "\tsetAttr \".ro\" 3;\n"
        "\tsetAttr \".v\" no;\n"
        "createNode mesh -n \"pCubeShape1\" -p \"pCube1\";\n"
        "\tsetAttr -s 8 \".vt[0:7]\" -2 -2 2 2 -2 2 -2 2 2 2 2 2 -2 2 -2 2 2 -2 -2 -2 -2 2 -2 -2;\n"
        "\tsetAttr -s 2 \".vt[8:9]\" 0 0 0 1 1 1;\n"
        "\tsetAttr \".pt[12]\" -type \"float3\" 0.5 0 0;\n"
        "\tsetAttr \".io\" yes;\n"
        "\tsetAttr \".v\";\n"
        "createNode mesh -n \"lone\";\n"
        "\tsetAttr \".vt[4]\" 7 8 9;\n"
        "\tsetAttr -s 2 \".ed[0:1]\" 0 1 0 1 2 x 0;\n");
    ASSERT_EQ(scene.nodes.size(), 3u);
    const MayaAscii::Node& transform = scene.nodes[0];
    EXPECT_EQ(transform.translate, (MayaAscii::Vector{1, 2, 3}));
    EXPECT_EQ(transform.rotate, (MayaAscii::Vector{0, 0, 0})) << "two numbers are no rotation";
    EXPECT_EQ(transform.rotateOrder, 3);
    EXPECT_FALSE(transform.visible);
    const MayaAscii::Node& shape = scene.nodes[1];
    EXPECT_EQ(shape.parent, "pCube1");
    EXPECT_EQ(shape.vertices.size(), 30u);
    // Vertex 9 starts at number 9 * 3 = 27, so this shows that the second setAttr went behind the
    // 24 numbers of the first.
    EXPECT_EQ(shape.vertices[27], 1);
    EXPECT_EQ(shape.tweaks.at(12), (MayaAscii::Vector{0.5, 0, 0}));
    EXPECT_TRUE(shape.intermediate);
    EXPECT_TRUE(shape.visible) << "a visibility without a value leaves it visible";
    const MayaAscii::Node& lone = scene.nodes[2];
    // Index 4 starts at number 12, and the gap before it is filled with zeros.
    EXPECT_EQ(lone.vertices, (MayaAscii::Numbers{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9}));
    // The x is left out and takes no place, so the 0 after it moves up.
    EXPECT_EQ(lone.edges, (MayaAscii::Integers{0, 1, 0, 1, 2, 0}));
}

TEST(MayaAsciiTest, PolyFacesTakeFacesAndSkipHolesAndUVs)
{
    // Each word's count tells how much to step over: "mu 0 4" skips a set index and four values,
    // "h 2" skips two. Counts of 0 and -2 give no face. The last face announces nine entries and
    // keeps the two before the semicolon.
    const MayaAscii scene = read("createNode mesh -n \"m\";\n"
                                 "setAttr -s 2 \".fc[0:1]\" -type \"polyFaces\" f 4 0 1 2 -4 mu 0 4 0 1 2 3 "
                                 "f 0 h 2 9 9 f 3 5 6 7 f -2 f 9 1 2;\n"
                                 "setAttr \".fc[2]\" f 3 0 1 2;\n");
    ASSERT_EQ(scene.nodes.size(), 1u);
    EXPECT_EQ(scene.nodes[0].faces, faces({{0, 1, 2, -4}, {5, 6, 7}, {1, 2}}))
        << "a face cut short by the end keeps what is there; values of no type are no faces";
}

// The statement's words decide, in order, whatever the values are: a flag
// takes the word after it even when it looks like a plug, a "-type" that
// ends the statement is its value, an attribute with no value still sets
// what it sets, and a statement the file cuts short changes nothing.
TEST(MayaAsciiTest, SetAttrWordsAndValuesInTheirOrder)
{
    // Each row runs after these statements. They set values other than the defaults, so a row can
    // tell an attribute that was reset from one that was left alone.
    const QByteArray start = "createNode mesh -n \"m\";\nsetAttr \".vt[0:0]\" 1 2 3;\nsetAttr \".ro\" 3;\n"
                             "setAttr \".v\" no;\n";
    const struct {
        QByteArray statements;
        // A plug without values still grows the list: .vt[2] makes room for three vertices, hence
        // three added zeros. After -s or -type the plug is taken as the flag's value, and 7 8 9
        // land nowhere. For .vt[1] the quoted "4" counts as a number and x is passed over, so 4 5
        // 6 start at number 3.
        MayaAscii::Numbers vertices;
        // The first value decides, quoted or not, and having none resets the order to 0.
        std::int64_t rotateOrder;
        // Starts as false, so true means that a statement without a real value turned it back on.
        bool visible;
        // Faces need the polyFaces type, which may stand before or after the plug. A quoted "f"
        // opens a face like a bare one, and one in place of an entry ends the face, so "f 2 7 f"
        // keeps just 7. Inside the counted values of h or mc an f is skipped as a value, which is
        // why the ninth row gives {5} and {6} and nothing from "f 4".
        MayaAscii::Faces faces;
    } table[] = {
        {"", {1, 2, 3}, 3, false, {}},
        {"setAttr \".ro\";\nsetAttr \".v\";\n", {1, 2, 3}, 0, true, {}},
        {"setAttr \".vt[2]\";\n", {1, 2, 3, 0, 0, 0}, 3, false, {}},
        {"setAttr -s \".vt[0:0]\" 7 8 9;\n", {1, 2, 3}, 3, false, {}},
        {"setAttr -type \".vt[0:0]\" 7 8 9;\n", {1, 2, 3}, 3, false, {}},
        {"setAttr \".v\" -type;\nsetAttr \".ro\" -type int 5 6;\n", {1, 2, 3}, 5, true, {}},
        {"setAttr \".ro\" \"4\" 6;\nsetAttr \".vt[1]\" -type \"float3\" \"4\" x 5 6;\n", {1, 2, 3, 4, 5, 6}, 4,
         false, {}},
        {"setAttr \".fc\" -type \"polyFaces\" \"f\" 3 0 1 2 f x 1 f 2 \"7\" \"f\";\n", {1, 2, 3}, 3, false,
         faces({{0, 1, 2}, {7}})},
        {"setAttr -type \"polyFaces\" \".fc\" f 1 5 h 1 f mc 0 2 f 4 f 1 6;\n", {1, 2, 3}, 3, false,
         faces({{5}, {6}})},
        {"setAttr \".fc\" f 3 0 1 2;\n", {1, 2, 3}, 3, false, {}},
        {"setAttr \".vt[0:0]\" 7 8 9", {1, 2, 3}, 3, false, {}},
        {"setAttr \".fc\" -type \"polyFaces\" f 3 0 1 2", {1, 2, 3}, 3, false, {}},
        {"setAttr \".vt[0:0]\" 7 8 \"9;\n", {1, 2, 3}, 3, false, {}},
    };
    for (const auto& row : table) {
        const MayaAscii scene = read(start + row.statements);
        ASSERT_EQ(scene.nodes.size(), 1u) << row.statements.constData();
        const MayaAscii::Node& mesh = scene.nodes[0];
        EXPECT_EQ(mesh.vertices, row.vertices) << row.statements.constData();
        EXPECT_EQ(mesh.rotateOrder, row.rotateOrder) << row.statements.constData();
        EXPECT_EQ(mesh.visible, row.visible) << row.statements.constData();
        EXPECT_EQ(mesh.faces, row.faces) << row.statements.constData();
        // The decoded tokens of each statement read the same.
        std::optional<MayaAscii::Node> node;
        QStringList strings;
        // This is the second route: created() makes the node and setAttr() applies each later
        // statement to it. Every row has a single createNode, so the node left at the end is the
        // one to compare with read(). Looking at statement[0] relies on a statement having at
        // least one token.
        MayaAscii::readStatements(start + row.statements, [&](MayaAscii::Tokens statement) {
            if (statement[0].text == u"createNode")
                node = MayaAscii::Node::created(statement);
            else if (node)
                node->setAttr(statement, strings, std::uint64_t(start.size() + row.statements.size()));
        });
        ASSERT_TRUE(node);
        EXPECT_EQ(*node, mesh) << row.statements.constData();
    }
}

// A mesh's lists are read from the bytes in place; every value must read
// as the same token read alone does, signs, hexadecimal and overflow too.
TEST(MayaAsciiTest, ListValuesReadAsTheirTokensReadAlone)
{
    // Mixes values that both readers take, values that are numbers but no integers, such as 1e999,
    // and words that are neither, such as "2,5" and "+-1".
    const char* const values[] = {"+1",  "0x10",  "1e999", "-0", ".5", "5.", "2,5", "1e", "\"3\"", "+-1", "7",
                                  "1234567890123456789", "99999999999999999999", "0.1234567890123456", "-", "."};
    QByteArray text = "createNode mesh -n \"m\";\nsetAttr \".vt[0:3]\"";
    MayaAscii::Numbers expected;
    MayaAscii::Integers integers;
    QByteArray edges = "setAttr \".ed[0:3]\"";
    for (const char* value : values) {
        text += ' ' + QByteArray(value);
        edges += ' ' + QByteArray(value);
        // The token is built by hand the way the tokenizer would give it: the text without its
        // quotes, and a flag saying they were there.
        const MayaAscii::Token token{QString::fromLatin1(value).remove(u'"'), QByteArray(value).startsWith('"')};
        if (const auto number = MayaAscii::number(token.text))
            expected.push_back(*number);
        // integer() takes a position in a statement, so the token is wrapped as a statement of one
        // word and read at 0.
        if (const auto integer = MayaAscii::integer(0, MayaAscii::Tokens(&token, 1)))
            integers.push_back(*integer);
    }
    const MayaAscii scene = read(text + ";\n" + edges + ";\n");
    ASSERT_EQ(scene.nodes.size(), 1u);
    EXPECT_EQ(scene.nodes[0].vertices, expected);
    EXPECT_EQ(scene.nodes[0].edges, integers);
    // The expected lists so far come from MayaAscii's own functions; these literals pin them down.
    // 1e999 becomes infinity and stays in the list, while 99999999999999999999, too large for 64
    // bits, is 1e20 as a number but is dropped as an integer.
    EXPECT_EQ(expected,
              (MayaAscii::Numbers{1, 16, HUGE_VAL, -0.0, 0.5, 5, 3, 7, 1234567890123456789.0, 1e20, 0.1234567890123456}));
    EXPECT_EQ(integers, (MayaAscii::Integers{1, 0, 3, 7, 1234567890123456789}));
}

TEST(MayaAsciiTest, AnIndexNoFileCouldFillLeavesTheNodeUnchanged)
{
    // Filling up to vertex 2000000000 would take over 6000000000 numbers for a text of a few
    // lines. Such a plug is ignored, as is a negative index, and the vertex set earlier stays.
    const MayaAscii scene = read("createNode mesh -n \"m\";\n"
                                 "setAttr \".vt[0]\" 1 2 3;\n"
                                 "setAttr \".vt[2000000000]\" 1 2 3;\n"
                                 "setAttr \".ed[2000000000]\" 1 2 3;\n"
                                 "setAttr \".vt[-1]\" 4 5 6;\n");
    ASSERT_EQ(scene.nodes.size(), 1u);
    EXPECT_EQ(scene.nodes[0].vertices, (MayaAscii::Numbers{1, 2, 3}));
    EXPECT_TRUE(scene.nodes[0].edges.empty());
}

TEST(MayaAsciiTest, StatementWithoutItsSemicolonIsNotApplied)
{
    // The transform is complete and counts; the camera lacks its semicolon and creates nothing.
    EXPECT_EQ(read("createNode transform -n \"a\";\ncreateNode camera -n \"b\"").nodes.size(), 1u);
    EXPECT_TRUE(read("").nodes.empty());
}

TEST(MayaAsciiTest, CountsOfTheNodes)
{
    // The four mesh nodes are expected as one mesh and two procedural ones, so one of them is in
    // neither count. Of the two cameras, which differ in the -s flag, one counts, and the joint
    // does not add to the transforms.
    const MayaAscii scene = read(
        "createNode transform -n \"cube\";\n"
        "createNode mesh -n \"cubeShape\" -p \"cube\";\n"
        "createNode mesh -n \"cubeShapeOrig\" -p \"cube\";\n"
        "setAttr \".io\" yes;\nsetAttr \".vt[0:2]\" 0 0 0 1 0 0 0 1 0;\nsetAttr \".fc[0]\" -type \"polyFaces\" f 3 0 1 2;\n"
        "createNode mesh -n \"hidden\";\nsetAttr \".v\" no;\n"
        "setAttr \".vt[0:2]\" 0 0 0 1 0 0 0 1 0;\nsetAttr \".fc[0]\" -type \"polyFaces\" f 3 0 1 2;\n"
        "createNode mesh -n \"procedural\";\n"
        "createNode locator -n \"loc\";\n"
        "createNode camera -s -n \"perspShape\";\n"
        "createNode camera -n \"shotShape\";\n"
        "createNode joint -n \"j\";\n");
    EXPECT_EQ(scene.info.meshes, 1);
    EXPECT_EQ(scene.info.proceduralMeshes, 2);
    EXPECT_EQ(scene.info.locators, 1);
    EXPECT_EQ(scene.info.cameras, 1);
    EXPECT_EQ(scene.info.joints, 1);
    EXPECT_EQ(scene.info.transforms, 1);
    // The intermediate mesh is the one to draw, because cubeShape under the same transform has no
    // geometry of its own. The mesh with .v off is left out although it has a face.
    const auto sources = scene.drawableMeshes();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->name, "cubeShapeOrig");
}

class MayaAsciiFilesTest : public TempFolderTest {};

TEST_F(MayaAsciiFilesTest, ReferencesAndStringValues)
{
    temp.file("sourceimages/wood.png", "png");
    // Both statements for set.ma name the same file, which must be listed once. The frame range
    // comes from the script node's text, where -min and -max count and the wider -ast and -aet do
    // not.
    const QByteArray text = "file -rdi 1 -ns \"set\" -rfn \"setRN\" \"/scenes/set.ma\";\n"
                            "file -r -ns \"set\" -dr 1 -rfn \"setRN\" \"/scenes/set.ma\";\n"
                            "file -rdi 1 \"scenes/other.mb\";\n"
                            "createNode file -n \"tex\";\n"
                            "setAttr \".ftn\" -type \"string\" \"sourceimages/wood.png\";\n"
                            "createNode script -n \"sceneConfigurationScriptNode\";\n"
                            "setAttr \".b\" -type \"string\" \"playbackOptions -min 1 -max 48 -ast 1 -aet 200 \";\n";
    const MayaAscii scene = MayaAscii::read(text, fileURL(temp.path()));
    EXPECT_EQ(scene.info.references, (QStringList{"/scenes/set.ma", "scenes/other.mb"}));
    EXPECT_EQ(scene.info.frameRange, (std::optional<std::pair<double, double>>{{1, 48}}));
    using Status = HipScene::Reference::Status;
    // Relative paths are looked up from the folder given to read(), which is how wood.png is
    // found. These references carry no node name.
    EXPECT_EQ(scene.info.files, (std::vector<HipScene::Reference>{{"/scenes/set.ma", {}, Status::missing},
                                                                  {"scenes/other.mb", {}, Status::missing},
                                                                  {"sourceimages/wood.png", {}, Status::found}}));
}

// A scene whose lists are long and awkward: numbers of every form, words
// that are none, faces with holes, sets and broken counts, a lone "f"
// where an entry belongs, quoted values and strings holding semicolons in
// the middle of lists, comments, statements over many lines, meshes under
// transforms under each other, and maybe a string that never closes.
QByteArray awkwardScene(std::uint32_t seed, bool unterminated)
{
    // The same seed gives the same text on every run of a build, so a failure that prints its seed
    // can be repeated.
    std::mt19937 random(seed);
    // Gives 0 to below - 1, so below must be at least 1.
    const auto pick = [&](int below) { return int(random() % unsigned(below)); };
    const auto blank = [&] { return QByteArray(pick(12) == 0 ? "\n\t\t" : pick(9) == 0 ? "\t" : " "); };
    // Has hexadecimal, signs, an overflow and a value below the normal range of a double, along
    // with x and a lone dot, which are no numbers.
    static const char* const numbers[] = {"1e3", "0x1F", "+2", "-.5", "5.", "x", "1e999", "-0", "7e-320", "."};
    static const char* const oddWords[] = {"1.5", "x", "99999999999999999999", "+7", "-3", "+-1", "\"9\"", "\"a;b\""};
    QByteArray text = "//Maya ASCII 2024 scene\n//Codeset: UTF-8\nrequires maya \"2024\";\n"
                      "fileInfo \"note\" \"a;b \\\"quoted; semicolon\\\"\";\ncurrentUnit -l centimeter\n\t-a degree;\n"
                      "file -r -ns \"ref\" -rfn \"refRN\" \"refs/a;b.ma\";\n";
    // Each round adds a transform and a mesh below it, six nodes in all, and t1 and t2 hang under
    // the transform before them.
    for (int mesh = 0; mesh < 3; ++mesh) {
        const QByteArray name = QByteArray::number(mesh);
        text += "createNode transform -n \"t" + name + "\"" + (mesh > 0 ? " -p \"t" + QByteArray::number(mesh - 1) + "\"" : "")
            + ";\n\tsetAttr \".t\" -type \"double3\" 1 " + name + " 3;\n// a comment; with a semicolon\n";
        text += "createNode mesh -n \"s" + name + "\" -p \"t" + name + "\";\n";
        const int vertices = 2000 + pick(2000);
        text += "\tsetAttr -s " + QByteArray::number(vertices) + " \".vt[0:" + QByteArray::number(vertices - 1) + "]\"";
        for (int value = 0; value < 3 * vertices; ++value) {
            text += blank();
            // Divides -10000 to 10000 by up to 100000 and prints 1 to 17 significant digits, so
            // short and long forms both occur, some with an exponent.
            if (pick(40) == 0)
                text += numbers[pick(std::size(numbers))];
            else
                text += QByteArray::number((int(random() % 20001) - 10000) / std::pow(10.0, pick(6)), 'g', 1 + pick(17));
        }
        text += ";\n\tsetAttr \".pt[" + QByteArray::number(pick(vertices)) + "]\" -type \"float3\" 0.5 -1 2;\n";
        const int edges = 3000 + pick(3000);
        text += "\tsetAttr -s " + QByteArray::number(edges) + "\n\t\t\".ed[0:" + QByteArray::number(edges - 1) + "]\"";
        for (int value = 0; value < 3 * edges; ++value)
            text += blank() + (pick(50) == 0 ? QByteArray(oddWords[pick(std::size(oddWords))]) : QByteArray::number(pick(vertices) - 5));
        // Neither number here fits the 2500 entries that follow: -s claims far more and needs over
        // 32 bits, while the range covers 1000. The face list can be right only if it follows the
        // words themselves.
        text += ";\n\tsetAttr -s 9999999999 \".fc[0:999]\" -type \"polyFaces\"";
        for (int face = 0; face < 2500; ++face) {
            // Five kinds in sixty are awkward, so about 2500 * 55 / 60 = 2290 proper faces remain,
            // above the 2000 the test asks for.
            const int kind = pick(60);
            if (kind == 0) {
                text += blank() + "h" + blank() + "2" + blank() + "5" + blank() + "-6";
            } else if (kind == 1) {
                text += blank() + (pick(2) ? "mu" : "mc") + blank() + "0" + blank() + "3 0 1 2";
            } else if (kind == 2) {
                // The f has no count: the next word is x or whatever the following entry starts
                // with, often another f.
                text += blank() + QByteArray(pick(2) ? "f" : "f x") + blank();
            } else if (kind == 3) {
                text += blank() + "f 3 f f 1";
            } else if (kind == 4) {
                text += blank() + "f -2 1" + blank() + oddWords[pick(std::size(oddWords))];
            } else {
                // Three to five entries from -edges to edges - 1. A negative entry is an edge
                // walked backwards, -1 being edge 0.
                const int count = 3 + pick(3);
                text += blank() + "f" + blank() + QByteArray::number(count);
                for (int entry = 0; entry < count; ++entry)
                    text += blank() + QByteArray::number(pick(2 * edges) - edges);
            }
        }
        text += ";\n";
    }
    // The createNode ends properly and adds a seventh node. The open string then swallows the
    // remaining semicolon, so the setAttr after it never ends.
    if (unterminated)
        text += "createNode mesh -n \"cut\";\n\tsetAttr \".vt[0:9]\" 1 2 3 4 5 6 \"never closes; 7 8 9;\n";
    return text;
}

// Long lists are read in pieces side by side; the scene must be the one
// read in one go, for pieces of any size, where the pieces cut faces,
// numbers lists and the words around quoted values anywhere.
TEST(MayaAsciiTest, ListsReadInPiecesGiveTheSameScene)
{
    // No list is longer than this, so nothing is split and the result can serve as the reference.
    constexpr qsizetype kWhole = std::numeric_limits<qsizetype>::max();
    for (const std::uint32_t seed : {1u, 2u}) {
        const QByteArray text = awkwardScene(seed, seed == 2);
        const MayaAscii whole = MayaAscii::read(text, QUrl(), kWhole);
        ASSERT_EQ(whole.nodes.size(), seed == 2 ? 7u : 6u);
        // If both readings lost a list in the same way they would still be equal; these lower
        // bounds make sure there is something to compare.
        for (const MayaAscii::Node& node : whole.nodes) {
            if (node.type == u"mesh" && node.name != u"cut") {
                EXPECT_GT(node.vertices.size(), 6000u);
                EXPECT_GT(node.edges.size(), 9000u);
                EXPECT_GT(node.faces.size(), 2000u);
                EXPECT_EQ(node.tweaks.size(), 1u);
            }
        }
        EXPECT_TRUE(whole.nodes.back().vertices.empty() || seed != 2) << "a statement cut by its string is not applied";
        EXPECT_EQ(whole.info.references, QStringList{"refs/a;b.ma"});
        // Pieces of 1 and 5 bytes are shorter than many of the numbers and so force cuts inside
        // them; 4096 bytes hold many whole faces.
        for (const qsizetype pieceBytes : {1, 5, 64, 4096}) {
            const MayaAscii pieces = MayaAscii::read(text, QUrl(), pieceBytes);
            // Stops the test on a different node count, since the loop below indexes both lists
            // alike.
            ASSERT_EQ(pieces.nodes.size(), whole.nodes.size()) << seed << ' ' << pieceBytes;
            for (size_t index = 0; index < whole.nodes.size(); ++index)
                EXPECT_EQ(pieces.nodes[index], whole.nodes[index]) << seed << ' ' << pieceBytes << ' ' << index;
            EXPECT_EQ(pieces.info, whole.info) << seed << ' ' << pieceBytes;
        }
    }
}

TEST(MayaAsciiTest, NumbersInTheCLocale)
{
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // A comma is no decimal point, whatever the user's locale, and a leading blank is refused and
    // not skipped.
    const Case cases[] = {{"1.5", 1.5}, {"-2e3", -2000}, {"+4", 4}, {"1,5", {}}, {" 1", {}}, {"", {}}, {"x", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(MayaAscii::number(QString::fromLatin1(c.text)), c.number) << c.text;
    // The name comes back without its dot, with the first index of a range. A missing or
    // unreadable index gives 0, so ".t" and ".uv[x" are no errors.
    EXPECT_EQ(MayaAscii::parsePlug(".vt[0:7]"), (std::pair<QString, std::int64_t>{"vt", 0}));
    EXPECT_EQ(MayaAscii::parsePlug(".pt[12]"), (std::pair<QString, std::int64_t>{"pt", 12}));
    EXPECT_EQ(MayaAscii::parsePlug(".t"), (std::pair<QString, std::int64_t>{"t", 0}));
    EXPECT_EQ(MayaAscii::parsePlug(".uv[x"), (std::pair<QString, std::int64_t>{"uv", 0}));
}

} // namespace
} // namespace tarnwick
