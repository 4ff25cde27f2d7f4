// A comparison through the compare-folders model of two trees of 20,000
// files each (half of them alike, a quarter different, a quarter on one side
// only), from runCompare to the stored result, beside the two inventories
// and FolderCompare::compare called directly on the same folders in the
// same run: what the model adds (its job, the hand-over of the result to
// the main thread, the preview's plan and lock checks starting beside the
// next run) should cost at most a fifth more.
#include "OwnHome.h"
#include "TimesReporter.h"

#include "core/listing/ListingJob.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "files/compare/FolderCompare.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/compare/CompareFolderModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 20'000;
constexpr int kPerFolder = 500;
// The entries the direct comparison found, which the model must find too.
qsizetype directEntries = 0;

class Setting {
public:
    static Setting& shared()
    {
        static Setting setting;
        return setting;
    }

    QUrl left() const { return fileURL(home_.path() + u"/L"_s); }
    QUrl right() const { return fileURL(home_.path() + u"/R"_s); }
    AppState& state() { return *state_; }

    void makeState()
    {
        defaults_ = std::make_unique<Defaults>(home_.path() + u"/defaults.json"_s);
        state_ = std::make_unique<AppState>(Clock::system(), *defaults_);
        for (auto [tab, folder] : {std::pair{state_->left().activeTab(), left()},
                                   std::pair{state_->right().activeTab(), right()}}) {
            tab->navigate(folder);
            while (tab->isLoading() || tab->url() != folder) {
                ListingJob::threadPool().waitForDone();
                QCoreApplication::processEvents();
            }
        }
    }

private:
    Setting()
    {
        for (const char* side : {"/L", "/R"}) {
            const QByteArray root = nativePath(home_.path()) + side;
            for (int file = 0; file < kFiles; ++file) {
                const QByteArray folder = root + "/f" + QByteArray::number(file / kPerFolder);
                if (file % kPerFolder == 0 && !QDir().mkpath(QString::fromUtf8(folder)))
                    std::abort();
                // Files 0–9,999 alike on both sides, 10,000–14,999 of other
                // sizes, the rest only on the left.
                const bool right = side[1] == 'R';
                if (right && file >= 15'000)
                    continue;
                const QByteArray name = folder + "/item " + QByteArray::number(file) + ".dat";
                const int descriptor = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
                const QByteArray bytes = right && file >= 10'000 ? "different" : "x";
                if (descriptor < 0 || ::write(descriptor, bytes.constData(), size_t(bytes.size())) != bytes.size())
                    std::abort();
                const struct timespec times[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
                ::futimens(descriptor, times);
                ::close(descriptor);
            }
        }
    }

    QTemporaryDir home_;
    std::unique_ptr<Defaults> defaults_;
    std::unique_ptr<AppState> state_;
};

void BM_DirectCompare(benchmark::State& state)
{
    Setting& setting = Setting::shared();
    for (auto _ : state) {
        const FolderCompare::Inventory left = FolderCompare::inventory(setting.left(), false);
        const FolderCompare::Inventory right = FolderCompare::inventory(setting.right(), false);
        FolderCompare::CompareOptions options;
        options.ignoresCase = FolderCompare::ignoresCase(setting.left()) || FolderCompare::ignoresCase(setting.right());
        options.leftRoot = setting.left();
        options.rightRoot = setting.right();
        const QList<CompareEntry> entries = FolderCompare::compare(left, right, options);
        if (entries.size() < 10'000)
            state.SkipWithError("the comparison came out wrongly");
        directEntries = entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.SetItemsProcessed(state.iterations() * kFiles * 2);
}

void BM_ModelCompare(benchmark::State& state)
{
    Setting& setting = Setting::shared();
    CompareFolderModel model(setting.state());
    model.show();
    for (auto _ : state) {
        const qint64 before = model.compareGen();
        if (before > 0)
            model.runCompare();
        while (model.compareGen() == before) {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (model.entries().size() != directEntries)
            state.SkipWithError("the model's comparison came out wrongly");
    }
    state.SetItemsProcessed(state.iterations() * kFiles * 2);
}

BENCHMARK(BM_DirectCompare)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_ModelCompare)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    const OwnHome home;
    QCoreApplication application(argc, argv);
    Setting::shared().makeState(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double direct = reporter.time("BM_DirectCompare/repeats:5");
    const double model = reporter.time("BM_ModelCompare/repeats:5");
    if (direct > 0 && model > 0)
        std::printf("Model comparison / direct comparison: %.2f (goal at most 1.2)\n", model / direct);
    benchmark::Shutdown();
    return 0;
}
