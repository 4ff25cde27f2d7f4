// A million lines through the command line: `yes | head -n 1000000` run by
// the shell session and mirrored by the panel's output view, beside
// QPlainTextEdit::appendPlainText of the same text in one block.
#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include "actions/shell/CommandSession.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "ui/command/CommandLinePanel.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cstdio>

namespace tarnwick {
namespace {

// Measures how long a flood of short lines takes to get from a shell command into the panel's
// output view, against handing the view the same text directly. Both benchmarks use the one window
// and view in Fixture::instance, so each empties the view, with the clock paused, before the next
// pass. RatioReporter then divides the two times.
constexpr int kLines = 1'000'000;

struct Fixture {
    Fixture()
    {
        // The members are built before this body runs, so the variable is in place for the
        // commands but not while AppState is being made.
        qputenv("SHELL", "/bin/bash");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(panel);
        window.resize(1000, 600);
        window.show();
        QCoreApplication::processEvents();
    }

    // The order of the members counts: the state is built from the defaults and the panel from the
    // state. On the way out the window goes first and deletes the panel, its child, while the
    // state still lives.
    Defaults defaults{QDir::homePath() + QStringLiteral("/bench-defaults.json")};
    AppState state{Clock::system(), defaults};
    QWidget window;
    CommandLinePanel* panel = new CommandLinePanel(state, &window);
    // The benchmarks use this without a null check, so it must be set before they run.
    static inline std::unique_ptr<Fixture> instance;
};

void sessionAndPanel(benchmark::State& run)
{
    Fixture& fixture = *Fixture::instance;
    CommandSession& session = fixture.state.command();
    for (auto _ : run) {
        session.run(QStringLiteral("yes | head -n %1").arg(kLines), QDir::tempPath());
        // The wait has to keep handling events, or the session could not move on; the 50 ms limits
        // a round before isRunning() is asked again.
        while (session.isRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        // Updates still queued when the command ends belong to the measured time.
        QCoreApplication::processEvents();
        run.PauseTiming();
        // Each line is a "y" and its line break, so 2,000,000 characters are due; the check lets
        // up to 10 be missing.
        if (fixture.panel->output().document()->characterCount() < 2 * kLines - 10)
            run.SkipWithError("the output did not reach the view");
        // Without this, the next pass would start on a full view and its check could pass on old
        // output.
        session.clear();
        QCoreApplication::processEvents();
        run.ResumeTiming();
    }
}

void appendInOneBlock(benchmark::State& run)
{
    Fixture& fixture = *Fixture::instance;
    QPlainTextEdit& view = fixture.panel->output();
    QString text;
    text.reserve(2 * kLines);
    for (int i = 0; i < kLines; ++i)
        text += QStringLiteral("y\n");
    for (auto _ : run) {
        view.appendPlainText(text);
        // Handles the events the append has queued inside the timing, as the session's benchmark
        // does.
        QCoreApplication::processEvents();
        run.PauseTiming();
        view.clear();
        QCoreApplication::processEvents();
        run.ResumeTiming();
    }
}

BENCHMARK(sessionAndPanel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(appendInOneBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

class RatioReporter : public TimesReporter {
public:
    void printRatios() const
    {
        const double session = time("sessionAndPanel/iterations:1/repeats:5");
        const double block = time("appendInOneBlock/iterations:1/repeats:5");
        // A time that is not above zero prints nothing, which also keeps the division from a zero
        // baseline.
        if (session > 0 && block > 0)
            std::printf("a million lines through the session and panel beside one appendPlainText: %.2fx "
                        "(goal 2x at most)\n",
                        session / block);
    }
};

} // namespace
} // namespace tarnwick

int main(int argc, char** argv)
{
    return runWidgetBenchmarks<tarnwick::Fixture, tarnwick::RatioReporter>(argc, argv);
}
