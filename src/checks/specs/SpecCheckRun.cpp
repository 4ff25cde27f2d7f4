/*
 * Matches a folder's files to the sheet's rows, then checks the matched files one by one and
 * stores a report in each row reached. checkFile() measures and judges a file and calls
 * scanFrames() only when the row asks for something seen in the picture. Subtitle looks gather in
 * one map shared through Context, because files can be compared only after the loop has ended. The
 * subtitle items are then added to the reports, and the groups are counted last.
 */
#include "checks/specs/SpecCheckRun.h"

#include "checks/preflight/ComplianceEngine.h"
#include "checks/specs/GroupSummaries.h"
#include "checks/specs/LogoPosition.h"
#include "checks/specs/PlatformSafeZones.h"
#include "checks/specs/RowMatching.h"
#include "checks/specs/RowProfile.h"
#include "checks/specs/SubtitleStyle.h"
#include "checks/specs/UnscannedLength.h"
#include "checks/video/VideoPreflight.h"
#include "platform/threads/OnWorkPool.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecCheck {
namespace {

// Frames scanned for a safe-zone verdict, and for the logo's place or the
// subtitles alone.
constexpr int kSafeZoneSamples = 40;
constexpr int kLookSamples = 16;

// What one check carries from file to file.
struct Context {
    // References to the arguments and locals of runNow(), so a Context must not outlive that call.
    const std::optional<SafeZoneScan::Guide>& logoGuide;
    const IsCancelled& isCancelled;
    const Steps& steps;
    // Written by scanFrames() for one file after another, read by runNow() once after the loop.
    QMap<QString, SubtitleLooks>& looks;
};

// The row's frame checks from the scan of its file, whose length was
// measured as `duration`: the safe-zone items (with a note saying why when
// only the sheet's note asked for them), the logo's place, the subtitles'
// looks kept for comparing later. A video of unknown length is not scanned
// and says so: sampled at its start alone, it would pass on one frame.
void scanFrames(const SpecSheet::Row& row, const QUrl& file, const PreflightProfile& profile, double duration,
                const Context& context, Preflight::Report& report)
{
    const bool safeZone = row.wantsSafeZone();
    const bool logo = row.logoTopLeft.value_or(false);
    const bool subtitles = !row.subtitles.isEmpty();
    PreflightProfile::SafeZone zone = SpecCheck::safeZone(row);
    // Assigned in every case, so the optional holds a value when it is dereferenced below. A row
    // that asks for subtitles alone gets false, and its request then carries no logo guide.
    zone.logo = logo || safeZone;
    const QString format = formatText(row.width, row.height);

    // The finite test is needed beside the comparison: NaN <= 0 is false, and infinity is above
    // zero, so both would otherwise reach the scan.
    if (!std::isfinite(duration) || duration <= 0) {
        if (safeZone)
            report.items.append(unscannedSafeZoneItems(zone));
        if (logo)
            report.items.append(logoItemUnscanned(zone));
        // The row is still entered, with no look, zero frames and false, so the later comparison
        // knows of a file that was not scanned.
        if (subtitles)
            context.looks.insert(row.name, SubtitleLooks{row.subtitles, format, std::nullopt, 0, false});
        return;
    }

    SafeZoneScan::Request request;
    request.url = file;
    request.kind = Preflight::Kind::video;
    request.zone = zone;
    request.profile = profile;
    request.duration = duration;
    if (*zone.logo)
        request.guide = context.logoGuide;
    // One scan serves all the row's wishes, and the safe zone decides its size: a row wanting safe
    // zone and logo gets 40 samples, one wanting only logo or subtitles gets 16.
    request.samples = safeZone ? kSafeZoneSamples : kLookSamples;
    request.looks = subtitles;
    const std::optional<SafeZoneScan::Outcome> outcome = context.steps.scan(request, context.isCancelled);
    if (!outcome)
        return;

    if (safeZone) {
        // Taken by value, since the note may be extended before the item is moved into the report.
        for (Preflight::Item item : outcome->items) {
            if (!row.safeZone) {
                item.note += (item.note.isEmpty() ? u""_s : u" "_s)
                    + u"Checked because the sheet's note asks for it: “"_s + row.note + u"”."_s;
            }
            report.items.append(std::move(item));
        }
        report.safeZone = outcome->snapshot;
    }
    if (logo) {
        report.items.append(logoItem(outcome->marked, zone, context.logoGuide));
        const bool shown = std::any_of(outcome->marked.begin(), outcome->marked.end(),
                                       [](const SafeZoneCheck::Frame& frame) { return frame.logo.has_value(); });
        // A snapshot already set by the safe-zone branch is kept. For a logo check alone, one is
        // attached only if the logo was found in at least one frame.
        if (!report.safeZone && shown)
            report.safeZone = outcome->snapshot;
    }
    if (subtitles) {
        // The looks of all marked frames are pooled and reduced to one typical look, which stands
        // for the whole file in the comparison.
        QList<TitleLook> seen;
        for (const SafeZoneCheck::Frame& frame : outcome->marked)
            seen.append(frame.looks);
        context.looks.insert(row.name,
                             SubtitleLooks{row.subtitles, format, TitleLook::typical(seen), outcome->frames, true});
    }
}

// Judges one file: the row becomes a profile, the file is measured, and the engine compares the
// two. Items from the frame scan and the sheet's note are appended after the engine's own, so the
// report's items must be moved in first.
Preflight::Report checkFile(const SpecSheet::Row& row, const QUrl& file, const Context& context)
{
    const PreflightProfile profile = SpecCheck::profile(row);
    const Preflight::Measurements measured = context.steps.measure(file, context.isCancelled);
    ComplianceEngine engine{measured, profile, {}};
    engine.run();
    Preflight::Report report;
    report.url = file;
    report.kind = measured.kind;
    report.profileName = u"Spec sheet · row "_s + QString::number(row.line) + u" · "_s + row.group;
    report.items = std::move(engine.items);
    if (row.logoTopLeft.value_or(false) || !row.subtitles.isEmpty() || row.wantsSafeZone())
        scanFrames(row, file, profile, measured.file.duration, context, report);
    if (!row.note.isEmpty()) {
        report.items.append({Preflight::Section::deliverySheet, u"SPEC_NOTE"_s, u"Status/Note"_s, row.note,
                             Preflight::Status::info, {}, {},
                             u"From the sheet's unlabelled column; not used for the verdict."_s});
    }
    return report;
}

} // namespace

