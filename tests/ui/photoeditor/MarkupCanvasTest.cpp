/*
 * Sends mouse and key events to the markup layer of the real editor and reads the resulting marks
 * back from the controller's edit. A press, its moves and the release become one annotation, an
 * erasure or a text field, depending on the tool chosen in the controller beforehand. Widget
 * positions and mark positions differ by the picture's 16 point margin and by the scale, so
 * expected points are the dragged ones less 16, divided by the scale.
 */
#include "ui/photoeditor/MarkupCanvas.h"

#include "ui/photoeditor/PhotoEditorFixture.h"
#include "ui/photoeditor/PhotoCanvas.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The real editor over a 400 × 300 picture on a 432 × 332 canvas: the
// picture lies at (16, 16) at one point a pixel.
class MarkupCanvasTest : public test::PhotoEditorTest {
protected:
    // The canvas gets its fixed size only after the editor is open, and settle() lets the layout
    // take it up before a position is used. With the defaults, 432 − 400 and 332 − 300 both leave
    // 32, which is 16 on each side.
    MarkupCanvas& openCanvas(int width = 400, int height = 300, QSize canvas = {432, 332})
    {
        open(picture(u"sea.jpg"_s, width, height), nullptr, 1200, 800);
        view->canvas().setFixedSize(canvas);
        settle();
        return view->canvas().markup();
    }
    MarkupCanvas& markup() const { return view->canvas().markup(); }
    const std::vector<Annotation>& marks() const { return editor().edit().annotations; }

    // A press at the first point, a move to each later one, the release at the last.
    void drag(std::initializer_list<QPoint> path)
    {
        const QPoint* points = path.begin();
        QTest::mousePress(&markup(), Qt::LeftButton, {}, points[0]);
        // A path of one point skips this loop, so press and release fall on the same place and the
        // drag is a click.
        for (std::size_t at = 1; at < path.size(); ++at)
            QTest::mouseMove(&markup(), points[at]);
        QTest::mouseRelease(&markup(), Qt::LeftButton, {}, points[path.size() - 1]);
        settle();
    }
    Annotation mark(DrawTool tool, std::vector<PhotoPoint> points, double width)
    {
        // Each mark gets a new id and no text; its colour differs from the one the editor starts
        // with.
        return Annotation{QUuid::createUuid(), tool, std::move(points), 0x3A698A, width, {}};
    }
};

TEST_F(MarkupCanvasTest, APenDragKeepsEveryPointInOrderFromThePress)
{
    openCanvas();
    editor().setDrawTool(DrawTool::pen);
    drag({{50, 50}, {60, 55}, {70, 60}, {70, 61}});
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_EQ(marks()[0].tool, DrawTool::pen);
    // Each point is the dragged one less the 16 point margin: (50, 50) becomes (34, 34). The last
    // step is a single pixel, from (54, 44) to (54, 45), and is kept too.
    EXPECT_EQ(marks()[0].points, (std::vector<PhotoPoint>{{34, 34}, {44, 39}, {54, 44}, {54, 45}}));
    EXPECT_EQ(marks()[0].colorHex, 0xDE4A37u);
    EXPECT_EQ(marks()[0].width, 6);
    // After the release the mark lives in the edit alone; one left here as well would exist twice.
    EXPECT_EQ(markup().current(), std::nullopt);
}

TEST_F(MarkupCanvasTest, AnArrowDraggedFromAToBAndBackToCKeepsAAndC)
{
    openCanvas();
    editor().setColorHex(0x4C9A5A);
    editor().setStrokeWidth(12);
    drag({{20, 20}, {300, 200}, {120, 80}});
    ASSERT_EQ(marks().size(), 1u);
    // No tool was chosen in this test, so this also pins the arrow as the one the editor starts
    // with.
    EXPECT_EQ(marks()[0].tool, DrawTool::arrow);
    // The turning point (300, 200) leaves no trace: only the press, 20 − 16 = 4, and the release,
    // (120 − 16, 80 − 16) = (104, 64), remain.
    EXPECT_EQ(marks()[0].points, (std::vector<PhotoPoint>{{4, 4}, {104, 64}}));
    EXPECT_EQ(marks()[0].colorHex, 0x4C9A5Au);
    EXPECT_EQ(marks()[0].width, 12);
}

