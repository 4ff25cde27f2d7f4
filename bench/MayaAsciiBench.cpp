// Reading a Maya ASCII scene of a 1,000,000-face mesh (a 1000 × 1000 grid
// of quads, about 80 MB of text) with MayaAscii::read and building it with
// MayaScene::build, beside splitting the same bytes into statements at each
// ';' alone, and beside assimp reading the same mesh from an OBJ file into
// triangles with smooth normals (what the scene builds), in the same run.
// The goals are at most 10× the split and at most 1× assimp.
//
// The split at every ';' is no fair floor on its own: it never looks for
// strings, so a ';' inside one (a file path, a script) cuts its statement
// in two, and the reader must not. The fair floor beside it splits the
// statements as the file's rules have them, a ';' inside a string (with
// its backslash escapes) or inside a "//" comment ending none, going from
// one ';', quote or '/' to the next sixteen bytes at a time.
#include "TimesReporter.h"

#include "media/formats/MayaAscii.h"
#include "media/scene/MayaSceneBuilder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <bit>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first of ';', '"' and '/' from `at` before `end`; `end` when none.
// Sixteen bytes at a time, as fast as memchr finds one byte.
const char* nextSpecial(const char* at, const char* end)
{
#if defined(__SSE2__)
    const __m128i semicolon = _mm_set1_epi8(';'), quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('/');
    for (; at + 16 <= end; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, semicolon), _mm_cmpeq_epi8(bytes, quote)),
                                          _mm_cmpeq_epi8(bytes, slash));
        if (const int mask = _mm_movemask_epi8(hits))
            return at + std::countr_zero(unsigned(mask));
    }
#endif
    for (; at < end; ++at) {
        if (*at == ';' || *at == '"' || *at == '/')
            return at;
    }
    return end;
}

// The statements of the bytes, each copied out as the split copies them:
// a ';' ends one unless it lies inside a string or a "//" comment before
// the statement's first word.
QList<QByteArray> statementsOf(const QByteArray& text)
{
    QList<QByteArray> statements;
    const char* const begin = text.constData();
    const char* const end = begin + text.size();
    const char* start = begin;
    bool started = false;
    for (const char* at = begin; at < end;) {
        // Whether the statement has begun matters only where a '/' is met,
        // so the blanks before it are looked at there alone.
        const char* special = nextSpecial(at, end);
        if (!started) {
            const char* word = at;
            while (word < special && (*word == ' ' || *word == '\t' || *word == '\n' || *word == '\r'))
                ++word;
            started = word < special;
        }
        if (special == end)
            break;
        if (*special == ';') {
            statements.append(QByteArray(start, special - start));
            start = at = special + 1;
            started = false;
        } else if (*special == '"') {
            const char* close = special + 1;
            while (close < end && *close != '"')
                close += *close == '\\' ? 2 : 1;
            at = close + 1;
            started = true;
        } else if (!started && special + 1 < end && special[1] == '/') {
            const void* line = std::memchr(special, '\n', size_t(end - special));
            at = line ? static_cast<const char*>(line) + 1 : end;
        } else {
            at = special + 1;
            started = true;
        }
    }
    // What follows the last ';', as the split keeps it too.
    statements.append(QByteArray(start, end - start));
    return statements;
}

void BM_SplitStatementsOutsideStrings(benchmark::State& state)
{
    // The scene holds no ';' inside a string or a comment.
    const qsizetype expected = sceneText().count(';') + 1;
    for (auto _ : state) {
        const QList<QByteArray> statements = statementsOf(sceneText());
        if (statements.size() != expected)
            state.SkipWithError("the statements were not found");
        benchmark::DoNotOptimize(statements.constData());
    }
}
BENCHMARK(BM_SplitStatementsOutsideStrings)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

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
    const double statements = reporter.runTime("BM_SplitStatementsOutsideStrings/repeats:5/real_time");
    if (ours > 0 && statements > 0)
        std::printf("MayaAscii::read + MayaScene::build / statements split outside strings (the fair floor): %.1f ms / "
                    "%.1f ms = %.2f× (median, goal <= 10×)\n",
                    ours, statements, ours / statements);
    const double assimp = reporter.runTime("BM_AssimpReadsTheObj/repeats:5/real_time");
    if (ours > 0 && assimp > 0)
        std::printf("MayaAscii::read + MayaScene::build / assimp reading the OBJ: %.1f ms / %.1f ms = %.2f× (median, goal "
                    "<= 1×)\n",
                    ours, assimp, ours / assimp);
    return 0;
}
