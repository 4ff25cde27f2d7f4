/*
 * Checks how a frameless window shares its width between header and lights, where its resize band
 * lies, and when a reader reports its place across the window. Each rule is checked as a static
 * function over a table of cases, and the header and the reader are then checked again as live
 * widgets.
 */
#include "core/theme/ThemeFixture.h"
#include "support/EventLoop.h"
#include "ui/chrome/WindowChrome.h"
#include "ui/chrome/WindowDragArea.h"
#include "ui/chrome/WindowEdgeBand.h"
#include "ui/chrome/WindowLights.h"
#include "ui/chrome/WindowXReader.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>

#include <optional>

namespace tarnwick {
namespace {

void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

TEST(WindowFrameTest, TheHeaderTakesTheWidthRightOfTheLightsButNeverLessThan200)
{
    // The lights take 88: a window of 1280 leaves 1192 and one of 289 leaves 201, while 250 would
    // leave 162 and is held at 200.
    const struct {
        int window, header;
    } cases[] = {{1280, 1192}, {250, 200}, {288, 200}, {289, 201}, {0, 200}};
    for (const auto& each : cases)
        EXPECT_EQ(WindowChrome::headerWidth(each.window), each.header) << each.window;

    // A real frame in a window narrower than the lights and the least header.
    QMainWindow window;
    auto* chrome = new WindowChrome(*new QWidget, &window);
    window.setCentralWidget(chrome);
    window.setMinimumSize(0, 0);
    window.resize(250, 300);
    window.show();
    settle();
    // The geometry below tests the overflow only if the window really stays narrower than 200 +
    // 88.
    ASSERT_EQ(window.width(), 250);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The buttons at the right, past the least header.
    EXPECT_EQ(chrome->header()->geometry(), QRect(0, 0, 200, 66));
    // Half of the lights' 88 lies past the header. QRectF gives the exact middle, where QRect
    // would round to whole pixels.
    EXPECT_EQ(QRectF(chrome->lights()->geometry()).center().x(), 200 + 44);
    EXPECT_EQ(chrome->titleRow()->height(), 66);
}

TEST(WindowFrameTest, TheEdgeBandIsSixPixelsAlongEachEdge)
{
    const QSize size(400, 300);
    // The band holds x below 6 and x from 400 - 6 = 394 on, so 6 and 393.9 are both outside it. In
    // a corner two edges hold at once.
    const struct {
        QPointF at;
        Qt::Edges edges;
    } cases[] = {
        {{5.9, 150}, Qt::LeftEdge},
        {{6, 150}, {}},
        {{393.9, 150}, {}},
        {{394, 150}, Qt::RightEdge},
        {{200, 0}, Qt::TopEdge},
        {{200, 294}, Qt::BottomEdge},
        {{0, 0}, Qt::LeftEdge | Qt::TopEdge},
        {{399, 299}, Qt::RightEdge | Qt::BottomEdge},
        {{200, 150}, {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(WindowEdgeBand::edgesAt(each.at, size), each.edges) << each.at.x() << "," << each.at.y();
}

TEST(WindowFrameTest, AnXReaderReportsWholePointMovesRoundedHalfAwayFromZero)
{
    // The rounded place is compared with the last report: 12.5 gives 13 and -1.5 gives -2, but
    // -0.5 rounds to -1, which was already reported, so nothing follows.
    const struct {
        double last, x;
        std::optional<double> report;
    } cases[] = {
        {10, 10.6, 11},      {11, 11.4, std::nullopt}, {-1, 0, 0},     {-1, -1.4, std::nullopt},
        {-1, -1.5, -2},      {-1, 120.5, 121},         {11, 12.49, 12}, {11, 12.5, 13},
        {-1, -0.5, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(WindowXReader::nextReport(each.last, each.x), each.report) << each.last << " → " << each.x;
}

TEST(WindowFrameTest, AnXReaderReportsFromTheEventLoopAndNotOnceGone)
{
    QWidget window;
    window.resize(400, 100);
    auto* holder = new QWidget(&window);
    holder->move(30, 0);
    QList<double> reports;
    auto* reader = new WindowXReader([&](double x) { reports.append(x); }, holder);
    reader->move(10, 5);
    window.show();
    EXPECT_TRUE(reports.isEmpty()) << "never from within the move or layout";
    settle();
    // 30 for the holder and 10 within it: the place is counted from the window, not from the
    // parent.
    EXPECT_EQ(reports, QList<double>({40}));

    reader->move(60, 5);
    settle();
    reader->move(60, 20);
    settle();
    EXPECT_EQ(reports, QList<double>({40, 90})) << "only a move across the window is news";

    reader->move(100, 5);
    // The move has left a report of 130 waiting for the event loop; deleting the reader must drop
    // it.
    delete reader;
    settle();
    EXPECT_EQ(reports, QList<double>({40, 90}));
}

} // namespace
} // namespace tarnwick