TEST_F(MarkupCanvasTest, AClickLeavesNoShapeButAPenDot)
{
    openCanvas();
    // The pen comes after this loop because its dot stays in the edit, while the loop expects an
    // empty list after every tool.
    for (const DrawTool tool : {DrawTool::rect, DrawTool::line, DrawTool::ellipse, DrawTool::arrow}) {
        editor().setDrawTool(tool);
        drag({{100, 100}});
        EXPECT_TRUE(marks().empty()) << tool.id().toStdString();
    }
    editor().setDrawTool(DrawTool::pen);
    drag({{100, 100}});
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_EQ(marks()[0].points, (std::vector<PhotoPoint>{{84, 84}}));
}

TEST_F(MarkupCanvasTest, TheEraserReachesThreeTimesTheWidthAndKeepsTheOthersInOrder)
{
    openCanvas();
    PhotoEdit marked = editor().edit();
    marked.annotations = {mark(DrawTool::pen, {{100, 100}}, 1), mark(DrawTool::line, {{0, 200}, {400, 200}}, 1),
                          mark(DrawTool::pen, {{300, 100}}, 1), mark(DrawTool::pen, {{150, 150}}, 20)};
    editor().setEdit(marked);
    const Annotation second = marked.annotations[1];
    const Annotation third = marked.annotations[2];
    editor().setDrawTool(DrawTool::eraser);
    // The reach is three times this width, 3 × 6 = 18 pixels. The two clicks below lie 19 and 18
    // pixels to the right of the dot at (100, 100), one on each side of the limit.
    editor().setStrokeWidth(6);

    drag({{16 + 100 + 19, 16 + 100}});
    EXPECT_EQ(marks().size(), 4u) << "19 pixels away is out of reach";
    drag({{16 + 100 + 18, 16 + 100}});
    EXPECT_EQ(marks().size(), 3u) << "18 pixels is in reach";
    // A sweep: the wide dot answers within its own 40 pixels.
    drag({{16 + 150 + 39, 16 + 150}, {16 + 150 + 39, 16 + 130}});
    // The sweep starts 39 pixels from the wide dot, well past the eraser's own 18, and still
    // removes it. The line at y = 200 is 50 pixels away at the nearest and stays, as does the dot
    // at (300, 100).
    EXPECT_EQ(marks(), (std::vector<Annotation>{second, third}));
    EXPECT_EQ(markup().current(), std::nullopt) << "the eraser makes no mark";
}

