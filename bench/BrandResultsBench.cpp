// The brand guardian's results column built for 200 reports of 12
// findings each (errors and warnings with their detected and brand values
// and fixes, a passed check per report) and laid out at the sheet's width,
// beside building and laying out the same number of plain QLabel rows, one
// per finding. The cards hold a few texts each, so the column should take
// at most three times the rows.
#include "BesideBaseline.h"

#include "platform/store/Defaults.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandResultsView.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kReports = 200;
constexpr int kFindings = 12;
constexpr int kWidth = 900;

QTemporaryDir& folder()
{
    static QTemporaryDir temporary;
    return temporary;
}

QList<Preflight::Report> reports()
{
    QList<Preflight::Report> made;
    for (int file = 0; file < kReports; ++file) {
        Preflight::Report report;
        report.url = QUrl::fromLocalFile(folder().path() + u"/layout-%1.png"_s.arg(file));
        report.profileName = u"Acme"_s;
        for (int index = 0; index < kFindings; ++index) {
            Preflight::Item item;
            item.section = Preflight::Section::brand;
            item.code = u"BRAND_COLOR_OFF_%1"_s.arg(index);
            item.name = u"Colour %1"_s.arg(index);
            item.value = u"#FF00%1 used on 12 % of the page"_s.arg(index, 2, 10, QChar(u'0'));
            item.expected = u"Acme Red #D0021B"_s;
            item.fix = u"Use the brand's red"_s;
            item.status = index % 3 == 0 ? Preflight::Status::warn : Preflight::Status::fail;
            report.items.append(item);
        }
        Preflight::Item passed;
        passed.code = u"BRAND_LEGAL_OK"_s;
        passed.name = u"Legal text"_s;
        passed.value = u"“© Acme Ltd”"_s;
        report.items.append(passed);
        made.append(report);
    }
    return made;
}

struct Fixture {
    Defaults defaults{folder().path() + u"/defaults.json"_s};
    QList<Preflight::Report> reports;
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

void prepare() { fixture().reports = reports(); }

void resultsColumn(benchmark::State& state)
{
    Fixture& made = fixture();
    BrandGuardianState guardian({}, made.defaults, BrandStore(folder().path() + u"/brands"_s, made.defaults));
    for (auto _ : state) {
        guardian.setReports(made.reports);
        BrandResultsView view(guardian, true);
        view.resize(kWidth, view.heightForWidth(kWidth));
        view.layout()->activate();
        // What the new widgets asked for is delivered, as the event loop
        // would before the next frame.
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(view.sections().size());
        guardian.setReports({});
        QCoreApplication::sendPostedEvents();
    }
}

void labelRows(benchmark::State& state)
{
    const QList<Preflight::Report>& shown = fixture().reports;
    for (auto _ : state) {
        QWidget column;
        auto* rows = new QVBoxLayout(&column);
        for (const Preflight::Report& report : shown)
            for (const Preflight::Item& item : report.items)
                if (item.status != Preflight::Status::pass)
                    rows->addWidget(new QLabel(item.name + u": "_s + item.value));
        column.resize(kWidth, column.sizeHint().height());
        rows->activate();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(rows->count());
    }
}

BENCHMARK(labelRows)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(resultsColumn)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, prepare, "resultsColumn/iterations:1/repeats:5",
                             "labelRows/iterations:1/repeats:5", 3);
    return 0;
}
