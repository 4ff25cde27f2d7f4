// The folder comparison's entry list painting 2,000 rows with its delegate,
// beside QStyledItemDelegate's own painting of the same model's rows, into
// one image at the size of a pane. Goal: at most 3 times the standard
// delegate.
//   build/relwithdebinfo/bench/compare_entry_list_bench
#include "ui/compare/CompareEntryList.h"

#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 2'000;
constexpr int kWidth = 800;

// Rows of every status, a tenth of them with a lock reason.
CompareEntryListModel::Rows rows()
{
    CompareEntryListModel::Rows made;
    made.names = {u"Photos"_s, u"Backup"_s};
    for (int i = 0; i < kRows; ++i) {
        CompareEntry entry;
        entry.relPath = u"shoot %1/take %2/IMG_%3.jpg"_s.arg(i / 100).arg(i % 10).arg(i, 5, 10, QChar(u'0'));
        entry.status = CompareEntry::Status(i % 4);
        entry.leftSize = 1'000'000 + i;
        entry.rightSize = 2'000'000 + i;
        entry.leftDate = qint64(i) * 1'000'000'000;
        entry.rightDate = qint64(i % 3) * 1'000'000'000;
        if (i % 10 == 0)
            made.locked.insert(entry.relPath, u"it is locked on the receiving side"_s);
        made.group.append(std::move(entry));
    }
    return made;
}

class Fixture {
public:
    static std::unique_ptr<Fixture> instance;

    Fixture()
    {
        model.setRows(rows());
        delegate.setLayout(kWidth, CompareEntryDelegate::sideWidth(kWidth), false);
    }

    // Paints every row one under the other, as the list does while it
    // scrolls through them.
    void paintAll(const QStyledItemDelegate& painter)
    {
        image.fill(Qt::white);
        QPainter into(&image);
        QStyleOptionViewItem option;
        option.state = QStyle::State_Enabled;
        option.font = font;
        option.palette = palette;
        const int height = delegate.plainHeight();
        for (int row = 0; row < kRows; ++row) {
            option.rect = QRect(0, (row * height) % (image.height() - height), kWidth, height);
            painter.paint(&into, option, model.index(row));
        }
    }

    CompareEntryListModel model;
    CompareEntryDelegate delegate;
    QStyledItemDelegate standard;
    QImage image{kWidth, 1000, QImage::Format_ARGB32_Premultiplied};
    QFont font;
    QPalette palette;
};

std::unique_ptr<Fixture> Fixture::instance;

void entryDelegate(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    for (auto _ : state)
        fixture.paintAll(fixture.delegate);
}
BENCHMARK(entryDelegate)->Unit(benchmark::kMillisecond)->UseRealTime();

void standardDelegate(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    for (auto _ : state)
        fixture.paintAll(fixture.standard);
}
BENCHMARK(standardDelegate)->Unit(benchmark::kMillisecond)->UseRealTime();

class Reporter : public TimesReporter {
public:
    void printRatios() const
    {
        const double ours = time("entryDelegate");
        const double standard = time("standardDelegate");
        if (ours > 0 && standard > 0)
            std::printf("entry rows beside the standard delegate's: %.2fx (goal 3x at most)\n", ours / standard);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks<Fixture, Reporter>(argc, argv);
}
