// The brand guardian's guide menu for 300 saved guides of seven colours
// each: its table of actions made from the state's guides, the menu model
// filled from it and the themed menu opened with every row laid out, then
// closed; beside BrandStore::list() reading the same 300 guides. The menu
// holds no more than a title, a check and an action a guide, so it should
// take at most 1.5 times the listing that gives it its guides.
#include "BesideBaseline.h"
#include "BrandBenchStore.h"

#include "platform/store/Defaults.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandGuideMenu.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kGuides = 300;
constexpr int kColours = 7;

struct Fixture : BrandBenchStore {
    std::unique_ptr<BrandGuardianState> state;
    std::unique_ptr<QWidget> window;
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

void prepare()
{
    Fixture& made = fixture();
    for (int number = 0; number < kGuides; ++number) {
        BrandGuide guide(BrandGuide::newId(), u"Brand guide %1"_s.arg(number));
        for (int index = 0; index < kColours; ++index) {
            BrandGuide::Color color;
            color.hex = QString::asprintf("#%02X%02X%02X", index * 30, number % 256, 200 - index);
            color.name = u"Colour %1"_s.arg(index);
            color.role = index < 2 ? u"primary"_s : u"secondary"_s;
            guide.colors.append(color);
        }
        guide.legalText = {u"© Brand %1 Ltd"_s.arg(number)};
        made.store.save(guide);
    }
    made.state = std::make_unique<BrandGuardianState>(BrandGuardianState::Host(), made.defaults, made.store);
    made.window = std::make_unique<QWidget>();
    made.window->resize(1000, 760);
    made.window->show();
    QCoreApplication::processEvents();
}

void list(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<BrandGuide> guides = fixture().store.list();
        if (guides.size() != kGuides)
            state.SkipWithError("the listing lost guides");
        benchmark::DoNotOptimize(guides);
    }
}

void guideMenu(benchmark::State& state)
{
    Fixture& made = fixture();
    if (made.state->guides().size() != kGuides)
        state.SkipWithError("the state lacks guides");
    for (auto _ : state) {
        BrandGuideMenu menu(*made.state);
        auto model = std::make_shared<MenuModel>();
        menu.fill(*model);
        ThemedMenu::shared().presentBelow(model, made.window.get(), QRect(900, 20, 44, 44));
        // What the opened level asked for is delivered, as the event loop
        // would before its first frame.
        QCoreApplication::sendPostedEvents();
        if (!ThemedMenu::shared().isOpen() || model->entries().size() != kGuides + 5)
            state.SkipWithError("the menu did not open with every guide");
        ThemedMenu::shared().dismiss();
        QCoreApplication::sendPostedEvents();
    }
}

BENCHMARK(list)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guideMenu)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, prepare, "guideMenu/iterations:5/repeats:5", "list/iterations:5/repeats:5",
                             1.5);
    fixture().window.reset();
    fixture().state.reset();
    return 0;
}
