#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/panes/PaneFrame.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using PaneFrameTest = test::CurrentThemeTest;

// A part of the frame repainted alone (a row of the list under it) looks
// as that part of the whole frame: the fades, the cut corners, the edge of
// the active pane and the bare middle, glass or not, dark or light.
TEST_F(PaneFrameTest, APartRepaintedAloneIsThatPartOfTheWhole)
{
    const QRect parts[] = {
        {60, 60, 200, 20},   // a row in the middle
        {0, 60, 200, 20},    // a row reaching the left fade
        {100, 60, 220, 20},  // and the right one
        {60, 170, 200, 30},  // the bottom fade
        {60, 0, 200, 5},     // along the top edge
        {0, 0, 16, 16},      // a corner
        {304, 184, 16, 16},  // the opposite corner
        {4, 4, 10, 10},      // inside the straight edges, where the corner is cut
        {5, 90, 310, 20},    // inside the edge's line, across the side fades
        {60, 186, 200, 10},  // above the edge's line, in the bottom fade
    };
    for (const bool glass : {false, true}) {
        for (const bool dark : {false, true}) {
            for (const bool active : {false, true}) {
                ThemeSpec theme = plainTheme();
                theme.glass = glass;
                use(theme);
                Theme::setDark(dark);
                PaneFrame frame;
                frame.resize(320, 200);
                frame.setActive(active);
                QImage whole(frame.size(), QImage::Format_ARGB32_Premultiplied);
                whole.fill(Qt::transparent);
                frame.render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
                for (const QRect& part : parts) {
                    SCOPED_TRACE(testing::Message() << "glass " << glass << " dark " << dark << " active " << active
                                                    << " part at " << part.x() << "," << part.y());
                    QImage alone(frame.size(), QImage::Format_ARGB32_Premultiplied);
                    alone.fill(Qt::transparent);
                    frame.render(&alone, part.topLeft(), QRegion(part), QWidget::DrawChildren);
                    EXPECT_EQ(alone.copy(part), whole.copy(part));
                }
                // A frame made at another size and one resized to it agree.
                const auto drawn = [](PaneFrame& of) {
                    QImage image(of.size(), QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    of.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                    return image;
                };
                frame.resize(240, 150);
                PaneFrame fresh;
                fresh.resize(240, 150);
                fresh.setActive(active);
                EXPECT_EQ(drawn(frame), drawn(fresh)) << glass << dark << active;
            }
        }
    }
}

// The side fades are filled in bands: drawn at any scale, every row of a
// side between the corners is the same, with no seam where bands meet.
TEST_F(PaneFrameTest, TheSideFadesAreTheSameAllTheWayDown)
{
    use(plainTheme());
    PaneFrame frame;
    frame.resize(320, 700);
    for (const double scale : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(testing::Message() << "at " << scale << " pixels a point");
        QImage drawn((QSizeF(frame.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(scale);
        drawn.fill(Qt::transparent);
        frame.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        const int side = int(std::ceil(PaneFrame::kFadeWidth * scale));
        const int margin = int(std::ceil((PaneFrame::cornerRadius() + PaneFrame::kFadeWidth + 2) * scale));
        for (const int left : {0, drawn.width() - side}) {
            const QImage first = drawn.copy(left, margin, side, 1);
            for (int y = margin + 1; y < drawn.height() - margin; ++y)
                ASSERT_EQ(drawn.copy(left, y, side, 1), first) << "row " << y << " of the side at " << left;
        }
    }
}

} // namespace
} // namespace tarnwick
