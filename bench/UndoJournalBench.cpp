// The undo of a run that moved 2,000 files within one volume, beside
// rename(2) of the same files back, in the same run: the undo looks at each
// old place and moves without replacing, so it should cost no more than
// 1.5 times the renames alone.
#include "agent/run/UndoJournal.h"
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "TimesReporter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 2'000;

// Two folders on one volume, the files made in the first and moved by
// rename into the second before each timed pass.
class Folders {
public:
    static Folders& shared()
    {
        static Folders folders;
        return folders;
    }

    // Puts every file where the run moved it.
    void moveOut()
    {
        for (int item = 0; item < kItems; ++item)
            if (::rename(before_[item].constData(), after_[item].constData()) != 0)
                std::abort();
    }
    bool allBack() const
    {
        struct stat status;
        for (const QByteArray& path : before_)
            if (::lstat(path.constData(), &status) != 0)
                return false;
        return true;
    }

    const QList<QByteArray>& before() const { return before_; }
    const QList<QByteArray>& after() const { return after_; }
    const Agent::Journal& journal() const { return journal_; }

private:
    Folders()
    {
        const QByteArray root = nativePath(dir_.path());
        ::mkdir((root + "/Shots").constData(), 0755);
        ::mkdir((root + "/Shots/2025").constData(), 0755);
        for (int item = 0; item < kItems; ++item) {
            const QByteArray name = "/IMG_" + QByteArray::number(item) + ".jpg";
            before_.append(root + "/Shots" + name);
            after_.append(root + "/Shots/2025" + name);
            const int descriptor = ::open(before_.last().constData(), O_CREAT | O_WRONLY, 0644);
            if (descriptor < 0 || ::write(descriptor, "jpeg", 4) != 4)
                std::abort();
            ::close(descriptor);
            journal_.append(Agent::Entry::moved(fileURL(pathText(before_.last())), fileURL(pathText(after_.last()))));
        }
    }

    QTemporaryDir dir_;
    QList<QByteArray> before_;
    QList<QByteArray> after_;
    Agent::Journal journal_;
};

void BM_RenameBack(benchmark::State& state)
{
    Folders& folders = Folders::shared();
    for (auto _ : state) {
        state.PauseTiming();
        folders.moveOut();
        state.ResumeTiming();
        for (int item = 0; item < kItems; ++item)
            if (::rename(folders.after()[item].constData(), folders.before()[item].constData()) != 0)
                state.SkipWithError("a rename failed");
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_UndoJournal(benchmark::State& state)
{
    Folders& folders = Folders::shared();
    QTemporaryDir fontsHome;
    FontLibrary fonts(fontsHome.filePath(u"fonts.json"_s),
                      FontRegistration(fontsHome.filePath(u"links"_s), {}));
    for (auto _ : state) {
        state.PauseTiming();
        folders.moveOut();
        state.ResumeTiming();
        const QStringList stayed = QCoro::waitFor(Agent::undoJournal(folders.journal(), fonts));
        if (!stayed.isEmpty())
            state.SkipWithError("some moves stayed");
    }
    if (!folders.allBack())
        state.SkipWithError("the files are not back");
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_RenameBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UndoJournal)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Folders::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double renames = reporter.time("BM_RenameBack/repeats:5"); renames > 0)
        std::printf("undoJournal / rename(2): %.2f (goal: at most 1.5)\n", reporter.time("BM_UndoJournal/repeats:5") / renames);
    benchmark::Shutdown();
    return 0;
}
