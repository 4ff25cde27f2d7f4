// Loading a 4K RGBA half picture stored with ZIP compression: EXR::load,
// which decodes it natively into float planes, against the OpenEXR
// library's RgbaInputFile reading the same file, in the same run.
#include "TimesReporter.h"

#include "media/formats/ExrLoad.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <ImfArray.h>
#include <ImfRgbaFile.h>
#include <ImfThreading.h>

#include <cstdio>

namespace {

using namespace tarnwick;

// Both the writer and the library reader size their arrays from these two constants, and the
// native side checks its width against them.
constexpr int width = 3840;
constexpr int height = 2160;

// The first call writes the picture and later calls return the same path. The static folder has to
// outlive every reader, since its destruction at exit deletes the file.
const QByteArray& picturePath()
{
    static QTemporaryDir folder;
    static const QByteArray path = [] {
        const QByteArray made = QFile::encodeName(folder.filePath(QStringLiteral("frame.exr")));
        // Rows come first in Array2D, and its pixels lie in one block, so the address of the first
        // one can serve as the base of the whole frame.
        Imf::Array2D<Imf::Rgba> pixels(height, width);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[y][x] = Imf::Rgba(half(float(x % 256) / 64.0F), half(float(y % 200) / 50.0F),
                                         half(float((x + y) % 97) / 97.0F), half(1.0F));
        Imf::RgbaOutputFile file(made.constData(), width, height, Imf::WRITE_RGBA, 1, {0, 0}, 1,
                                 Imf::INCREASING_Y, Imf::ZIP_COMPRESSION);
        // Strides count pixels, not bytes: pixel (x, y) is found at base + x + y * width, so (2,
        // 1) is element 3842.
        file.setFrameBuffer(&pixels[0][0], 1, width);
        file.writePixels(height);
        return made;
    }();
    return path;
}

void BM_ExrLoadNative(benchmark::State& state)
{
    for (auto _ : state) {
        const EXRImage image = EXR::load(picturePath());
        // A picture decoded by any other route would make the comparison meaningless, so the
        // decoder's name is checked on each pass.
        if (image.width != width || image.decoder != QLatin1String("native"))
            state.SkipWithError("the picture was not decoded natively");
        benchmark::DoNotOptimize(image.planes.constFind(QStringLiteral("R"))->data());
    }
}
// Iterations and repetitions become part of the reported name, so changing them here means
// changing the string looked up in main.
BENCHMARK(BM_ExrLoadNative)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7);

void readWithLibrary(benchmark::State& state, int threads)
{
    for (auto _ : state) {
        // Opening the file and allocating the pixels stay inside the timed loop, because EXR::load
        // also starts from a path.
        Imf::RgbaInputFile file(picturePath().constData(), threads);
        Imf::Array2D<Imf::Rgba> pixels(height, width);
        file.setFrameBuffer(&pixels[0][0], 1, width);
        // Both bounds are inclusive, hence rows 0 to 2159.
        file.readPixels(0, height - 1);
        benchmark::DoNotOptimize(&pixels[0][0]);
    }
}

// The library as it reads by default, on the calling thread alone.
void BM_RgbaInputFile(benchmark::State& state)
{
    readWithLibrary(state, 0);
}
BENCHMARK(BM_RgbaInputFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7);

// The library with as many threads as the native decoder may use.
void BM_RgbaInputFileThreaded(benchmark::State& state)
{
    readWithLibrary(state, QThread::idealThreadCount());
}
BENCHMARK(BM_RgbaInputFileThreaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    picturePath();  // written before either side is timed
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.runTime("BM_ExrLoadNative/iterations:1/repeats:7/real_time");
    const double library = reporter.runTime("BM_RgbaInputFile/iterations:1/repeats:7/real_time");
    const double threaded = reporter.runTime("BM_RgbaInputFileThreaded/iterations:1/repeats:7/real_time");
    // Below 1 the native decoder is faster: 30 ms against 60 ms prints 0.50×. The check also keeps
    // a zero time out of the division.
    if (ours > 0 && library > 0)
        std::printf("EXR::load / RgbaInputFile (one thread): %.2f×\n", ours / library);
    if (ours > 0 && threaded > 0)
        std::printf("EXR::load / RgbaInputFile (%d threads): %.2f×\n", QThread::idealThreadCount(), ours / threaded);
    return 0;
}
