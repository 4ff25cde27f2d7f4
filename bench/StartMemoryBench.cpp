// The peak memory of the program started on a folder of 100,000 files,
// beside another file manager started on the same folder in the same run:
// each on one X server of the run's own, with a private session bus that
// starts no service, and a home made empty for every start. The peak is the
// started process's resident high-water mark (VmHWM), read once the process
// has stopped growing.

#include "support/PrivateSessionBus.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 100'000;
// A file manager that grows no more for this long has listed the folder.
constexpr qint64 kSettledMs = 3'000;
constexpr qint64 kLongestMs = 60'000;
const char* const kReference = "/usr/bin/dolphin";

// 100,000 files of 4 KiB (holes, so the disk is not filled) dated half a
// year back: a settled folder, as a large photo or render folder is.
class LargeFolder {
public:
    LargeFolder()
    {
        const QByteArray root = QFile::encodeName(dir_.path());
        const int folder = ::open(root.constData(), O_RDONLY | O_DIRECTORY);
        const timespec dated[2] = {{1'780'000'000, 0}, {1'780'000'000, 0}};
        char name[32];
        for (int index = 1; index <= kFiles; ++index) {
            std::snprintf(name, sizeof name, "file-%06d.txt", index);
            const int file = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (file < 0 || ::ftruncate(file, 4096) != 0 || ::futimens(file, dated) != 0)
                std::abort();
            ::close(file);
        }
        ::close(folder);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// One X server for the whole run; it names its display on its output.
class XServer {
public:
    XServer()
    {
        server_.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1440x900x24"_s,
                                   u"-nolisten"_s, u"tcp"_s});
        if (server_.waitForReadyRead(30'000))
            display_ = u":"_s + QString::fromLatin1(server_.readLine().trimmed());
    }
    ~XServer()
    {
        server_.kill();
        server_.waitForFinished();
    }
    const QString& display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

XServer* server = nullptr;
LargeFolder* folder = nullptr;

qint64 statusKiB(qint64 pid, const char* field)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts `program` on the folder and answers its peak in MiB once it grew
// no more for kSettledMs; -1 when it ended or never settled.
double peakOf(const QString& program, const QStringList& arguments, double& settledSeconds)
{
    QTemporaryDir home;
    tarnwick::test::PrivateSessionBus bus;
    if (!bus.start())
        return -1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SESSION_MANAGER"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(u"DISPLAY"_s, server->display());
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    environment.insert(u"HOME"_s, home.path());
    for (const auto& [variable, sub] : {std::pair{"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},
                                        {"XDG_CACHE_HOME", "/cache"}, {"XDG_STATE_HOME", "/state"},
                                        {"XDG_RUNTIME_DIR", "/runtime"}}) {
        const QString path = home.path() + QLatin1StringView(sub);
        ::mkdir(QFile::encodeName(path).constData(), 0700);
        environment.insert(QString::fromLatin1(variable), path);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    // As a desktop launcher starts it: from the home, not from wherever the
    // benchmark runs (a work copy there is read for its changes).
    process.setWorkingDirectory(home.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    QElapsedTimer clock;
    clock.start();
    qint64 peak = 0;
    qint64 grewAt = 0;
    while (process.state() == QProcess::Running && clock.elapsed() < kLongestMs) {
        const qint64 now = statusKiB(process.processId(), "VmHWM");
        if (now > peak) {
            peak = now;
            grewAt = clock.elapsed();
        }
        if (clock.elapsed() - grewAt >= kSettledMs)
            break;
        QThread::msleep(50);
    }
    const bool settled = process.state() == QProcess::Running && clock.elapsed() - grewAt >= kSettledMs;
    settledSeconds = double(grewAt) / 1000.0;
    process.terminate();
    if (!process.waitForFinished(5'000)) {
        process.kill();
        process.waitForFinished();
    }
    return settled ? double(peak) / 1024.0 : -1;
}

void measure(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    if (server->display().isEmpty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError(("not installed: " + program.toStdString()).c_str());
        return;
    }
    double peak = 0;
    double settled = 0;
    for (auto _ : state) {
        peak = peakOf(program, arguments, settled);
        state.SetIterationTime(settled);
    }
    if (peak < 0)
        state.SkipWithError("the program ended or kept growing for a minute");
    state.counters["peak_MiB"] = peak;
}

void tarnwickStart(benchmark::State& state)
{
    measure(state, QStringLiteral(TARNWICK_PROGRAM), {folder->path()});
}

void referenceStart(benchmark::State& state)
{
    measure(state, QString::fromLatin1(kReference), {u"--new-window"_s, folder->path()});
}

void fiveStarts(benchmark::internal::Benchmark* run)
{
    run->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kSecond);
}

BENCHMARK(tarnwickStart)->Apply(fiveStarts);
BENCHMARK(referenceStart)->Apply(fiveStarts);

// The console table, keeping each benchmark's median peak.
class PeakReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median" && run.counters.count("peak_MiB"))
                peaks_[run.run_name.function_name] = run.counters.at("peak_MiB");
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double peak(const std::string& name) const
    {
        const auto found = peaks_.find(name);
        return found == peaks_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> peaks_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    XServer display;
    LargeFolder large;
    server = &display;
    folder = &large;
    PeakReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.peak("tarnwickStart");
    const double reference = reporter.peak("referenceStart");
    if (ours > 0 && reference > 0)
        std::printf("peak with a folder of %d files open, beside %s (medians): %.1f MiB / %.1f MiB = %.3fx (goal: at "
                    "most 1x)\n",
                    kFiles, kReference, ours, reference, ours / reference);
    benchmark::Shutdown();
    return 0;
}