TEST_F(MarkupCanvasTest, SpacesAloneOrEscapeAddNoTextAndASecondClickMovesTheEmptiedField)
{
    openCanvas();
    editor().setDrawTool(DrawTool::text);
    drag({{66, 116}});
    ASSERT_EQ(markup().pendingTextPoint(), (PhotoPoint{50, 100}));
    // This reference is used to the end of the test, through closing and reopening, so the canvas
    // has to keep one field and not make a new one for each text.
    QLineEdit& field = markup().textField();
    EXPECT_TRUE(field.isVisible());
    EXPECT_EQ(field.placeholderText(), u"Text…"_s);
    EXPECT_EQ(field.width(), 200);
    EXPECT_EQ(field.x(), 66) << "the field starts at the point";
    EXPECT_NEAR(field.geometry().center().y(), 116, 1);

    QTest::keyClicks(&field, u"harbour"_s);
    // The click comes while "harbour" is still in the field: the typed text is dropped, not turned
    // into a mark, and the pending point becomes (216 − 16, 66 − 16) = (200, 50).
    drag({{216, 66}});
    EXPECT_EQ(markup().pendingTextPoint(), (PhotoPoint{200, 50}));
    EXPECT_EQ(field.text(), QString()) << "moved and emptied";
    EXPECT_EQ(field.x(), 216);

    // The text is trimmed before it is judged, so three spaces count as empty: Return closes the
    // field and adds nothing.
    QTest::keyClicks(&field, u"   "_s);
    QTest::keyClick(&field, Qt::Key_Return);
    settle();
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(field.isVisible());
    EXPECT_EQ(markup().pendingTextPoint(), std::nullopt);

    drag({{66, 116}});
    QTest::keyClicks(&field, u"quay"_s);
    QTest::keyClick(&field, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(field.isVisible());

    drag({{66, 116}});
    QTest::keyClicks(&field, u"  quay  "_s);
    QTest::keyClick(&field, Qt::Key_Return);
    settle();
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_EQ(marks()[0].text, u"quay"_s);
    EXPECT_EQ(marks()[0].points, (std::vector<PhotoPoint>{{50, 100}}));
    EXPECT_EQ(marks()[0].tool, DrawTool::text);
}

TEST_F(MarkupCanvasTest, OnAFourThousandPixelPictureShownEightHundredWideAClickHundredPointsInIsAtFiveHundred)
{
    MarkupCanvas& canvas = openCanvas(4000, 3000, {832, 632});
    EXPECT_EQ(editor().outputSize(), QSize(4000, 3000));
    // 800 points for 4000 output pixels give a scale of 0.2, so the click 100 points in lies at
    // 100 / 0.2 = 500 and 40 points down at 200. Measured on the 2000 pixel preview it would come
    // out at 250 and 100.
    EXPECT_EQ(editor().preview().width(), 2000) << "the preview is smaller; marks are in output pixels";
    EXPECT_DOUBLE_EQ(canvas.scale(), 0.2);
    editor().setDrawTool(DrawTool::pen);
    drag({{16 + 100, 16 + 40}});
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_DOUBLE_EQ(marks()[0].points[0].x, 500);
    EXPECT_DOUBLE_EQ(marks()[0].points[0].y, 200);
}

TEST_F(MarkupCanvasTest, AnotherPanelHidesTheMarksWhichTheEditKeepsAndSavingDrawsThem)
{
    openCanvas();
    editor().setDrawTool(DrawTool::rect);
    editor().setStrokeWidth(8);
    drag({{16 + 100, 16 + 100}, {16 + 300, 16 + 200}});
    ASSERT_EQ(marks().size(), 1u);
    const QImage drawn = view->canvas().grab().toImage();
    // The grabbed image is in device pixels, so the point is multiplied by the ratio. It is the
    // middle of the rectangle's top edge, which runs from x = 100 to 300 at y = 100 in the
    // picture.
    const double ratio = drawn.devicePixelRatio();
    EXPECT_EQ(drawn.pixelColor(QPoint(int((16 + 200) * ratio), int((16 + 100) * ratio))).rgb() & 0xFFFFFF,
              0xDE4A37u)
        << "the top edge on screen";

    editor().setPanel(PhotoPanel::adjust);
    settle();
    EXPECT_FALSE(markup().isVisible());
    EXPECT_EQ(marks().size(), 1u);

    QSignalSpy status(&editor(), &PhotoEditorController::statusChanged);
    editor().save(true);
    // Saving goes on after save() returns, so the file may be read only once the controller is
    // idle and its status reports success.
    ASSERT_TRUE(test::spinUntil([&] { return !editor().saving() && editor().status().startsWith(u"Saved"_s); }));
    EXPECT_EQ(editor().status(), u"Saved as sea edited.jpg"_s);
    const QImage saved(temp / u"p/sea edited.jpg"_s);
    ASSERT_EQ(saved.size(), QSize(400, 300));
    const QColor edge = saved.pixelColor(200, 100);
    // The file is a JPEG, whose lossy compression shifts colours near an edge, hence the tolerance
    // of 24 for each channel.
    EXPECT_NEAR(edge.red(), 0xDE, 24);
    EXPECT_NEAR(edge.green(), 0x4A, 24);
    EXPECT_NEAR(edge.blue(), 0x37, 24);
}

} // namespace
} // namespace tarnwick
