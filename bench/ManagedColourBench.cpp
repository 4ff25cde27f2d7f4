// 10,000 CMYK values turned into sRGB hex texts one call at a time through
// ManagedColour::hex, beside one LittleCMS transform of the same values in
// a single call. What a call adds (the thread's transform, clamping,
// writing the hex) should keep it within twice the bare transform.
#include "BesideBaseline.h"

#include "platform/colour/ManagedColour.h"

#include <QFile>

#include <lcms2.h>

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

using namespace tarnwick;

namespace {

constexpr int kValues = 10'000;

const std::vector<std::array<double, 4>>& values()
{
    static const std::vector<std::array<double, 4>> all = [] {
        std::vector<std::array<double, 4>> list;
        for (int index = 0; index < kValues; ++index)
            list.push_back({double(index % 101), double(index * 7 % 101), double(index * 13 % 101),
                            double(index * 29 % 101)});
        return list;
    }();
    return all;
}

void managedHex(benchmark::State& state)
{
    for (auto _ : state) {
        qsizetype written = 0;
        for (const std::array<double, 4>& cmyk : values())
            written += ManagedColour::hex(cmyk).has_value();
        if (written != kValues)
            state.SkipWithError("no CMYK profile");
        benchmark::DoNotOptimize(written);
    }
}

void oneTransform(benchmark::State& state)
{
    QFile file(ManagedColour::cmykProfilePath().value_or(QString()));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no CMYK profile");
        return;
    }
    const QByteArray bytes = file.readAll();
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(cmyk, TYPE_CMYK_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    std::vector<double> rgb(size_t(kValues) * 3);
    for (auto _ : state) {
        cmsDoTransform(transform, values().data(), rgb.data(), kValues);
        benchmark::DoNotOptimize(rgb.data());
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(cmyk);
}

BENCHMARK(oneTransform)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(managedHex)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The transform is made outside the timing, as a census makes it once.
    const auto prepare = [] { ManagedColour::hex({0, 0, 0, 0}); };
    bench::runBesideBaseline(&argc, argv, prepare, "managedHex/iterations:20/repeats:5",
                             "oneTransform/iterations:20/repeats:5", 2.0);
    return 0;
}
