// Loading a binary FBX of 500,000 triangles (a 500 × 500 grid of quads,
// its positions and polygon indices zlib-packed arrays) with loadScene,
// beside assimp's own FBX importer reading the same file (triangulating
// and making smooth normals, as loadScene does), in the same run. The goal
// is at most 1.5×.
#include "TimesReporter.h"

#include "media/scene/SceneLoader.h"
#include "platform/files/NativePath.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace {

using namespace tarnwick;

constexpr int kSide = 500;  // quads a side: 2 × 500² triangles

// The type passed sets the width of the field written, so callers cast to the exact size the
// format wants: a uint32_t of 7500 gives the bytes 4C 1D 00 00 on any host.
template <typename T>
QByteArray little(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian<T>(value, bytes.data());
    return bytes;
}

// The length goes in front and counts bytes, so a value may hold NULs and needs no terminator.
QByteArray text(const QByteArray& value)
{
    return 'S' + little(std::uint32_t(value.size())) + value;
}

QByteArray id(std::int64_t value)
{
    return 'L' + little(value);
}

// After the type letter come three 32-bit fields: the element count, 1 for zlib data, and the
// packed size in bytes.
template <typename T>
QByteArray packedArray(char type, const std::vector<T>& values)
{
    QByteArray data(qsizetype(values.size() * sizeof(T)), '\0');
    for (size_t at = 0; at < values.size(); ++at)
        qToLittleEndian<T>(values[at], data.data() + at * sizeof(T));
    // The worst-case size, so the packed data is sure to fit. compress2 then overwrites it with
    // the length really used, which both the resize and the size field rely on.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), 6);
    packed.resize(qsizetype(size));
    return type + little(std::uint32_t(values.size())) + little(std::uint32_t(1)) + little(std::uint32_t(size))
        + packed;
}

// Each entry of props is already encoded, type letter included; encode only counts and joins them.
struct Record {
    QByteArray name;
    std::vector<QByteArray> props;
    std::vector<Record> children;
};

// Version 7500 records: 64-bit fields, children closed by a null record.
QByteArray encode(const Record& record, std::uint64_t at)
{
    QByteArray properties;
    for (const QByteArray& prop : record.props)
        properties += prop;
    // The fixed part is three 64-bit fields and one byte for the name's length, 25 bytes in all,
    // so a name can have at most 255 characters.
    const std::uint64_t head = 25 + record.name.size();
    QByteArray children;
    // Offsets count from the start of the file, so each child is told where it will land: after
    // this record's head, its properties and the siblings encoded so far.
    for (const Record& child : record.children)
        children += encode(child, at + head + properties.size() + children.size());
    if (!record.children.empty())
        children += QByteArray(25, '\0');
    // The end is known only once the children are encoded. A leaf "Version" with one 5-byte
    // property, starting at 1000, ends at 1000 + 32 + 5 = 1037.
    const std::uint64_t end = at + head + properties.size() + children.size();
    return little(end) + little(std::uint64_t(record.props.size())) + little(std::uint64_t(properties.size()))
        + char(record.name.size()) + record.name + properties + children;
}

QByteArray gridFBX()
{
    const int perRow = kSide + 1;
    std::vector<double> positions;
    positions.reserve(size_t(perRow) * perRow * 3);
    for (int y = 0; y < perRow; ++y) {
        // Small steps in height keep the grid from being flat: x = 3, y = 4 gives 12 % 7 = 5, a
        // height of 0.05.
        for (int x = 0; x < perRow; ++x)
            positions.insert(positions.end(), {double(x), double((x * y) % 7) * 0.01, double(y)});
    }
    std::vector<std::int32_t> polygons;
    polygons.reserve(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int a = y * perRow + x;
            // The last index of a polygon is stored complemented to mark its end. The first quad
            // is 0, 501, 502, -2, where -2 stands for vertex 1.
            polygons.insert(polygons.end(), {a, a + perRow, a + perRow + 1, ~(a + 1)});
        }
    }
    // The names hold a NUL, so their lengths are given outright: 4 + 2 + 8 = 14 here.
    const Record geometry{"Geometry",
                          {id(100), text(QByteArray("Grid\0\1Geometry", 14)), text("Mesh")},
                          {{"Vertices", {packedArray('d', positions)}, {}},
                           {"PolygonVertexIndex", {packedArray('i', polygons)}, {}}}};
    // assimp's importer wants every object to open a block of its own.
    const Record model{"Model",
                       {id(200), text(QByteArray("Grid\0\1Model", 11)), text("Mesh")},
                       {{"Version", {'I' + little(std::int32_t(232))}, {}}}};
    const Record objects{"Objects", {}, {geometry, model}};
    // Child first, then parent: the geometry hangs on the model, and the model on the root, whose
    // id is 0.
    const Record connections{"Connections",
                             {},
                             {{"C", {text("OO"), id(100), id(200)}, {}}, {"C", {text("OO"), id(200), id(0)}, {}}}};
    QByteArray bytes = QByteArray("Kaydara FBX Binary  \0\x1a\0", 23) + little(std::uint32_t(7500));
    // The header takes 23 + 4 bytes, so the first record starts at 27; each later one starts at
    // the size reached so far.
    for (const Record& record : {Record{"FBXHeaderExtension", {}, {{"FBXVersion", {'I' + little(std::int32_t(7500))}, {}}}},
                                 objects, connections})
        bytes += encode(record, std::uint64_t(bytes.size()));
    return bytes + QByteArray(25, '\0');
}

QTemporaryDir& folder()
{
    static QTemporaryDir made;
    return made;
}

const QString& modelPath()
{
    // The file is written once, on the first call.
    static const QString path = [] {
        const QString at = folder().filePath(QStringLiteral("grid.fbx"));
        QFile file(at);
        if (file.open(QIODevice::WriteOnly))
            file.write(gridFBX());
        return at;
    }();
    return path;
}

void BM_FBXLoadScene(benchmark::State& state)
{
    for (auto _ : state) {
        const SceneGraph scene = loadScene(fileURL(modelPath()));
        if (sceneCounts(scene).triangles != 2 * kSide * kSide)
            state.SkipWithError("the grid did not load whole");
        benchmark::DoNotOptimize(scene.root.children.data());
    }
}
// The repetitions and real time become part of the benchmark's name, which main looks up, so a
// change here must be made there too.
BENCHMARK(BM_FBXLoadScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_AssimpFBXImporter(benchmark::State& state)
{
    const QByteArray path = nativePath(modelPath());
    for (auto _ : state) {
        // The importer owns the scene, so freeing it counts in the time, as it does for
        // loadScene's result.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path.constData(), aiProcess_Triangulate | aiProcess_GenSmoothNormals);
        unsigned triangles = 0;
        // A failed read gives a null scene, which leaves the count at 0 and so reaches the error
        // below.
        for (unsigned at = 0; scene && at < scene->mNumMeshes; ++at)
            triangles += scene->mMeshes[at]->mNumFaces;
        if (triangles != 2 * kSide * kSide)
            state.SkipWithError(scene ? "assimp read a different grid" : importer.GetErrorString());
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_AssimpFBXImporter)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    modelPath();  // written before either side is timed
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.runTime("BM_FBXLoadScene/repeats:5/real_time");
    const double theirs = reporter.runTime("BM_AssimpFBXImporter/repeats:5/real_time");
    if (ours > 0 && theirs > 0)
        std::printf("loadScene / assimp's FBX importer: %.2f×\n", ours / theirs);
    return 0;
}
