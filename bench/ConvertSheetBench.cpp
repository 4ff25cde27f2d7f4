// The convert sheet's model preparing 10,000 mixed files (sorted into its
// groups, the documents' targets, the destination's check, the targets the
// files call for, the choices and the default pick) beside the
// compression tool's Compressor::group over the same files, in the same
// run. The goal is at most 2× the grouping alone. The files lie in one
// folder under $TARNWICK_BENCH_DIR (the system's temporary folder when
// unset), made before any timing.
#include "TimesReporter.h"

#include "media/compressor/CompressGroup.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 10'000;

class MixedFiles {
public:
    static const MixedFiles& shared()
    {
        static const MixedFiles files;
        return files;
    }
    const QList<QUrl>& files() const { return files_; }
    QString folder() const { return dir_.path(); }

private:
    MixedFiles() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-convert-sheet-XXXXXX"_s)
    {
        const QStringList extensions{u"jpg"_s,  u"png"_s, u"mp4"_s, u"mov"_s, u"wav"_s, u"mp3"_s, u"pdf"_s,
                                     u"docx"_s, u"ttf"_s, u"srt"_s, u"obj"_s, u"txt"_s, u"zip"_s};
        for (int index = 0; index < kFiles; ++index) {
            const QString path = dir_.path() + u"/file %1."_s.arg(index) + extensions[index % extensions.size()];
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            files_.append(fileURL(path));
        }
    }

    QTemporaryDir dir_;
    QList<QUrl> files_;
};

void compressorGroups(benchmark::State& state)
{
    const QList<QUrl>& files = MixedFiles::shared().files();
    for (auto _ : state) {
        for (const QUrl& file : files)
            benchmark::DoNotOptimize(Compressor::group(file));
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void sheetPrepares(benchmark::State& state)
{
    const QList<QUrl>& files = MixedFiles::shared().files();
    Defaults defaults(MixedFiles::shared().folder() + u"/defaults.json"_s);
    ConvertHost host;
    host.activeSelection = [&files] { return files; };
    for (auto _ : state) {
        ConvertSheetModel sheet(host, ConversionJob::Engines::standard(), {}, &defaults);
        sheet.prepare();
        QEventLoop loop;
        QObject::connect(&sheet, &ConvertSheetModel::changed, &loop, [&] {
            if (sheet.prepared() && !sheet.sorting() && !sheet.checkingDestination())
                loop.quit();
        });
        loop.exec();
        if (sheet.presentGroups().size() != 7 || sheet.choices().isEmpty())
            state.SkipWithError("the files did not reach their groups");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(compressorGroups)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sheetPrepares)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    MixedFiles::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("compressorGroups/repeats:5");
    const double measured = reporter.time("sheetPrepares/repeats:5");
    if (baseline > 0)
        std::printf("convert sheet preparing 10,000 mixed files beside Compressor::group: %.1f ms / %.1f ms = %.2fx "
                    "(median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
