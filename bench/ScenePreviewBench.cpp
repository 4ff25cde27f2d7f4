// The 3-D preview's first picture of a 500,000-triangle glTF (a 500 × 500
// grid of quads in one binary file): loading it with loadScene, framing it
// and preparing it for pointing at, beside reading the same file's bytes,
// in the same run. The goal is a first picture within 2 s.
#include "TimesReporter.h"

#include "media/scene/SceneCamera.h"
#include "media/scene/SceneLoader.h"
#include "media/scene/ScenePicking.h"
#include "platform/files/NativePath.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

using namespace tarnwick;

// Builds a flat grid as a binary glTF in memory, writes it once to a temporary folder, and times
// two ways of consuming that file. gridGLB lays out positions, then indices, then describes both
// in JSON, so the sizes in the JSON come from the bytes already made. modelPath hides the writing
// behind its first call, and main makes that call before any benchmark runs. Both benchmarks then
// share the one path, and main divides their times by the names the benchmark library gives them.
constexpr int kSide = 500;  // quads a side: 2 × 500² triangles

template <typename T>
void append(QByteArray& bytes, T value)
{
    // The value goes through a raw buffer in little-endian order, as glTF requires, so the file is
    // the same whatever the byte order of the machine.
    char raw[sizeof(T)];
    qToLittleEndian<T>(value, raw);
    bytes.append(raw, sizeof(T));
}

QByteArray padded(QByteArray bytes, char pad)
{
    // Adds 0 to 3 bytes: a length of 10 grows to 12, and a length of 12 stays. The caller picks
    // the pad, since JSON may only be followed by spaces and binary data by zeros.
    while (bytes.size() % 4)
        bytes += pad;
    return bytes;
}

QByteArray gridGLB()
{
    constexpr int perRow = kSide + 1;
    QByteArray bin;
    // Rows are the outer loop, so the vertex at (x, y) has index y × 501 + x. The index loop below
    // relies on this order.
    for (int y = 0; y < perRow; ++y)
        for (int x = 0; x < perRow; ++x) {
            append<float>(bin, float(x));
            append<float>(bin, float(y));
            append<float>(bin, 0.0f);
        }
    // Serves as the length of the first buffer view and the offset of the second: 501 × 501
    // vertices of 12 bytes are 3,012,012 bytes.
    const int positionBytes = int(bin.size());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The quad's lowest corner. For x = 0, y = 0 the two triangles are 0, 1, 502 and 0,
            // 502, 501: they share the diagonal and turn the same way round.
            const std::uint32_t a = std::uint32_t(y * perRow + x);
            for (const std::uint32_t corner : {a, a + 1, a + perRow + 1, a, a + perRow + 1, a + perRow})
                append<std::uint32_t>(bin, corner);
        }
    const int indexBytes = int(bin.size()) - positionBytes;
    const QJsonObject json{
        {"asset", QJsonObject{{"version", "2.0"}}},
        {"buffers", QJsonArray{QJsonObject{{"byteLength", int(bin.size())}}}},
        {"bufferViews", QJsonArray{QJsonObject{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", positionBytes}},
                                   QJsonObject{{"buffer", 0}, {"byteOffset", positionBytes}, {"byteLength", indexBytes}}}},
        {"accessors",
         QJsonArray{QJsonObject{{"bufferView", 0}, {"componentType", 5126}, {"count", perRow * perRow}, {"type", "VEC3"},
                                {"min", QJsonArray{0, 0, 0}}, {"max", QJsonArray{kSide, kSide, 0}}},
                    QJsonObject{{"bufferView", 1}, {"componentType", 5125}, {"count", kSide * kSide * 6}, {"type", "SCALAR"}}}},
        {"meshes", QJsonArray{QJsonObject{{"primitives", QJsonArray{QJsonObject{{"attributes", QJsonObject{{"POSITION", 0}}},
                                                                               {"indices", 1}}}}}}},
        {"nodes", QJsonArray{QJsonObject{{"mesh", 0}}}},
        {"scenes", QJsonArray{QJsonObject{{"nodes", QJsonArray{0}}}}},
        {"scene", 0},
    };
    // The chunk lengths written below include this padding, because glTF wants each chunk to end
    // on a 4-byte boundary.
    const QByteArray text = padded(QJsonDocument(json).toJson(QJsonDocument::Compact), ' ');
    const QByteArray data = padded(bin, '\0');
    QByteArray glb("glTF", 4);
    append<std::uint32_t>(glb, 2);
    // The total covers the 12-byte file header and an 8-byte head before each of the two chunks,
    // so it must change with any chunk added.
    append<std::uint32_t>(glb, std::uint32_t(12 + 8 + text.size() + 8 + data.size()));
    append<std::uint32_t>(glb, std::uint32_t(text.size()));
    glb += QByteArray("JSON", 4) + text;
    append<std::uint32_t>(glb, std::uint32_t(data.size()));
    // The explicit length of 4 keeps the zero byte at the end of the chunk's type, which would be
    // lost if the literal were read as a C string.
    glb += QByteArray("BIN\0", 4) + data;
    return glb;
}

QTemporaryDir& folder()
{
    static QTemporaryDir made;
    return made;
}

const QString& modelPath()
{
    // A function-local static, so the grid is generated and written on the first call only. Later
    // calls, including those inside the timed loops, just return the path.
    static const QString path = [] {
        const QString at = folder().filePath(QStringLiteral("grid.glb"));
        QFile file(at);
        if (file.open(QIODevice::WriteOnly))
            file.write(gridGLB());
        return at;
    }();
    return path;
}

void BM_LoadAndFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const SceneGraph scene = loadScene(fileURL(modelPath()));
        // Guards against timing a partial load: 2 × 500 × 500 must give 500,000 triangles.
        if (sceneCounts(scene).triangles != 2 * kSide * kSide)
            state.SkipWithError("the grid did not load whole");
        const SceneCamera camera = SceneCameraControl::framed(*sceneBounds(scene));
        // The scene, the camera and the picking data all go out of scope inside the loop, so
        // freeing them is part of the measured time.
        const ScenePicking picking(scene);
        benchmark::DoNotOptimize(camera);
        benchmark::DoNotOptimize(picking.parts().data());
    }
}
BENCHMARK(BM_LoadAndFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_ReadBytes(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(modelPath());
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("the grid cannot be read");
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    modelPath();  // written before either side is timed
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The suffixes follow from Repetitions(5) and UseRealTime() in the registrations; changing
    // either means changing these names too.
    const double ours = reporter.runTime("BM_LoadAndFrame/repeats:5/real_time");
    const double bytes = reporter.runTime("BM_ReadBytes/repeats:5/real_time");
    // Both times must be positive, which also keeps the division from meeting a zero.
    if (ours > 0 && bytes > 0)
        std::printf("load and frame: %.0f ms; reading the bytes: %.1f ms; %.1f×\n", ours, bytes, ours / bytes);
    return 0;
}
