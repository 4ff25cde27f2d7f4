// The Issues page of a report of 60 warn and fail findings built, laid out
// 800 wide and its first 780 points painted (60 issue cards, each with its header,
// headline, detected and required blocks and remedy), beside a
// QVBoxLayout of 60 QLabels holding the same texts, in the same run. The
// goal is at most 3 times the labels.
#include "BesideBaseline.h"
#include "OwnHome.h"
#include "TimesReporter.h"

#include "checks/brand/BrandStore.h"
#include "checks/preflight/PreflightSheetState.h"
#include "checks/preflight/PreflightSheetTexts.h"
#include "platform/store/Defaults.h"
#include "ui/preflight/PreflightIssueCard.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 60;
constexpr int kWidth = 800;
constexpr int kShown = 780;

QList<Preflight::Item> findings()
{
    QList<Preflight::Item> items;
    for (int index = 0; index < kItems; ++index) {
        Preflight::Item item;
        item.section = index % 3 == 0 ? Preflight::Section::file : Preflight::Section::video;
        item.code = u"CHECK_%1"_s.arg(index);
        item.name = u"Check %1"_s.arg(index);
        item.value = u"%1 × 720"_s.arg(1000 + index);
        item.status = index % 2 == 0 ? Preflight::Status::fail : Preflight::Status::warn;
        item.expected = u"1920 × 1080"_s;
        item.fix = u"Re-export at the size the delivery asks for."_s;
        items.append(item);
    }
    return items;
}

// Lays the page out at the width and paints what a window of the
// program's default height shows of it, as a scroll view would.
void layOutAndPaint(QWidget& page)
{
    page.resize(kWidth, page.heightForWidth(kWidth) > 0 ? page.heightForWidth(kWidth) : page.sizeHint().height());
    page.layout()->activate();
    QImage canvas(kWidth, kShown, QImage::Format_ARGB32_Premultiplied);
    page.render(&canvas, QPoint(), QRegion(0, 0, kWidth, kShown));
    benchmark::DoNotOptimize(canvas.constBits());
}

void labels(benchmark::State& state)
{
    const QList<Preflight::Item> items = findings();
    for (auto _ : state) {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        column->setSpacing(12);
        for (const Preflight::Item& item : items) {
            auto* label = new QLabel(item.name.toUpper() + u'\n' + PreflightSheetTexts::issueHeadline(item) + u'\n'
                                     + item.value + u" → "_s + item.expected + u'\n' + item.fix);
            label->setWordWrap(true);
            column->addWidget(label);
        }
        layOutAndPaint(page);
    }
}

void issueCards(benchmark::State& state)
{
    const QList<Preflight::Item> items = findings();
    QTemporaryDir folder;
    Defaults defaults(folder.filePath(u"defaults.json"_s));
    PreflightSheetState sheet({}, defaults, BrandStore(folder.filePath(u"brands"_s), defaults));
    for (auto _ : state) {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        column->setSpacing(12);
        for (const Preflight::Item& item : items)
            column->addWidget(new PreflightIssueCard(sheet, item, false));
        layOutAndPaint(page);
    }
}

BENCHMARK(labels)->Iterations(10)->Apply(fiveRuns);
BENCHMARK(issueCards)->Iterations(10)->Apply(fiveRuns);

} // namespace

int main(int argc, char** argv)
{
    const OwnHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tarnwick::bench::runBesideBaseline(&argc, argv, [] {}, "issueCards/iterations:10/repeats:5",
                                       "labels/iterations:10/repeats:5", 3.0);
    return 0;
}
