// The spec sheet panel's row list showing a result of 2,000 rows: the
// model reset with the rows' texts, the list's height for its width, the
// rows laid out and the first 780 points painted at 720 wide, beside a
// plain QListView over a QStringListModel of the same row names reset,
// laid out and painted the same way, in the same run. The goal is at most
// 3 times the plain list.
//   build/relwithdebinfo/bench/spec_row_list_bench
#include "BesideBaseline.h"
#include "OwnHome.h"
#include "TimesReporter.h"

#include "checks/specs/SpecCheckResult.h"
#include "ui/preflight/SpecRowList.h"
#include "ui/preflight/SpecRowModel.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QStringListModel>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 2'000;
constexpr int kWidth = 720;
constexpr int kShown = 780;

// A delivery's rows as a check leaves them: most matched and checked,
// some failing with two problems, every tenth missing, a note on every
// third, sizes, lengths and vendors on all.
QList<SpecCheck::RowResult> rows()
{
    QList<SpecCheck::RowResult> made;
    made.reserve(kRows);
    for (int at = 0; at < kRows; ++at) {
        SpecCheck::RowResult result;
        SpecSheet::Row& row = result.row;
        row.line = at + 2;
        row.group = at < kRows / 2 ? u"Social"_s : u"Broadcast"_s;
        row.name = u"SPRING25_Spot_%1_1920x1080_30s"_s.arg(at, 4, 10, QChar(u'0'));
        row.vendors = {u"Meta"_s, u"TikTok"_s};
        row.duration = SpecSheet::SecondsRange{10, 30};
        row.width = 1920;
        row.height = 1080;
        row.maxBytes = 250'000'000;
        if (at % 3 == 0)
            row.note = u"approved by the client"_s;
        if (at % 10 != 9) {
            result.file = QUrl::fromLocalFile(u"/srv/delivery/"_s + row.name + u".mp4"_s);
            Preflight::Report report;
            report.url = *result.file;
            report.kind = Preflight::Kind::video;
            if (at % 4 == 0)
                report.items = {{Preflight::Section::video, u"SIZE"_s, u"Frame size"_s, u"1280×720"_s,
                                 Preflight::Status::fail, u"1920×1080"_s, {}, {}},
                                {Preflight::Section::duration, u"LENGTH"_s, u"Duration"_s, u"31.2 s"_s,
                                 Preflight::Status::warn, u"10–30 s"_s, {}, {}}};
            result.report = report;
        }
        made.append(result);
    }
    return made;
}

void paintFirstScreen(QWidget& view)
{
    QImage canvas(kWidth, kShown, QImage::Format_ARGB32_Premultiplied);
    view.render(&canvas, QPoint(), QRegion(0, 0, kWidth, kShown));
    benchmark::DoNotOptimize(canvas.constBits());
}

void plainList(benchmark::State& state)
{
    const QList<SpecCheck::RowResult> results = rows();
    QStringList names;
    for (const SpecCheck::RowResult& result : results)
        names.append(result.row.name);
    QStringListModel model;
    QListView view;
    view.setModel(&model);
    view.resize(kWidth, kShown);
    view.show();
    for (auto _ : state) {
        model.setStringList({});
        model.setStringList(names);
        view.doItemsLayout();
        paintFirstScreen(view);
    }
}

void specRows(benchmark::State& state)
{
    const QList<SpecCheck::RowResult> results = rows();
    SpecRowList list;
    list.resize(kWidth, kShown);
    list.show();
    for (auto _ : state) {
        list.rows().show({}, std::nullopt);
        list.rows().show(results, results.at(4).row.name);
        list.resize(kWidth, list.heightForWidth(kWidth));
        list.doItemsLayout();
        paintFirstScreen(list);
    }
    if (list.rows().rowCount() != kRows)
        state.SkipWithError("the list does not hold every row");
}

BENCHMARK(plainList)->Iterations(10)->Apply(fiveRuns);
BENCHMARK(specRows)->Iterations(10)->Apply(fiveRuns);

} // namespace

int main(int argc, char** argv)
{
    const OwnHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tarnwick::bench::runBesideBaseline(&argc, argv, [] {}, "specRows/iterations:10/repeats:5",
                                       "plainList/iterations:10/repeats:5", 3.0);
    return 0;
}