Steps Steps::real()
{
    return {[](const QUrl& file, const IsCancelled& isCancelled) {
                return VideoPreflight::measureNow(file, [](double) {}, isCancelled, 1.0);
            },
            [](const SafeZoneScan::Request& request, const IsCancelled& isCancelled) {
                return SafeZoneScan::scanNow(request, isCancelled);
            }};
}

Result runNow(const SpecSheet::Table& table, const QUrl& folder, bool recursive,
              const std::optional<SafeZoneScan::Guide>& logoGuide, const Progress& progress,
              const IsCancelled& isCancelled, const Steps& steps)
{
    QElapsedTimer clock;
    clock.start();
    Matching matching = match(table.rows, candidates(folder, recursive));
    // Indexes of the rows that have a file, so progress counts files and not rows. With 5 rows of
    // which 3 have files, the calls are 0, 1 and 2 of 3, then 3 of 3 at the end.
    QList<qsizetype> work;
    for (qsizetype i = 0; i < matching.rows.size(); ++i) {
        if (matching.rows[i].file)
            work.append(i);
    }
    const int total = int(work.size());
    QMap<QString, SubtitleLooks> looks;
    const Context context{logoGuide, isCancelled, steps, looks};
    for (int done = 0; done < total; ++done) {
        // Rows not reached keep their file but no report, so their status is info; the steps after
        // the loop still run on what was done.
        if (isCancelled())
            break;
        // A reference into the list, so the report lands in the row itself; the list must not grow
        // or shrink while the loop runs.
        RowResult& result = matching.rows[work[done]];
        progress(done, total, result.file->fileName());
        result.report = checkFile(result.row, *result.file, context);
    }
    // Sent after a stop as well, so a listener always sees the count reach the total.
    progress(total, total, QString());

    // Each row name's subtitle item goes to the first row of that name.
    const QMap<QString, Preflight::Item> styles = subtitleStyleItems(looks);
    for (auto style = styles.cbegin(); style != styles.cend(); ++style) {
        const auto first = std::find_if(matching.rows.begin(), matching.rows.end(),
                                        [&](const RowResult& row) { return row.row.name == style.key(); });
        // After a stop, or for a missing file, the first row may have no report to take the item.
        if (first != matching.rows.end() && first->report)
            first->report->items.append(*style);
    }

    Result result;
    // Must come after the subtitle items, which can change whether a row passes, and before the
    // rows are moved out of `matching`.
    result.groups = groupSummaries(matching.rows, table.groups);
    result.rows = std::move(matching.rows);
    result.extras = std::move(matching.extras);
    result.warnings = table.warnings;
    result.unusedColumns = table.unusedColumns;
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    return result;
}

QCoro::Task<Result> run(SpecSheet::Table table, QUrl folder, bool recursive,
                        std::optional<SafeZoneScan::Guide> logoGuide, Progress progress, IsCancelled isCancelled,
                        Steps steps)
{
    // The lambda captures by reference. That holds because the parameters are taken by value and
    // live in the coroutine's frame, which stays until the awaited work is done.
    co_return co_await onWorkPool(
        [&] { return runNow(table, folder, recursive, logoGuide, progress, isCancelled, steps); });
}

} // namespace tarnwick::SpecCheck
