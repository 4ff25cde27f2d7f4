// The convert tool's output controls following one pick over 5,000 JPEG
// pictures (the format menu's label, the tiles and the pictures' note,
// which looks at every file for transparency) beside the model following
// the same pick and one read of its choices, the least any view of them
// does (they too look at every file), in the same run. The goal is at most
// 4× the model alone: the view reads the files twice (choices and note).
// The pictures lie in one folder under $TARNWICK_BENCH_DIR (the system's
// temporary folder when unset), made before any timing.
#include "TimesReporter.h"

#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertOutputControls.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 5'000;

class Pictures {
public:
    static Pictures& shared()
    {
        static Pictures pictures;
        return pictures;
    }
    ConvertSheetModel& model() { return *model_; }

private:
    Pictures()
        : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-convert-options-XXXXXX"_s)
        , defaults_(dir_.path() + u"/defaults.json"_s)
    {
        for (int index = 0; index < kFiles; ++index) {
            const QString path = dir_.path() + u"/picture %1.jpg"_s.arg(index);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            files_.append(fileURL(path));
        }
        host_.activeSelection = [this] { return files_; };
        model_ = std::make_unique<ConvertSheetModel>(host_, ConversionJob::Engines::standard(), QStringList{},
                                                     &defaults_);
        model_->prepare();
        QEventLoop loop;
        QObject::connect(model_.get(), &ConvertSheetModel::changed, &loop, [&] {
            if (model_->prepared() && !model_->sorting() && !model_->checkingDestination())
                loop.quit();
        });
        loop.exec();
    }

    QTemporaryDir dir_;
    Defaults defaults_;
    QList<QUrl> files_;
    ConvertHost host_;
    std::unique_ptr<ConvertSheetModel> model_;
};

// Between JPEG and BMP, both of which flatten transparency, so the note
// looks at the files every time.
ImageFormat next(ImageFormat format)
{
    return format == ImageFormat::jpeg ? ImageFormat::bmp : ImageFormat::jpeg;
}

void modelFollowsAPick(benchmark::State& state)
{
    ConvertSheetModel& model = Pictures::shared().model();
    for (auto _ : state) {
        model.pickImageFormat(next(model.imageFormat()));
        benchmark::DoNotOptimize(model.choices());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void controlsFollowAPick(benchmark::State& state)
{
    ConvertSheetModel& model = Pictures::shared().model();
    ConvertOutputControls controls(model, false, false);
    controls.resize(560, 400);
    for (auto _ : state)
        model.pickImageFormat(next(model.imageFormat()));
    if (model.items().size() != kFiles)
        state.SkipWithError("the pictures did not reach their group");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(modelFollowsAPick)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(controlsFollowAPick)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Pictures::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("modelFollowsAPick/repeats:5");
    const double measured = reporter.time("controlsFollowAPick/repeats:5");
    if (baseline > 0)
        std::printf("convert output controls following a pick over 5,000 pictures beside the model alone: "
                    "%.2f ms / %.2f ms = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
