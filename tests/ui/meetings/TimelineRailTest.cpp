/*
 * Checks how the rail beside a column of rows and the node on it are drawn, largely by reading
 * pixels back. The rail tests stack rows on a white column, grab it as an image and compare where
 * ink appears with the node's geometry mapped into that column. The node tests build an EventNode
 * straight from a meeting, then ask it for its colours or render it alone on a transparent image,
 * where alpha tells filled from clear.
 */
#include "ui/meetings/EventColors.h"
#include "ui/meetings/EventNode.h"
#include "ui/meetings/NowDot.h"
#include "ui/meetings/TimelineRail.h"

#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// The suite bears the widget's name.
using Rail = tarnwick::TimelineRail;

class TimelineRail : public CurrentThemeTest {
protected:
    void SetUp() override
    {
        // The accent and text colours depend on the theme, so both it and the light mode are fixed
        // before each test.
        use(plainTheme());
        Theme::setDark(false);
    }

    // Only the colour and the declined flag vary. Whether a meeting has ended is not part of it
    // here: the node takes that as its second constructor argument.
    static Meeting meeting(const std::optional<QString>& hex, bool declined = false)
    {
        Meeting made;
        made.id = u"m"_s;
        made.title = u"Sync"_s;
        made.colorHex = hex;
        made.declined = declined;
        return made;
    }

    // A column of `count` rows as the card stacks them: no spacing between
    // rows, each row's rail taking its whole height, gap halves included.
    static std::unique_ptr<QWidget> column(int count)
    {
        auto made = std::make_unique<QWidget>();
        made->setAutoFillBackground(true);
        QPalette palette = made->palette();
        // White stands for "no ink": inked() takes a pixel of another colour as drawn.
        palette.setColor(QPalette::Window, Qt::white);
        made->setPalette(palette);
        auto* layout = new QVBoxLayout(made.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int at = 0; at < count; ++at) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            // A single row is first and last at once, so both flags are true for it. The layouts
            // hand the rails, labels and rows to their parent widgets, so the returned column owns
            // them all.
            line->addWidget(new Rail(at == 0, at == count - 1, 5, 22, new NowDot));
            auto* label = new QLabel(u"row"_s);
            // Labels of 30, 40 and 50 in three rows: a line that counted on equal rows would break
            // or overshoot.
            label->setFixedHeight(30 + 10 * at);
            line->addWidget(label);
            layout->addWidget(row);
        }
        // Exactly the hinted height, as the layout would spread spare height over the rows.
        made->resize(120, made->sizeHint().height());
        made->show();
        return made;
    }

    // Children are found in the order the rows were added, so index 0 is the top rail.
    static QList<Rail*> rails(QWidget& column) { return column.findChildren<Rail*>(); }

    // Whether the rail's line colours the column's pixel at y, under the
    // rails' centre.
    static bool inked(const QImage& image, int y) { return image.pixelColor(11, y) != QColor(Qt::white); }
};

TEST_F(TimelineRail, TheLineRunsUnbrokenFromTheFirstNodeToTheLastAndNoFurther)
{
    const std::unique_ptr<QWidget> three = column(3);
    // The tests use widget coordinates as pixel coordinates, which needs a device pixel ratio of
    // 1.
    const QImage image = three->grab().toImage();
    const QList<Rail*> shown = rails(*three);
    ASSERT_EQ(shown.size(), 3);
    const int firstNode = shown[0]->mapTo(three.get(), shown[0]->node()->geometry().center()).y();
    const int lastNode = shown[2]->mapTo(three.get(), shown[2]->node()->geometry().center()).y();
    // Ink is required from centre to centre, but its absence is checked only beyond the nodes'
    // outer edges, because the nodes themselves colour the pixels between.
    for (int y = firstNode; y <= lastNode; ++y)
        ASSERT_TRUE(inked(image, y)) << "broken at " << y;
    for (int y = 0; y < shown[0]->mapTo(three.get(), shown[0]->node()->geometry().topLeft()).y(); ++y)
        ASSERT_FALSE(inked(image, y)) << "no line above the first node, at " << y;
    // The bottom of a QRect is the last row inside it, hence the + 1.
    for (int y = shown[2]->mapTo(three.get(), shown[2]->node()->geometry().bottomLeft()).y() + 1; y < image.height();
         ++y)
        ASSERT_FALSE(inked(image, y)) << "no line below the last node, at " << y;

    EXPECT_TRUE(shown[0]->upperLine().isEmpty());
    EXPECT_FALSE(shown[0]->lowerLine().isEmpty());
    EXPECT_FALSE(shown[1]->upperLine().isEmpty());
    EXPECT_FALSE(shown[1]->lowerLine().isEmpty());
    EXPECT_TRUE(shown[2]->lowerLine().isEmpty());
    EXPECT_DOUBLE_EQ(shown[1]->upperLine().width(), Rail::kLineWidth);
}

