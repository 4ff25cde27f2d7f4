// The sidebar's brand card refreshed on 100 change signals of the brand
// store, its guide's logo a 2000 × 2000 PNG saved anew before each signal
// (outside the timing), beside reading that PNG with QImageReader 100
// times, in the same run. Each refresh reads the guide and decodes the
// logo on the work pool and shows both; the goal is at most 1.3 times the
// plain reads. The store lies in a temporary data folder under
// $TARNWICK_BENCH_DIR (the system's temporary folder when unset).
#include "BesideBaseline.h"

#include "checks/brand/BrandStore.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/sidebar/BrandSlot.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSignals = 100;
constexpr int kLogoSide = 2000;

QTemporaryDir& folder()
{
    static QTemporaryDir made(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath())
                              + u"/tarnwick-brand-slot-XXXXXX"_s);
    return made;
}

QString logoPath()
{
    return folder().path() + u"/Acme logo.png"_s;
}

// A logo of flat shapes and a gradient band, as a mark exported large.
void writeLogo()
{
    QImage logo(kLogoSide, kLogoSide, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(230, 20, 30));
    painter.drawEllipse(QRectF(200, 200, 1600, 1600));
    QLinearGradient band(0, 900, kLogoSide, 1100);
    band.setColorAt(0, QColor(20, 60, 220));
    band.setColorAt(1, QColor(250, 200, 0));
    painter.fillRect(QRectF(0, 900, kLogoSide, 200), band);
    painter.end();
    if (!logo.save(logoPath()))
        std::abort();
}

struct Scene {
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<AppState> app;
    std::unique_ptr<BrandSlot> slot;
    std::optional<BrandGuide> guide;
};

Scene& scene()
{
    static Scene made;
    return made;
}

void waitShown(BrandSlot& slot)
{
    QEventLoop loop;
    QObject::connect(&slot, &BrandSlot::shown, &loop, &QEventLoop::quit);
    // Only a broken card waits this long.
    QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
    loop.exec();
}

void prepare()
{
    writeLogo();
    Scene& made = scene();
    made.defaults = std::make_unique<Defaults>(folder().path() + u"/defaults.json"_s);
    const BrandStore store(BrandStore::brandsFolder(), *made.defaults);
    BrandGuide guide(BrandGuide::newId(), u"Acme"_s);
    store.addLogo(logoPath(), guide);
    store.save(guide);
    made.guide = store.current();
    made.app = std::make_unique<AppState>(Clock::system(), *made.defaults);
    made.slot = std::make_unique<BrandSlot>(*made.app);
    waitShown(*made.slot);
    if (!made.slot->logo())
        std::abort();
}

void readerLoads(benchmark::State& state)
{
    for (auto _ : state) {
        for (int read = 0; read < kSignals; ++read) {
            QImageReader reader(logoPath());
            const QImage logo = reader.read();
            if (logo.isNull())
                state.SkipWithError("the logo does not read");
            benchmark::DoNotOptimize(logo.constBits());
        }
    }
}

void refreshOnChange(benchmark::State& state)
{
    Scene& made = scene();
    const QString json = BrandStore::brandsFolder() + u'/' + made.guide->id + u"/brand.json"_s;
    for (auto _ : state) {
        for (int change = 0; change < kSignals; ++change) {
            // A save elsewhere: the guide's time moves on, so the card
            // decodes its logo again.
            state.PauseTiming();
            made.guide->updated += 1;
            QFile file(json);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(made.guide->toJson()) < 0)
                state.SkipWithError("the guide can't be written");
            file.close();
            state.ResumeTiming();
            Q_EMIT BrandStore::changes().changed();
            waitShown(*made.slot);
        }
        if (!made.slot->logo() || made.slot->guide()->updated != made.guide->updated)
            state.SkipWithError("the card does not show the saved guide");
    }
}

BENCHMARK(readerLoads)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(refreshOnChange)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The store and the settings live in the temporary folder alone.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder().path() + u"/data"_s));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder().path() + u"/config"_s));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, prepare, "refreshOnChange/iterations:1/repeats:5",
                             "readerLoads/iterations:1/repeats:5", 1.3);
    scene().slot.reset();
    scene().app.reset();
    return 0;
}
