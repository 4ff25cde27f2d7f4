// A font library rescan of 2,000 font files (copies of the DejaVu fonts in
// 40 folders) beside a plain FT_New_Face loop over the same files, in the
// same run: the rescan walks the folders, reads each face's names, weight
// and traits and groups the faces, so it should cost no more than 1.3
// times opening each file with FreeType alone.
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "platform/time/Clock.h"
#include "TimesReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFolders = 40;
constexpr int kFiles = 2000;

// The fonts once in the temporary folder, and 2,000 hard links to them
// spread over 40 folders, so the copies take no room of their own.
class Copies {
public:
    static Copies& shared()
    {
        static Copies copies;
        return copies;
    }
    QString root() const { return dir_.filePath(u"Fonts"_s); }
    const QList<QByteArray>& files() const { return files_; }

private:
    Copies()
    {
        const QDir dejavu(u"/usr/share/fonts/truetype/dejavu"_s);
        QStringList sources;
        for (const QString& name : dejavu.entryList({u"*.ttf"_s}, QDir::Files)) {
            const QString copy = dir_.filePath(name);
            if (QFile::copy(dejavu.filePath(name), copy))
                sources.append(copy);
        }
        if (sources.isEmpty()) {
            std::fprintf(stderr, "fonts-dejavu is not installed\n");
            std::exit(1);
        }
        for (int file = 0; file < kFiles; ++file) {
            const QString folder = root() + u"/Folder "_s + QString::number(file % kFolders);
            QDir().mkpath(folder);
            const QByteArray path = nativePath(folder + u"/Font "_s + QString::number(file) + u".ttf"_s);
            if (::link(nativePath(sources[file % sources.size()]).constData(), path.constData()) != 0)
                std::abort();
            files_.append(path);
        }
    }

    QTemporaryDir dir_;
    QList<QByteArray> files_;
};

void BM_FreeTypeOpen(benchmark::State& state)
{
    const QList<QByteArray>& files = Copies::shared().files();
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    for (auto _ : state) {
        for (const QByteArray& file : files) {
            FT_Face face = nullptr;
            if (FT_New_Face(library, file.constData(), 0, &face) != 0) {
                state.SkipWithError("FreeType could not open a copy");
                break;
            }
            benchmark::DoNotOptimize(face->family_name);
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(library);
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_Rescan(benchmark::State& state)
{
    QTemporaryDir home;
    FontLibrary fonts(FontLibrary::Places{home.filePath(u"fonts.json"_s), {Copies::shared().root()}, {}},
                      FontRegistration(home.filePath(u"links"_s), {}), Clock::system());
    for (auto _ : state) {
        fonts.rescan();
        QEventLoop loop;
        QObject::connect(&fonts, &FontLibrary::scanningChanged, &loop, &QEventLoop::quit);
        loop.exec();
        if (fonts.faces().size() != kFiles) {
            state.SkipWithError("the rescan did not find every copy");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_FreeTypeOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Rescan)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Copies::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double plain = reporter.time("BM_FreeTypeOpen/repeats:5"); plain > 0)
        std::printf("rescan / FT_New_Face loop: %.2f (goal: at most 1.3)\n", reporter.time("BM_Rescan/repeats:5") / plain);
    benchmark::Shutdown();
    return 0;
}
