// Building and laying out the assistant's plan card of 12 steps, each with
// a destination, the full six chips and a count, and every note, beside
// plain labels of the same texts in one column, in the same run.
#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include "ui/command/PlanCard.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace tarnwick;

constexpr int kSteps = 12;
// The width goes to PlanCard::card as a double and is cut to int for the resize in layOut, so both
// sides of the comparison are laid out at 336.
constexpr double kWidth = 336;

// Both benchmarks call this before their loop, so making the steps stays out of the times. Steps
// 0, 3, 6 and 9 are moves and the other eight are copies.
QList<Agent::Preview> twelveSteps()
{
    QList<Agent::Preview> previews;
    const QString home = QDir::homePath();
    for (int i = 0; i < kSteps; ++i) {
        Agent::Step step(i % 3 == 0 ? Agent::Tool::move : Agent::Tool::copy);
        Agent::Preview preview(step);
        preview.summary = QStringLiteral("Copy 8 items (image, video · this week) to “Delivery %1”").arg(i + 1);
        for (int n = 0; n < 8; ++n)
            preview.targets.append(QUrl::fromLocalFile(home + QStringLiteral("/Job/shot-%1-%2.jpg").arg(i).arg(n)));
        preview.destination = QUrl::fromLocalFile(home + QStringLiteral("/Job/Delivery %1").arg(i + 1));
        preview.createsDestination = true;
        // Skipped names, locked files, a warning and a confirmation are all filled, so that each
        // step has something to say in every kind of note set here.
        preview.skipped = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                           QStringLiteral("d.jpg"), QStringLiteral("e.jpg")};
        for (int n = 0; n < 5; ++n)
            preview.locked.append(QUrl::fromLocalFile(home + QStringLiteral("/Job/locked-%1.psd").arg(n)));
        preview.warning = QStringLiteral("Three of the files are larger than 2 GB and take a while.");
        preview.confirm = QStringLiteral("moves 8 items out of the shared folder");
        previews.append(preview);
    }
    return previews;
}

// Every layout of the tree laid out at its widget's size, top down.
void layOut(QWidget& top)
{
    // The box is never shown, so no event lays it out and this has to be done by hand. The height
    // follows from the width because wrapped texts grow taller as they get narrower. The widget
    // needs a layout of its own before it comes here.
    top.resize(int(kWidth), top.heightForWidth(int(kWidth)));
    top.layout()->activate();
    // findChildren lists a parent before its descendants, and a layout sizes its widgets when
    // activated, so each inner layout finds its widget already at its final size. A layout already
    // up to date returns at once.
    for (QLayout* layout : top.findChildren<QLayout*>())
        layout->activate();
}

void planCard(benchmark::State& state)
{
    const QList<Agent::Preview> previews = twelveSteps();
    for (auto _ : state) {
        // The box lives for one iteration and owns what the column holds, so the time covers
        // building, layout and destruction, and no widgets pile up between iterations.
        QWidget box;
        auto* column = new QVBoxLayout(&box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(PlanCard::card(previews, kWidth));
        layOut(box);
        benchmark::DoNotOptimize(box.height());
    }
}

// PlanCard's own functions make the texts inside the timed loop, so the reference also pays for
// composing them and differs from the card in the widgets it builds.
void plainLabels(benchmark::State& state)
{
    const QList<Agent::Preview> previews = twelveSteps();
    for (auto _ : state) {
        QWidget box;
        auto* column = new QVBoxLayout(&box);
        column->setContentsMargins(0, 0, 0, 0);
        const auto add = [&](const QString& text, bool wraps) {
            auto* label = new QLabel(text);
            // Plain text spares QLabel its search for markup, and a file name with angle brackets
            // in it is shown as written.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(wraps);
            column->addWidget(label);
        };
        for (qsizetype i = 0; i < previews.size(); ++i) {
            const Agent::Preview& preview = previews[i];
            add(QString::number(i + 1), false);
            add(preview.summary, true);
            // A preview with no destination line would still get a label, an empty one.
            add(PlanCard::destinationLine(preview).value_or(QString()), false);
            const PlanCard::NameChips names = PlanCard::nameChips(preview);
            for (const QString& chip : names.chips)
                add(chip, false);
            add(PlanCard::moreLabel(names.total - names.chips.size()), false);
            // The notes take the zero-based index along with the whole list, while the number
            // label above shows i + 1.
            for (const PlanCard::Note& note : PlanCard::notes(preview, i, previews))
                add(note.text, true);
        }
        layOut(box);
        benchmark::DoNotOptimize(box.height());
    }
}

// These function names are the keys printRatios looks up. Adding Repetitions or Iterations would
// lengthen the benchmark's name, so both places must change together.
BENCHMARK(planCard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plainLabels)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public TimesReporter {
public:
    // Prints only when both times are above zero, which also keeps the division valid. A card of 6
    // ms beside labels of 3 ms prints 2.00x, just within the goal.
    void printRatios() const
    {
        const double card = time("planCard");
        const double labels = time("plainLabels");
        if (card > 0 && labels > 0)
            std::printf("plan card of %d steps beside plain labels of its texts: %.2fx (goal 2x at most)\n", kSteps,
                        card / labels);
    }
};

} // namespace

int main(int argc, char** argv) { return runViewBenchmarks<RatioReporter>(argc, argv); }