TEST_F(TimelineRail, ASingleRowShowsItsNodeAlone)
{
    const std::unique_ptr<QWidget> one = column(1);
    const QImage image = one->grab().toImage();
    const Rail& rail = *rails(*one).first();
    const QRect node(rail.mapTo(one.get(), rail.node()->geometry().topLeft()), rail.node()->size());
    // The ink must match the node's rows exactly: a stub of line above or below fails, and so does
    // a gap within the node.
    for (int y = 0; y < image.height(); ++y)
        EXPECT_EQ(inked(image, y), y >= node.top() && y <= node.bottom()) << y;
}

// The node's pixels on a clear canvas.
QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without DrawWindowBackground the widget's background is left out, so pixels the node does
    // not paint keep alpha 0.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST_F(TimelineRail, NodesTakeTheCalendarColourAndASymbolThatContrastsWithIt)
{
    const QColor accent = Theme::accent();
    const QColor onAccent = rgbColor(Theme::onAccentRGB());
    // The first colour lacks its # and is still read. "#GGGGGG" is no colour and falls back to the
    // accent, just as a missing one does.
    const struct {
        std::optional<QString> hex;
        QColor disc;
        QColor symbol;
    } cases[] = {
        {u"FFFFFF"_s, Qt::white, Qt::black},
        {u"#000000"_s, Qt::black, Qt::white},
        {u"#FFD60A"_s, QColor(0xFF, 0xD6, 0x0A), Qt::black},
        {u"#0A3D91"_s, QColor(0x0A, 0x3D, 0x91), Qt::white},
        {u"#GGGGGG"_s, accent, onAccent},
        {std::nullopt, accent, onAccent},
    };
    for (const auto& each : cases) {
        EventNode node(meeting(each.hex), false);
        EXPECT_FALSE(node.isRing());
        // Comparing rgb() leaves out alpha and the way a QColor stores its parts.
        EXPECT_EQ(node.discColor().rgb(), each.disc.rgb()) << each.hex.value_or(u"none"_s).toStdString();
        EXPECT_EQ(node.symbolColor().rgb(), each.symbol.rgb()) << each.hex.value_or(u"none"_s).toStdString();
        EXPECT_EQ(EventColors::eventColor(node.meeting()).rgb(), each.disc.rgb());
    }
}

TEST_F(TimelineRail, ADeclinedMeetingIsARingAndAnEndedOneIsDrawnAtThreeQuarters)
{
    EventNode declined(meeting(u"#FF0000"_s, true), false);
    EXPECT_TRUE(declined.isRing());
    EXPECT_NEAR(declined.discColor().alphaF(), 0.7, 0.01);
    EXPECT_EQ(declined.symbolColor(), Theme::sidebarTextDim(0.9).resolve());
    EventNode current(meeting(u"#FF0000"_s), false);
    EventNode ended(meeting(u"#FF0000"_s), true);
    EXPECT_EQ(ended.opacity(), EventNode::kPastOpacity);

    // Left of the symbol, inside the disc: filled, or clear inside the ring.
    const QPoint inside(4, 11);
    EXPECT_EQ(qAlpha(rendered(current).pixel(inside)), 255);
    // Low in the disc, where the sheen has faded, the disc alone shows.
    EXPECT_EQ(qAlpha(rendered(current).pixel(11, 20)), 255);
    // 0.75 · 255 is 191.25, so an alpha from 189 to 194 passes.
    EXPECT_NEAR(qAlpha(rendered(ended).pixel(11, 20)), 0.75 * 255, 3);
    EXPECT_EQ(qAlpha(rendered(declined).pixel(inside)), 0) << "the ring is not filled";
    EXPECT_GT(qAlpha(rendered(declined).pixel(0, 11)), 0) << "the ring is stroked on its edge";
    EXPECT_EQ(current.sizeHint(), QSize(22, 22));
}

} // namespace
} // namespace tarnwick::test
