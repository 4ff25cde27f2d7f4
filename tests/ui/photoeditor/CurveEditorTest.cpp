/*
 * Tests the curve editor with real mouse events and by reading its drawn pixels. The editor gets
 * its levels through one callback and hands changed ones to another, so the test holds the curve
 * and sees each write. Handles are found by asking the editor for their centres.
 */
#include "ui/photoeditor/CurveEditor.h"

#include "core/theme/ThemeRoles.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tarnwick {
namespace {

// A curve editor 212 points wide (a 200 × 150 drawing area at (6, 6)).
struct Curved {
    // Five output levels for evenly spaced inputs. They are declared before the editor, whose
    // callbacks read and write them.
    std::vector<double> levels{0, 0.25, 0.5, 0.75, 1};
    int writes = 0;
    CurveEditor editor{{[this] { return levels; },
                        [this](std::vector<double> now) {
                            levels = std::move(now);
                            ++writes;
                        }}};

    Curved()
    {
        editor.resize(212, 162);
        editor.show();
    }

    // Centres may lie on half pixels, as at level 0.25, where y = 6 + 150 × 0.75 = 118.5; mouse
    // events need whole ones.
    QPoint handle(int index) const { return editor.handleCenter(index).toPoint(); }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&editor, Qt::LeftButton, {}, from);
        QTest::mouseMove(&editor, to);
        QTest::mouseRelease(&editor, Qt::LeftButton, {}, to);
    }
    QImage drawn()
    {
        QImage canvas(editor.size(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        editor.render(&canvas);
        return canvas;
    }
};

TEST(CurveEditorTest, AHandleDraggedPastAnEdgeStopsAtOneOrZeroAndOnlyItsLevelMoves)
{
    Curved c;
    // Handle 2 starts at (106, 81), so the pointer ends far above the drawing area. The level
    // stops at 1, and the sideways part is ignored.
    c.drag(c.handle(2), c.handle(2) + QPoint(60, -400));
    EXPECT_EQ(c.levels, (std::vector<double>{0, 0.25, 1, 0.75, 1}));
    c.drag(c.handle(1), c.handle(1) + QPoint(-80, 400));
    EXPECT_EQ(c.levels, (std::vector<double>{0, 0, 1, 0.75, 1}));
    // Sideways: the handle keeps its input; its level follows the height.
    c.drag(c.handle(3), QPoint(20, 6 + 75));
    EXPECT_EQ(c.levels, (std::vector<double>{0, 0, 1, 0.5, 1}));
    EXPECT_EQ(c.editor.handleCenter(3).x(), 6 + 150);
}

TEST(CurveEditorTest, ADragBesideAHandleChangesNothingAndADoubleClickStraightensTheCurve)
{
    Curved c;
    // A press 12 points from the centre misses the handle, so the movement after it writes
    // nothing.
    c.drag(c.handle(2) + QPoint(12, 0), QPoint(100, 10));
    EXPECT_EQ(c.writes, 0);
    c.levels = {1, 0.9, 0.1, 0.9, 0};
    // The point lies away from the handles, so the double click does not need to hit one.
    QTest::mouseDClick(&c.editor, Qt::LeftButton, {}, QPoint(30, 120));
    EXPECT_EQ(c.levels, CurveEditor::kIdentity);
}

TEST(CurveEditorTest, InvertedAndCrossingCurvesAreDrawnThroughTheirPointsInOrder)
{
    for (const std::vector<double>& levels :
         {std::vector<double>{1, 0.75, 0.5, 0.25, 0}, std::vector<double>{0, 0.9, 0.1, 0.9, 1}}) {
        Curved c;
        c.levels = levels;
        const QImage drawn = c.drawn();
        const QColor accent = Theme::accent();
        // The middle of each segment lies on the drawn line: a pixel
        // there or beside it is the accent.
        for (int i = 0; i < 4; ++i) {
            const QPoint middle = ((c.editor.handleCenter(i) + c.editor.handleCenter(i + 1)) / 2).toPoint();
            // Starts at the largest possible difference over three channels and keeps the smallest
            // among the nine pixels around the middle. The neighbours and the limit of 30 allow
            // for rounding and antialiasing.
            int nearest = 255 * 3;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QColor seen = drawn.pixelColor(middle + QPoint(dx, dy));
                    nearest = std::min(nearest, std::abs(seen.red() - accent.red())
                                                    + std::abs(seen.green() - accent.green())
                                                    + std::abs(seen.blue() - accent.blue()));
                }
            EXPECT_LE(nearest, 30) << "segment " << i;
        }
    }
}

} // namespace
} // namespace tarnwick
