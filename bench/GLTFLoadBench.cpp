// Loading a GLB of 500,000 triangles (a 500 × 500 grid of quads with
// normals and texture coordinates) with GLTF::loadScene, beside reading the
// same file's bytes with QFile::readAll, in the same run. The goal is at
// most 8×.
#include "TimesReporter.h"

#include "media/formats/GLTFScene.h"
#include "platform/files/NativePath.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace tarnwick;

// Builds a GLB model in memory, writes it once to a temporary folder, then times loading it as a
// scene against reading its raw bytes. gridGLB lays out the vertex and index arrays, describes
// them in JSON and wraps both in chunks; modelPath writes the result on first use and hands both
// benchmarks the same path. main forces that write before timing and prints the ratio of the two
// times at the end.
constexpr int kSide = 500;  // quads a side: 2 × 500² triangles

// Pads data to a multiple of four and puts its length and type in front, both little-endian. The
// stored length includes the padding: 5 bytes of data become 8, the length field says 8, and the
// whole chunk takes 16.
QByteArray chunk(quint32 type, QByteArray data, char pad)
{
    while (data.size() % 4)
        data.append(pad);
    QByteArray header(8, '\0');
    qToLittleEndian<quint32>(quint32(data.size()), header.data());
    qToLittleEndian<quint32>(type, header.data() + 4);
    return header + data;
}

// Copies the raw memory of the values, so T must be trivially copyable and the numbers keep the
// host's byte order.
template <typename T>
void append(QByteArray& bin, const std::vector<T>& values)
{
    const auto at = bin.size();
    bin.resize(at + qsizetype(values.size() * sizeof(T)));
    std::memcpy(bin.data() + at, values.data(), values.size() * sizeof(T));
}

QByteArray gridGLB()
{
    // 500 quads need 501 vertices a side, 251,001 in all; neighbouring quads share them through
    // the indices.
    const int perRow = kSide + 1;
    std::vector<float> positions, normals, uvs;
    for (int y = 0; y < perRow; ++y) {
        for (int x = 0; x < perRow; ++x) {
            positions.insert(positions.end(), {float(x), float((x * y) % 7) * 0.01f, float(y)});
            normals.insert(normals.end(), {0, 1, 0});
            uvs.insert(uvs.end(), {float(x) / kSide, float(y) / kSide});
        }
    }
    std::vector<std::uint32_t> indices;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // With 501 vertices a row, the quad at x = 2, y = 1 has a = 503, b = 504, c = 1004 and
            // d = 1005; its two triangles share the edge from b to c.
            const auto a = std::uint32_t(y * perRow + x);
            const auto b = a + 1, c = a + std::uint32_t(perRow), d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    QByteArray bin;
    QJsonArray views, accessors;
    const auto add = [&](auto values, int count, const char* type, int componentType) {
        // The offset must be read before append() grows bin. Normals, for example, start at
        // 3,012,012, after 251,001 positions of 12 bytes each.
        views.append(QJsonObject{{"buffer", 0}, {"byteOffset", int(bin.size())},
                                 {"byteLength", int(values.size() * sizeof(values[0]))}});
        append(bin, values);
        accessors.append(QJsonObject{{"bufferView", int(views.size()) - 1}, {"componentType", componentType},
                                     {"count", count}, {"type", type}});
    };
    const int vertices = perRow * perRow;
    // The order of these calls fixes the accessor numbers 0 to 3 that the mesh below refers to.
    // Every element is four bytes wide, so each view starts on a four-byte boundary.
    add(positions, vertices, "VEC3", 5126);
    add(normals, vertices, "VEC3", 5126);
    add(uvs, vertices, "VEC2", 5126);
    add(indices, int(indices.size()), "SCALAR", 5125);
    const QJsonObject json{
        {"asset", QJsonObject{{"version", "2.0"}}},
        {"buffers", QJsonArray{QJsonObject{{"byteLength", int(bin.size())}}}},
        {"bufferViews", views},
        {"accessors", accessors},
        {"meshes", QJsonArray{QJsonObject{{"primitives", QJsonArray{QJsonObject{
                                              {"attributes", QJsonObject{{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
                                              {"indices", 3}}}}}}},
        {"nodes", QJsonArray{QJsonObject{{"mesh", 0}}}},
    };
    // The JSON chunk comes first and is padded with spaces, which keep it valid JSON; the binary
    // chunk is padded with zeros.
    const QByteArray body = chunk(0x4E4F534A, QJsonDocument(json).toJson(QJsonDocument::Compact), ' ')
        + chunk(0x004E4942, bin, '\0');
    QByteArray header(12, '\0');
    qToLittleEndian<quint32>(0x46546C67, header.data());
    qToLittleEndian<quint32>(2, header.data() + 4);
    // The total length counts this 12-byte header as well as both chunks.
    qToLittleEndian<quint32>(quint32(12 + body.size()), header.data() + 8);
    return header + body;
}

// The folder lives until the program exits, when its destructor removes it with the model inside.
QTemporaryDir& folder()
{
    static QTemporaryDir made;
    return made;
}

const QString& modelPath()
{
    // The initialiser runs once, so later calls return the path without building the grid again.
    static const QString path = [] {
        const QString at = folder().filePath(QStringLiteral("grid.glb"));
        QFile file(at);
        if (file.open(QIODevice::WriteOnly))
            file.write(gridGLB());
        return at;
    }();
    return path;
}

void BM_GLTFLoadScene(benchmark::State& state)
{
    for (auto _ : state) {
        const SceneGraph scene = GLTF::loadScene(fileURL(modelPath()));
        // A full load has 2 × 500 × 500 = 500,000 triangles; any other count marks the run as
        // failed, so a partial load does not pass for a fast one.
        if (sceneCounts(scene).triangles != 2 * kSide * kSide)
            state.SkipWithError("the grid did not load whole");
        benchmark::DoNotOptimize(scene.root.children.data());
    }
}
BENCHMARK(BM_GLTFLoadScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_QFileReadAll(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(modelPath());
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("the file cannot be opened");
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.constData());
    }
}
BENCHMARK(BM_QFileReadAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    modelPath();  // written before either side is timed
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // These names carry the suffixes that Repetitions(5) and UseRealTime() add at registration, so
    // a change there must be repeated here.
    const double ours = reporter.runTime("BM_GLTFLoadScene/repeats:5/real_time");
    const double plain = reporter.runTime("BM_QFileReadAll/repeats:5/real_time");
    if (ours > 0 && plain > 0)
        std::printf("GLTF::loadScene / QFile::readAll: %.2f×\n", ours / plain);
    return 0;
}
