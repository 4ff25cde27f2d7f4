// A frosted strip 1280 × 120 over a list-like window, filtered again at
// radius 19 and saturation 1.4 (capture, blur, saturation), beside the
// cheap softening of the same region: scaling it down by four and back up
// with smooth filtering. The goal keeps scrolling under a pane's header
// smooth: at most three times the cheap softening.
//   build/bench/frosted_strip_bench
#include "ui/kit/BackdropBlur.h"
#include "ui/kit/FrostedGlass.h"

#include "TimesReporter.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;

namespace {

constexpr int kWidth = 1280;
constexpr int kStrip = 120;

// Rows of names, sizes and dates with a zebra band, as a file list draws.
class Rows : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF4F4F6));
        for (int row = 0; row * 24 < height(); ++row) {
            const QRect line(0, row * 24, width(), 24);
            if (row % 2)
                painter.fillRect(line, QColor(0xE8E8EE));
            painter.fillRect(QRect(8, line.y() + 4, 16, 16), QColor::fromHsv(row * 37 % 360, 160, 220));
            painter.setPen(QColor(0x202024));
            painter.drawText(line.adjusted(32, 0, 0, 0), Qt::AlignVCenter,
                             QStringLiteral("IMG_%1.jpg      %2 MB      19.12.2026 06:30").arg(row, 6, 10, QLatin1Char('0')).arg(row % 97));
        }
    }
};

struct Fixture {
    QWidget window;
    Rows* rows = new Rows(&window);
    BackdropBlur* strip = new BackdropBlur(FrostedGlass::kRadius, 1.4, &window);

    Fixture()
    {
        window.resize(kWidth, 600);
        rows->setGeometry(window.rect());
        strip->setGeometry(0, 0, kWidth, kStrip);
        window.show();
        QApplication::processEvents();
    }
};

std::unique_ptr<Fixture> fixture;

void frostedRecompute(benchmark::State& state)
{
    for (auto _ : state) {
        fixture->strip->refilter();
        benchmark::DoNotOptimize(fixture->strip->picture().constBits());
    }
}

void scaledDownAndBack(benchmark::State& state)
{
    const QImage region = fixture->rows->grab(QRect(0, 0, kWidth, kStrip)).toImage();
    for (auto _ : state) {
        const QImage small = region.scaled(kWidth / 4, kStrip / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage back = small.scaled(kWidth, kStrip, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(back.constBits());
    }
}

BENCHMARK(frostedRecompute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(scaledDownAndBack)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public TimesReporter {
public:
    void printRatio() const
    {
        const double frosted = time("frostedRecompute");
        const double scaled = time("scaledDownAndBack");
        if (frosted > 0 && scaled > 0)
            std::printf("frosted strip recompute beside scaling down by 4 and back: %.2fx (goal 3x at most)\n",
                        frosted / scaled);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture = std::make_unique<Fixture>();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    fixture.reset();
    return 0;
}
