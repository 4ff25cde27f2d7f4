// Opening the upscale sheet on 500 selected pictures (taking the sources,
// their sizes measured on the work pool until the last is shown, and the
// first layout of the form and its list), beside QImageReader::size() over
// the same 500 files alone on one thread, in the same run. The goal is at
// most 1.3× the header reads: the sheet adds its widgets and one list of
// rows of one height; painting is left out. The pictures (640 ×
// 480 JPEGs) lie under $TARNWICK_BENCH_DIR (the system's temporary folder
// when unset) and go when the run ends.
#include "TimesReporter.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/upscale/UpscaleSheet.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPictures = 500;

class Pictures {
public:
    static Pictures& shared()
    {
        static Pictures pictures;
        return pictures;
    }
    const QString& folder() const { return folder_; }
    const QList<QString>& paths() const { return paths_; }
    AppState& app() { return *app_; }

private:
    Pictures() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-upscale-sheet-XXXXXX"_s)
    {
        folder_ = dir_.path() + u"/Pictures"_s;
        QDir().mkpath(folder_);
        QImage picture(640, 480, QImage::Format_RGB32);
        for (int index = 0; index < kPictures; ++index) {
            picture.fill(QColor::fromHsv(index % 360, 120, 200));
            paths_.append(folder_ + QStringLiteral("/photo %1.jpg").arg(index, 3, 10, QLatin1Char('0')));
            if (!picture.save(paths_.last(), "JPG", 90))
                std::abort();
        }
        defaults_ = std::make_unique<Defaults>(dir_.path() + u"/defaults.json"_s);
        app_ = std::make_unique<AppState>(Clock::system(), *defaults_);
        TabModel& tab = *app_->pane(app_->activeSide()).activeTab();
        tab.navigate(fileURL(folder_));
        if (!QTest::qWaitFor([&] { return !tab.isLoading() && tab.displayItems().size() >= kPictures; }, 60000))
            std::abort();
        QSet<QUrl> all;
        for (const QString& path : paths_)
            all.insert(fileURL(path));
        tab.setSelection(all);
    }

    QTemporaryDir dir_;
    QString folder_;
    QList<QString> paths_;
    std::unique_ptr<Defaults> defaults_;
    std::unique_ptr<AppState> app_;
};

void headerSizes(benchmark::State& state)
{
    const QList<QString>& paths = Pictures::shared().paths();
    for (auto _ : state) {
        qint64 area = 0;
        for (const QString& path : paths) {
            const QSize size = QImageReader(path).size();
            area += qint64(size.width()) * size.height();
        }
        benchmark::DoNotOptimize(area);
    }
}

void openSheet(benchmark::State& state)
{
    AppState& app = Pictures::shared().app();
    for (auto _ : state) {
        auto sheet = std::make_unique<UpscaleSheet>(app, nullptr);
        sheet->show();
        // Until every size is in its row, taking only the answers (queued
        // calls on the application), and then the layout it asked for;
        // painting is not part of the measure.
        while (sheet->sheet().measuring()) {
            QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
            std::this_thread::yield();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (sheet->sheet().sizes().size() != kPictures)
            state.SkipWithError("the sheet did not measure every picture");
        // Closing is not opening: the sheet goes, and the events it left
        // (paints, polish) are delivered, outside the measure. Left queued,
        // they piled up run after run, and each widget's end searched them.
        state.PauseTiming();
        sheet.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(headerSizes)->Apply(fiveRuns);
BENCHMARK(openSheet)->Apply(fiveRuns);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The pictures are written and listed before any timing.
    Pictures::shared();
    runBeside(&argc, argv, "headerSizes", "openSheet",
              "upscale sheet opened on " + std::to_string(kPictures) + " pictures beside their header sizes");
    return 0;
}
