#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <mutex>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// The run of an outside program that makes a scene preview (Blender, the
// Cinema 4D interpreter, Ghostscript) through ProcessRunner: its standard
// output and error merged in arrival order and kept as the end of what it
// wrote, a time limit, an optional marker text that ends it, the caller's
// cancel and a memory limit. Blocking; any thread but the main one.
namespace tarnwick::SceneConverter {

// Output beyond this many characters (user-perceived ones) is cut to its
// last kKeptOutput, so a talkative program cannot fill memory.
inline constexpr qsizetype kMostOutput = 200'000;
inline constexpr qsizetype kKeptOutput = 100'000;

struct RunResult {
    // The end of everything the program wrote, at most kMostOutput
    // characters; the launch failure's sentence when it could not start.
    QString output{};
    // The time limit ended the run.
    bool timedOut = false;
    // The marker showed up while the program still ran, and ended it.
    bool stoppedOnMarker = false;
    // The caller's cancel ended the run.
    bool cancelled = false;

    bool operator==(const RunResult&) const = default;
};

// The output of one run as it grows. Any thread.
class RunState {
public:
    // Appends `text`, cutting the output as kMostOutput says. True when this
    // call found `marker` (the first time only): the search covers the
    // output's end, so a marker split over two pieces is found with the
    // second.
    bool append(const QString& text, const std::optional<QString>& marker);

    QString output() const;
    bool markerFound() const;

private:
    mutable std::mutex lock_;
    QString output_;
    bool found_ = false;
};

// What bounds a run besides its time limit.
struct RunControl {
    // The child's address space in bytes (none: the caller's).
    std::optional<quint64> addressSpace{};
    // Set by whoever may stop the run; none when nobody can.
    std::shared_ptr<const CancelFlag> cancel{};
    // The child's whole environment; this program's when absent.
    std::optional<QProcessEnvironment> environment{};
};

// Runs `executable` (a file URL) with `arguments`, standard input the null
// device, until it exits or is stopped: by `timeout` seconds passing, by
// `stopOn` appearing in its output, or by the cancel; a stopped program and
// what it started get SIGTERM, then SIGKILL. The exit status is not
// reported. Never throws: a launch failure is the result's output.
RunResult run(const QUrl& executable, const QStringList& arguments, double timeout,
              const std::optional<QString>& stopOn = std::nullopt, const RunControl& control = {});

} // namespace tarnwick::SceneConverter
