// A cache hit of SceneConverter::convert and of renderFrame (the key from
// the scene's path, size and date, the lookup, the entry's date refreshed;
// for a frame also its facts read) beside QFileInfo::exists on the cached
// file, in the same run. The goal is at most 20×.
#include "TimesReporter.h"

#include "media/scene/SceneCache.h"
#include "media/scene/SceneConverter.h"
#include "media/scene/SceneFrame.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace tarnwick;

// Fills a cache by hand with a model and a rendered frame for a made-up scene file, then times how
// fast the converter finds them. scene() does all the preparation on its first call and returns
// the source's URL, which the converter benchmarks look up again and again. The baseline asks only
// whether the cached model exists. main calls scene() before the benchmarks and afterwards divides
// each hit's time by that baseline.
QTemporaryDir& folder()
{
    // Made on first use and kept until the program exits, when QTemporaryDir removes the source
    // and everything written beside it.
    static QTemporaryDir made;
    return made;
}

void write(const QString& path, const QByteArray& content)
{
    // QFile does not create missing folders, so the parents are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

const QUrl& scene()
{
    // The order matters: the cache variable is set before a cache path is asked for, and the
    // source is written before its cache entries are named, because the key depends on its size
    // and date. Writing the source again later could turn the hits into misses.
    static const QUrl url = [] {
        ::setenv("XDG_CACHE_HOME", QFile::encodeName(folder().filePath(QStringLiteral("cache"))).constData(), 1);
        const QString path = folder().filePath(QStringLiteral("scenes/Street.blend"));
        write(path, QByteArray(4096, 'b'));
        const QUrl source = fileURL(path);
        write(localPath(SceneConverter::cacheURL(source, SceneConverter::Tool::blender)), "glTF");
        const QString frame = localPath(SceneConverter::frameURL(source));
        write(frame, "\xFF\xD8\xFF\xD9");
        // The frame's facts lie in the same folder as the picture, so their path is derived from
        // the frame's own.
        write(QFileInfo(frame).path() + QStringLiteral("/frame.txt"), "VL_CAMERA=Camera\nVL_FRAME=1\nVL_FOV=39.598");
        return source;
    }();
    return url;
}

// No tool folders: a miss would answer noApp, which the loop reports.
SceneConverter::Request noTools()
{
    return {.toolFolders = {}};
}

void BM_ConvertHit(benchmark::State& state)
{
    // Built once outside the loop, so only the call itself is measured.
    const SceneConverter::Request request = noTools();
    for (auto _ : state) {
        const SceneConverter::Outcome outcome = SceneConverter::convert(scene(), 120, request);
        // A miss must not pass for a fast hit, so any other kind of outcome marks the run as
        // failed.
        if (outcome.kind != SceneConverter::Outcome::Kind::model)
            state.SkipWithError("the cached model was not found");
        benchmark::DoNotOptimize(outcome.url);
    }
}
BENCHMARK(BM_ConvertHit)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_RenderFrameHit(benchmark::State& state)
{
    const SceneConverter::Request request = noTools();
    for (auto _ : state) {
        const SceneConverter::FrameOutcome outcome = SceneConverter::renderFrame(scene(), 120, request);
        if (outcome.kind != SceneConverter::FrameOutcome::Kind::frame)
            state.SkipWithError("the cached frame was not found");
        benchmark::DoNotOptimize(outcome.info.camera);
    }
}
BENCHMARK(BM_RenderFrameHit)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

void BM_QFileInfoExists(benchmark::State& state)
{
    // The path is worked out before the loop, so the baseline pays for the existence check alone
    // and not for computing the key.
    const QString model = localPath(SceneConverter::cacheURL(scene(), SceneConverter::Tool::blender));
    for (auto _ : state) {
        const bool there = QFileInfo::exists(model);
        if (!there)
            state.SkipWithError("the cached model is missing");
        benchmark::DoNotOptimize(there);
    }
}
BENCHMARK(BM_QFileInfoExists)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    scene();  // the cache is made before anything is timed
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // These names must match the registrations, including the number of repetitions and the
    // real-time suffix.
    const double plain = reporter.runTime("BM_QFileInfoExists/repeats:5/real_time");
    const double convert = reporter.runTime("BM_ConvertHit/repeats:5/real_time");
    const double frame = reporter.runTime("BM_RenderFrameHit/repeats:5/real_time");
    // Each ratio has its own guard, so one can be printed when the other has no result. With 2 µs
    // for the plain check and 30 µs for a hit it prints 15.00×.
    if (plain > 0 && convert > 0)
        std::printf("convert hit / QFileInfo::exists: %.2f×\n", convert / plain);
    if (plain > 0 && frame > 0)
        std::printf("renderFrame hit / QFileInfo::exists: %.2f×\n", frame / plain);
    return 0;
}
