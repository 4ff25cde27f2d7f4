/*
 * Tests the three layers that turn SVG text into bounding boxes: the XML parser that builds a tree
 * of SvgElement, the scanner that takes numbers and flags out of attribute text, and the geometry
 * that computes boxes from both. Most geometry cases parse a small snippet with parsed(), ask
 * SvgGeometry for a box and compare it through expectBox(). The expected boxes are deliberately
 * exact about odd input, since unreadable parts count as zero, end the reading early or give no
 * box.
 */
#include "platform/formats/SvgElement.h"
#include "platform/formats/SvgGeometry.h"
#include "platform/formats/SvgScanner.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Returns an empty element after a failed parse, so the calling test reports the bad text and
// carries on without dereferencing an empty optional.
SvgElement parsed(const QString& text)
{
    std::optional<SvgElement> root = parseXmlDocument(text);
    EXPECT_TRUE(root) << text.toStdString();
    return root ? *root : SvgElement();
}

// The ASSERT leaves just this function when there is no box; the calling test goes on with its
// next case. The tolerance absorbs rounding from transforms such as rotations.
void expectBox(const std::optional<QRectF>& box, QRectF expected, const std::string& what)
{
    ASSERT_TRUE(box) << what;
    EXPECT_NEAR(box->x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(box->y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(box->width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(box->height(), expected.height(), 1e-9) << what;
}

TEST(SvgElementTest, EachElementKnowsTheExactTextItCameFrom)
{
    // begin and end are offsets into the QString, not into its UTF-8 bytes. The ä is one QChar but
    // two bytes, so byte offsets would cut the text of the rect behind it one place too late.
    const QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<svg a=\"1\">\n  <g id=\"ä\"><rect x=\"1\"/><!-- ö --></g>"
                                        "<g><path d=\"M0 0\"></path></g>\n</svg>\n");
    const SvgElement root = parsed(text);
    EXPECT_EQ(root.name, "svg");
    ASSERT_EQ(root.children.size(), 2u);
    const SvgElement& first = root.children[0];
    EXPECT_EQ(text.sliced(first.begin, first.end - first.begin), QStringLiteral("<g id=\"ä\"><rect x=\"1\"/><!-- ö --></g>"));
    ASSERT_EQ(first.children.size(), 1u) << "comments are not kept";
    EXPECT_EQ(text.sliced(first.children[0].begin, first.children[0].end - first.children[0].begin), "<rect x=\"1\"/>");
    const SvgElement& second = root.children[1];
    EXPECT_EQ(text.sliced(second.begin, second.end - second.begin), "<g><path d=\"M0 0\"></path></g>");
    EXPECT_EQ(root.attribute(u"a"), "1");
}

TEST(SvgElementTest, BrokenXmlAndDocumentTypesAreRefused)
{
    // The last text is well-formed, so its document type alone is the reason for refusal, even
    // with no entity declared.
    const QString refused[] = {
        "<svg><g></svg>",
        "",
        "<!DOCTYPE svg [<!ENTITY big \"boom\">]><svg><g id=\"&big;\"/></svg>",
        "<!DOCTYPE svg><svg/>",
    };
    for (const QString& text : refused)
        EXPECT_FALSE(parseXmlDocument(text)) << text.toStdString();
}

TEST(SvgScannerTest, NumbersEndWhereTheGrammarSays)
{
    struct Case {
        QByteArray text;
        std::vector<double> numbers;
    };
    // A second dot starts a new number, so "1.5.5" gives 1.5 and .5, and a minus does the same in
    // "10-5". An e without digits is no exponent. A trailing dot belongs to its number, as in
    // "3.", but a sign must touch its digits, so "- 1" gives nothing.
    const Case cases[] = {
        {"1.5.5", {1.5, 0.5}},
        {"10-5", {10, -5}},
        {"2e", {2}},
        {"2e3 -.5E-1", {2000, -0.05}},
        {" ,\t\n\r7", {7}},
        {"+3. 4", {3, 4}},
        {"- 1", {}},
        {"abc", {}},
    };
    for (const Case& c : cases) {
        SvgScanner scanner(c.text);
        std::vector<double> numbers;
        // Reading stops at the first refusal, so the loop ends only if each number returned also
        // moves the scanner on.
        while (const std::optional<double> value = scanner.number())
            numbers.push_back(*value);
        EXPECT_EQ(numbers, c.numbers) << c.text.toStdString();
    }
    SvgScanner leftover("2e");
    leftover.number();
    EXPECT_EQ(leftover.peek(), 'e') << "the e is not part of the number";
    // Flags accept just 0 and 1, as in the arc command of a path. The 2 is refused and stays in
    // place for number().
    SvgScanner flags("1 0 2");
    EXPECT_EQ(flags.flag(), 1.0);
    EXPECT_EQ(flags.flag(), 0.0);
    EXPECT_EQ(flags.flag(), std::nullopt);
    EXPECT_EQ(flags.number(), 2.0) << "a refused flag takes nothing";
}

TEST(SvgGeometryTest, ShapesAndPathsGiveTheBoxOfTheirPoints)
{
    struct Case {
        QString element;
        std::optional<QRectF> box;
    };
    // Curves count their control points, not their true extent: the cubic reaches only y = -7.5,
    // yet its box goes to -10. The arc also gets a roomy box, 10 to each side of the midpoint (5,
    // 0), though its radius is 5. S and T add no mirrored control point; mirroring (4, 8) about
    // (2, 2) would give (0, -4), outside the expected box. An unknown command such as X ends the
    // path but keeps the points before it, and an odd last coordinate of a polygon is dropped.
    // Lengths with a unit, a percent sign or a leading space count as 0.
    const Case cases[] = {
        {"<circle cx=\"5\" cy=\"5\" r=\"5\"/>", QRectF(0, 0, 10, 10)},
        {"<ellipse cx=\"0\" cy=\"0\" rx=\"4\" ry=\"2\"/>", QRectF(-4, -2, 8, 4)},
        {"<line x1=\"3\" y1=\"9\" x2=\"1\" y2=\"2\"/>", QRectF(1, 2, 2, 7)},
        {"<path d=\"M10 10 h 5 v 5 z\"/>", QRectF(10, 10, 5, 5)},
        {"<path d=\"m1 1 2 2\"/>", QRectF(1, 1, 2, 2)},
        {"<path d=\"M0,0C10,-10 20,-10 30,0\"/>", QRectF(0, -10, 30, 10)},
        {"<path d=\"M0 0 A5 5 0 0 1 10 0\"/>", QRectF(-5, -10, 20, 20)},
        {"<path d=\"M0 0 L10 10 X 20 20\"/>", QRectF(0, 0, 10, 10)},
        {"<path d=\"M0 0 Q 4 8 2 2 S 9 9 1 1 T 3 -3\"/>", QRectF(0, -3, 9, 12)},
        {"<path d=\"\"/>", std::nullopt},
        {"<polygon points=\"0,0 10,10 20\"/>", QRectF(0, 0, 10, 10)},
        {"<rect x=\"4\" width=\"100%\" height=\"12px\"/>", QRectF(4, 0, 0, 0)},
        {"<rect x=\" 4\" y=\"2\" width=\"1\" height=\"1\"/>", QRectF(0, 2, 1, 1)},
        {"<use x=\"1\"/>", std::nullopt},
    };
    for (const Case& c : cases) {
        const SvgElement element = parsed(c.element);
        const std::optional<QRectF> box = SvgGeometry::shapeBounds(element);
        if (c.box)
            expectBox(box, *c.box, c.element.toStdString());
        else
            EXPECT_FALSE(box) << c.element.toStdString();
    }
}

TEST(SvgGeometryTest, TransformsApplyTheLaterFunctionFirst)
{
    // The point is scaled first and then moved: 1 * 2 + 10 = 12 across and 1 * 2 = 2 down. The
    // other order would give (22, 4).
    EXPECT_EQ(SvgGeometry::transform(u"translate(10) scale(2)").map(QPointF(1, 1)), QPointF(12, 2));
    // A matrix with five of its six numbers, like the unsupported skewX below, leaves the
    // identity.
    EXPECT_TRUE(SvgGeometry::transform(u"matrix(1 0 0 1 5)").isIdentity());
    EXPECT_TRUE(SvgGeometry::transform(u"skewX(30)").isIdentity());
    EXPECT_EQ(SvgGeometry::transform(u"matrix(2,0,0,3,4,5)").map(QPointF(1, 1)), QPointF(6, 8));
    EXPECT_EQ(SvgGeometry::transform(u"scale(2 3)").map(QPointF(1, 1)), QPointF(2, 3));

    struct Case {
        QString group;
        QRectF box;
    };
    // Rotating by 90 degrees about (50, 50) sends (x, y) to (100 - y, x), so the square at the
    // origin lands at x 90 to 100 and y 0 to 10. In the nested groups the inner scale comes first:
    // the circle spans -2 to 2 and then moves to 98 to 102.
    const Case cases[] = {
        {"<g transform=\"translate(5, 5)\"><rect x=\"10\" y=\"20\" width=\"30\" height=\"40\"/></g>", QRectF(15, 25, 30, 40)},
        {"<g transform=\"scale(2)\"><rect x=\"10\" y=\"20\" width=\"30\" height=\"40\"/></g>", QRectF(20, 40, 60, 80)},
        {"<g><rect transform=\"rotate(90 50 50)\" width=\"10\" height=\"10\"/></g>", QRectF(90, 0, 10, 10)},
        {"<g transform=\"translate(100)\"><g transform=\"scale(2)\"><circle r=\"1\"/></g></g>", QRectF(98, -2, 4, 4)},
    };
    for (const Case& c : cases)
        expectBox(SvgGeometry::bounds(parsed(c.group), QTransform(), {}), c.box, c.group.toStdString());
}

TEST(SvgGeometryTest, HiddenClassesDefsAndClipPathsContributeNothing)
{
    // The double space between the classes must not produce an empty class name, and one hidden
    // class out of several is enough to hide a shape.
    const SvgElement group = parsed(
        "<g class=\"cls-9\"><defs><rect width=\"500\" height=\"500\"/></defs>"
        "<clipPath><rect width=\"400\" height=\"400\"/></clipPath>"
        "<rect class=\"cls-2  cls-3\" x=\"-50\" width=\"10\" height=\"10\"/>"
        "<g><rect class=\"cls-1\" x=\"1\" y=\"1\" width=\"2\" height=\"2\"/></g>"
        "<line x1=\"5\" y1=\"5\" x2=\"5\" y2=\"5\"/></g>");
    // The small rect covers 1 to 3 and the line is the single point (5, 5), so the union runs from
    // 1 to 5. QRectF::united() treats a rectangle of zero width and height as null and would leave
    // that point out.
    expectBox(SvgGeometry::bounds(group, QTransform(), {"cls-3", "cls-9"}), QRectF(1, 1, 4, 4),
              "a box without area still joins the union; a hidden class on the group hides nothing");
    expectBox(SvgGeometry::bounds(group, QTransform(), {}), QRectF(-50, 0, 55, 10), "nothing hidden");
    EXPECT_FALSE(SvgGeometry::bounds(parsed("<g><defs><rect width=\"5\" height=\"5\"/></defs></g>"), QTransform(), {}));
    EXPECT_FALSE(SvgGeometry::bounds(parsed("<g><clipPath><rect width=\"5\" height=\"5\"/></clipPath><use/></g>"),
                                     QTransform(), {}));

    std::vector<QString> names;
    // The pointers refer to elements inside group, so group has to outlive them. Shapes come in
    // document order at any depth, without those in defs and clipPath.
    for (const SvgElement* shape : SvgGeometry::shapeElements(group))
        names.push_back(shape->name + ":" + shape->attribute(u"class"));
    EXPECT_EQ(names, (std::vector<QString>{"rect:cls-2  cls-3", "rect:cls-1", "line:"}));
    EXPECT_EQ(SvgGeometry::classes(*SvgGeometry::shapeElements(group)[0]), (QStringList{"cls-2", "cls-3"}));
}

} // namespace
} // namespace tarnwick
