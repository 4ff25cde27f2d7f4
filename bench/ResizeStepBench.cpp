// A plan run's resize step over 200 JPEGs of 4000 × 3000 to 800 px wide,
// beside QImage's own load, `scaled` and save of the same files at the same
// quality in the same run. The goal is at most 1.2× the plain QImage work.
// The pictures are hard links to one photograph-like JPEG, so they take the
// disk of one and are read from the page cache, as the baseline reads them.
// They lie under $TARNWICK_BENCH_DIR (the system's temporary folder when
// unset); the copies of each run are removed outside the timing. The two
// run interleaved, repetition by repetition.
#include "TimesReporter.h"

#include "agent/run/AgentRun.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPictures = 200;
constexpr int kWidth = 800;

class Pictures {
public:
    static const Pictures& shared()
    {
        static const Pictures pictures;
        return pictures;
    }
    const QStringList& paths() const { return paths_; }
    QString folder() const { return dir_.path() + u"/Shoot"_s; }
    QString out() const { return dir_.path() + u"/Out"_s; }

    // Removes what a run wrote, keeping the pictures.
    void clearCopies() const
    {
        QDir shoot(folder());
        for (const QString& name : shoot.entryList(QDir::Files)) {
            if (name.contains(u' '))
                shoot.remove(name);
        }
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
    }

private:
    Pictures() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-resize-XXXXXX"_s)
    {
        QDir().mkpath(folder());
        // Smooth light with grain, so the encoder works as on a photograph.
        QImage photo(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient light(0, 0, 4000, 3000);
        light.setColorAt(0, QColor(40, 90, 160));
        light.setColorAt(1, QColor(230, 180, 90));
        painter.fillRect(photo.rect(), light);
        painter.end();
        QRandomGenerator random(5);
        for (int row = 0; row < photo.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(row));
            for (int column = 0; column < photo.width(); ++column) {
                const int grain = random.bounded(24) - 12;
                const QRgb pixel = line[column];
                line[column] = qRgb(std::clamp(qRed(pixel) + grain, 0, 255), std::clamp(qGreen(pixel) + grain, 0, 255),
                                    std::clamp(qBlue(pixel) + grain, 0, 255));
            }
        }
        const QString first = folder() + u"/IMG_0000.jpg"_s;
        if (!photo.save(first, "jpeg", 90))
            std::abort();
        paths_.append(first);
        for (int index = 1; index < kPictures; ++index) {
            const QString path = folder() + u"/IMG_%1.jpg"_s.arg(index, 4, 10, QChar(u'0'));
            if (::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData()) != 0)
                std::abort();
            paths_.append(path);
        }
        clearCopies();
    }

    QTemporaryDir dir_;
    QStringList paths_;
};

void qimageLoadScaledSave(benchmark::State& state)
{
    const Pictures& pictures = Pictures::shared();
    for (auto _ : state) {
        for (const QString& path : pictures.paths()) {
            const QImage picture(path);
            const QImage scaled = picture.scaledToWidth(kWidth, Qt::SmoothTransformation);
            if (!scaled.save(pictures.out() + u'/' + QFileInfo(path).fileName(), "jpeg", 92))
                state.SkipWithError("QImage could not save");
        }
        state.PauseTiming();
        pictures.clearCopies();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

void resizeStep(benchmark::State& state)
{
    const Pictures& pictures = Pictures::shared();
    Agent::Step step(Agent::Tool::resize);
    step.source = Agent::Source::selection;
    step.options.resize = Agent::ResizeSpec{.width = kWidth};
    Agent::Preview preview(step);
    for (const QString& path : pictures.paths())
        preview.targets.append(fileURL(path));
    for (auto _ : state) {
        Agent::AgentRun run({preview}, nullptr, Agent::Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr);
        const Agent::Report report = QCoro::waitFor(run.run());
        if (report.result.size() != kPictures)
            state.SkipWithError("the resize step did not make every copy");
        state.PauseTiming();
        pictures.clearCopies();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

BENCHMARK(qimageLoadScaledSave)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(resizeStep)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    Pictures::shared(); // before any timing
    // The two take minutes each on a shared machine whose load drifts; run
    // in turn, repetition by repetition, both see the same drift. A flag
    // given on the command line still decides.
    std::vector<char*> arguments(argv, argv + argc);
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaving);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("qimageLoadScaledSave/iterations:1/repeats:3");
    const double measured = reporter.time("resizeStep/iterations:1/repeats:3");
    if (baseline > 0)
        std::printf("resize step beside QImage load, scaled and save of 200 JPEGs 4000 x 3000 to 800 px wide: "
                    "%.0f ms / %.0f ms = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
