// The file menu of 10,000 selected files, every one carrying tags: the facts
// read from the disk (tags, folders, videos, archives, filespaces, Drive)
// and the menu built from them, beside a plain getxattr of each file's tags.
// Goal: at most 1.5 times the getxattr loop.
#include "TimesReporter.h"

#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/fileviews/FileContextMenu.h"

#include <QApplication>
#include <QEventLoop>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kFiles = 10'000;

class Folder {
public:
    // The files are made on the first call and kept until the program exits, so both benchmarks
    // work on the same ones.
    static const Folder& shared()
    {
        static const Folder folder;
        return folder;
    }

    QUrl url() const { return fileURL(dir_.path()); }
    const QList<QUrl>& files() const { return files_; }
    const QList<QByteArray>& paths() const { return paths_; }

private:
    Folder()
    {
        const QByteArray folder = nativePath(dir_.path());
        for (int file = 0; file < kFiles; ++file) {
            const QByteArray path = folder + "/Shot_" + QByteArray::number(file) + ".psd";
            const int descriptor = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
            if (descriptor < 0)
                std::abort();
            ::close(descriptor);
            // Even files get one tag and odd files two, which makes three different tags in all:
            // Blue, Red and Client A. The menu benchmark checks for that count.
            const QByteArray tags = file % 2 ? "Red,Client A" : "Blue";
            // Stops the run at once, since the baseline would otherwise time failed reads.
            if (::setxattr(path.constData(), "user.xdg.tags", tags.constData(), size_t(tags.size()), 0) != 0)
                std::abort();
            // Both lists are filled together, so an index means the same file in each.
            paths_.append(path);
            files_.append(fileURL(pathText(path)));
        }
    }

    QTemporaryDir dir_;
    QList<QByteArray> paths_;
    QList<QUrl> files_;
};

void BM_GetxattrOfEveryFile(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    // Ample for the longest value, "Red,Client A" with 12 bytes. A full pass adds up 5,000 times 4
    // and 5,000 times 12, or 80,000 bytes.
    char buffer[256];
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QByteArray& path : folder.paths())
            bytes += ::getxattr(path.constData(), "user.xdg.tags", buffer, sizeof buffer);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_FileMenuOfEveryFile(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    // Declared before the defaults whose file it holds, so the directory is removed after them.
    QTemporaryDir settings;
    Defaults defaults(settings.filePath(QStringLiteral("defaults.json")));
    AppState app(Clock::system(), defaults);
    // The tab lists its folder while events are processed, so the loop below has to turn until
    // loading ends. All of this setup stays outside the timing.
    TabModel tab(folder.url());
    // The menu is built for listed rows, as in a pane.
    while (tab.isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Tests for fewer rows, not for an exact count, so an additional row does no harm. After the
    // error is set, the timed loop makes no passes.
    if (tab.displayItems().size() < kFiles)
        state.SkipWithError("the folder was not listed");
    const FileContextMenu::Environment environment = FileContextMenu::Environment::system();
    for (auto _ : state) {
        // Gathered anew in each pass, so the disk reads are timed together with building the menu.
        const FileContextMenu::Facts facts = FileContextMenu::gather(folder.files(), tab.displayItems(), environment);
        const auto menu = FileContextMenu::itemMenu(app, tab, folder.files(), facts, nullptr);
        if (facts.tags.size() != 3 || menu->entries().isEmpty())
            state.SkipWithError("the menu is not as expected");
        benchmark::DoNotOptimize(menu);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_GetxattrOfEveryFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FileMenuOfEveryFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application is constructed, which is when Qt picks its platform
    // plugin; no display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Folder::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("BM_GetxattrOfEveryFile");
    // Skips the ratio when there is no baseline time to divide by. For example, 30 ms over 20 ms
    // gives 1.50, exactly the goal.
    if (baseline > 0)
        std::printf("file menu / getxattr: %.2f (goal: at most 1.5)\n", reporter.time("BM_FileMenuOfEveryFile") / baseline);
    benchmark::Shutdown();
    return 0;
}
