#pragma once

#include "checks/preflight/PreflightMeasurements.h"
#include "checks/safezone/SafeZoneScan.h"
#include "checks/specs/SpecCheckResult.h"
#include "checks/specs/SpecTable.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// A folder of deliveries checked against a loaded delivery sheet: its
// videos matched to the rows, each delivered file measured and judged by
// the profile its row makes, its frames scanned when the row asks for the
// logo's place, subtitles or a safe zone, the subtitles of files that carry
// the same ones compared, and the groups summed up. Files are checked one
// after another; a stop is seen before each file and inside its
// measurement and scan, and the rows reached so far are still returned.
// Nothing throws and nothing is written.
namespace tarnwick::SpecCheck {

// Told before each file (how many are done, how many there are, the
// file's name) and once at the end (all done, an empty name), from the
// check's thread.
using Progress = std::function<void(int done, int total, const QString& current)>;
// Asked from the check's threads; true stops it.
using IsCancelled = std::function<bool()>;

// The parts of a check that read files, which a test may replace:
// measuring one file and scanning its frames (none when no frame was read
// or it was stopped).
struct Steps {
    std::function<Preflight::Measurements(const QUrl& file, const IsCancelled& isCancelled)> measure;
    std::function<std::optional<SafeZoneScan::Outcome>(const SafeZoneScan::Request& request,
                                                       const IsCancelled& isCancelled)>
        scan;

    static Steps real();
};

// The check on the work pool. `logoGuide` is the guide chosen to find the
// logo by, its files as the brand store gives them; none when no guide was
// chosen.
QCoro::Task<Result> run(SpecSheet::Table table, QUrl folder, bool recursive,
                        std::optional<SafeZoneScan::Guide> logoGuide, Progress progress, IsCancelled isCancelled,
                        Steps steps = Steps::real());

// The check in place, blocking its thread (never the main one).
Result runNow(const SpecSheet::Table& table, const QUrl& folder, bool recursive,
              const std::optional<SafeZoneScan::Guide>& logoGuide, const Progress& progress,
              const IsCancelled& isCancelled, const Steps& steps = Steps::real());

} // namespace tarnwick::SpecCheck
