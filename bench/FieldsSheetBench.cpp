// The custom fields editor loading and saving a 200-field list through its
// model, beside FieldSchema::nearest plus FieldSchema::write of the same list
// called directly, in the same run. The goal is at most 1.5× the direct
// calls: the model adds the own list's read at loading and again before
// writing, two hops to the work pool each way and the tabs' reload. The
// folder lies under $TARNWICK_BENCH_DIR (the system's temporary folder when
// unset).
#include "TimesReporter.h"

#include "core/files/FieldSchema.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/fields/FieldsSheetModel.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFields = 200;

QList<FieldDefinition> manyFields()
{
    QList<FieldDefinition> fields;
    for (int index = 0; index < kFields; ++index) {
        FieldDefinition field{QString::number(0x10000000 + index, 16), u"Column %1"_s.arg(index),
                              FieldDefinition::Kind::text, {}, 120};
        if (index % 4 == 0) {
            field.kind = FieldDefinition::Kind::choice;
            for (int option = 0; option < 6; ++option)
                field.choices.append({u"Option %1"_s.arg(option), option});
        }
        fields.append(field);
    }
    return fields;
}

struct Folder {
    Folder() : dir(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-fields-XXXXXX"_s)
    {
        QDir().mkpath(dir.path() + u"/Clients/Acme"_s);
        FieldSchema::write(manyFields(), fileURL(dir.path() + u"/Clients/Acme"_s));
    }
    QUrl url() const { return fileURL(dir.path() + u"/Clients/Acme"_s); }
    QTemporaryDir dir;
};

const Folder& folder()
{
    static const Folder shared;
    return shared;
}

void nearestThenWrite(benchmark::State& state)
{
    const QUrl at = folder().url();
    for (auto _ : state) {
        const auto found = FieldSchema::nearest(at, 12);
        if (!found || found->first.fields.size() != kFields)
            state.SkipWithError("the list did not read");
        FieldSchema::write(found->first.fields, at);
    }
}

void modelLoadThenSave(benchmark::State& state)
{
    Defaults defaults(folder().dir.path() + u"/defaults.json"_s);
    AppState app(Clock::system(), defaults);
    app.pane(app.activeSide()).activeTab()->navigate(folder().url());
    for (auto _ : state) {
        FieldsSheetModel model(app, nullptr);
        bool done = false;
        QObject::connect(&model, &FieldsSheetModel::dismissRequested, [&] { done = true; });
        model.load();
        // Woken by the work pool's answers, not by polling, which would
        // measure the poll's period.
        while (model.loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (model.fields().size() != kFields)
            state.SkipWithError("the model did not load");
        model.save();
        while (!done && model.saving())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!done)
            state.SkipWithError("the model did not save");
    }
}

BENCHMARK(nearestThenWrite)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(modelLoadThenSave)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    folder(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("nearestThenWrite/repeats:5");
    const double measured = reporter.time("modelLoadThenSave/repeats:5");
    if (baseline > 0)
        std::printf("fields editor load and save of %d fields beside nearest and write: %.3f ms / %.3f ms = %.2fx "
                    "(median)\n",
                    kFields, measured / 1000, baseline / 1000, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
