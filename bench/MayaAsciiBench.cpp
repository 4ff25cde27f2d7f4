// Reading a Maya ASCII scene of a 1,000,000-face mesh (a 1000 × 1000 grid
// of quads, about 80 MB of text) with MayaAscii::read and building it with
// MayaScene::build, beside splitting the same bytes into statements at each
// ';' alone, and beside assimp reading the same mesh from an OBJ file into
// triangles with smooth normals (what the scene builds), in the same run.
// The goals are at most 10× the split and at most 1× assimp.
#include "TimesReporter.h"

#include "media/formats/MayaAscii.h"
#include "media/scene/MayaSceneBuilder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstdio>

namespace {

using namespace tarnwick;

constexpr int kSide = 1000;  // quads a side

const QByteArray& sceneText()
{
    static const QByteArray text = [] {
        const int perRow = kSide + 1;
        QByteArray out = "//Maya ASCII 2024 scene\nrequires maya \"2024\";\ncurrentUnit -l centimeter;\n"
                         "createNode transform -n \"grid\";\ncreateNode mesh -n \"gridShape\" -p \"grid\";\n";
        out += "\tsetAttr -s " + QByteArray::number(perRow * perRow) + " \".vt[0:" + QByteArray::number(perRow * perRow - 1)
            + "]\"";
        for (int y = 0; y < perRow; ++y) {
            for (int x = 0; x < perRow; ++x)
                out += ' ' + QByteArray::number(x) + ' ' + QByteArray::number((x * y) % 7 * 0.01) + ' '
                    + QByteArray::number(y);
        }
        out += ";\n";
        // Horizontal edges first, then vertical ones.
        const int horizontal = kSide * perRow;
        out += "\tsetAttr -s " + QByteArray::number(horizontal * 2) + " \".ed[0:" + QByteArray::number(horizontal * 2 - 1)
            + "]\"";
        for (int y = 0; y < perRow; ++y) {
            for (int x = 0; x < kSide; ++x)
                out += ' ' + QByteArray::number(y * perRow + x) + ' ' + QByteArray::number(y * perRow + x + 1) + " 0";
        }
        for (int x = 0; x < perRow; ++x) {
            for (int y = 0; y < kSide; ++y)
                out += ' ' + QByteArray::number(y * perRow + x) + ' ' + QByteArray::number((y + 1) * perRow + x) + " 0";
        }
        out += ";\n\tsetAttr -s " + QByteArray::number(kSide * kSide) + " \".fc[0:" + QByteArray::number(kSide * kSide - 1)
            + "]\" -type \"polyFaces\"";
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int bottom = y * kSide + x;                 // a → a+1
                const int right = horizontal + (x + 1) * kSide + y;  // a+1 → up
                const int top = (y + 1) * kSide + x;              // walked backwards
                const int left = horizontal + x * kSide + y;       // walked backwards
                out += " f 4 " + QByteArray::number(bottom) + ' ' + QByteArray::number(right) + ' '
                    + QByteArray::number(-top - 1) + ' ' + QByteArray::number(-left - 1);
            }
        }
        out += ";\n";
        return out;
    }();
    return text;
}

void BM_MayaAsciiReadAndBuild(benchmark::State& state)
{
    for (auto _ : state) {
        const MayaAscii scene = MayaAscii::read(sceneText(), QUrl());
        const SceneGraph built = MayaScene::build(scene);
        if (sceneCounts(built).triangles != 2 * kSide * kSide)
            state.SkipWithError("the grid did not build whole");
        benchmark::DoNotOptimize(built.root.children.data());
    }
}
BENCHMARK(BM_MayaAsciiReadAndBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The grid as OBJ: its vertices, then each quad by its four corners.
const QString& objFile()
{
    static const QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("grid.obj"));
        const int perRow = kSide + 1;
        QByteArray out;
        for (int y = 0; y < perRow; ++y) {
            for (int x = 0; x < perRow; ++x)
                out += "v " + QByteArray::number(x) + ' ' + QByteArray::number((x * y) % 7 * 0.01) + ' '
                    + QByteArray::number(y) + '\n';
        }
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int a = y * perRow + x + 1;  // OBJ counts from one
                out += "f " + QByteArray::number(a) + ' ' + QByteArray::number(a + 1) + ' '
                    + QByteArray::number(a + perRow + 1) + ' ' + QByteArray::number(a + perRow) + '\n';
            }
        }
        QFile written(file);
        if (written.open(QIODevice::WriteOnly))
            written.write(out);
        return file;
    }();
    return path;
}

void BM_AssimpReadsTheObj(benchmark::State& state)
{
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(QFile::encodeName(objFile()).toStdString(),
                                                 aiProcess_Triangulate | aiProcess_GenSmoothNormals);
        if (!scene || scene->mNumMeshes != 1 || scene->mMeshes[0]->mNumFaces != 2u * kSide * kSide)
            state.SkipWithError("assimp did not read the grid whole");
    }
}
BENCHMARK(BM_AssimpReadsTheObj)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_SplitAtSemicolons(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<QByteArray> statements = sceneText().split(';');
        benchmark::DoNotOptimize(statements.constData());
    }
}
BENCHMARK(BM_SplitAtSemicolons)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("scene text: %.1f MB\n", double(sceneText().size()) / 1e6);
    objFile();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.runTime("BM_MayaAsciiReadAndBuild/repeats:5/real_time");
    const double split = reporter.runTime("BM_SplitAtSemicolons/repeats:5/real_time");
    if (ours > 0 && split > 0)
        std::printf("MayaAscii::read + MayaScene::build / split at ';': %.1f ms / %.1f ms = %.2f× (median, goal <= 10×)\n",
                    ours, split, ours / split);
    const double assimp = reporter.runTime("BM_AssimpReadsTheObj/repeats:5/real_time");
    if (ours > 0 && assimp > 0)
        std::printf("MayaAscii::read + MayaScene::build / assimp reading the OBJ: %.1f ms / %.1f ms = %.2f× (median, goal "
                    "<= 1×)\n",
                    ours, assimp, ours / assimp);
    return 0;
}
