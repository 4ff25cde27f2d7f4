/*
 * Runs shot detection over one video, turns the cuts found at the saved sensitivity into shots and
 * exports them as clips into a new folder. The same stop check is handed to the analysis and to
 * the export, so a cancel can end either.
 */
#include "agent/planner/ShotSplitting.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/shots/CutSelection.h"
#include "media/shots/ShotAnalysis.h"
#include "media/shots/ShotExport.h"
#include "media/shots/SplitSettings.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

ShotClips splitIntoShots(const QUrl& video, const std::optional<QUrl>& into, const CancelFlag& cancel,
                         const Defaults& settings)
{
    // Refers to the caller's flag instead of copying its state, so a cancel made while a call
    // below is running is seen.
    const auto stopped = [&cancel] { return cancel.isCancelled(); };
    const ShotDetect::Analysis analysis = ShotDetect::analyze(video, {}, stopped);
    const double sensitivity = ShotDetect::splitSensitivity(settings);
    const QList<ShotDetect::Shot> shots =
        ShotDetect::shots(analysis, ShotDetect::cuts(analysis, sensitivity, ShotDetect::kCutMargin));
    // An empty shot list lands here too and gets the same message.
    if (shots.size() < 2)
        throw ShotDetect::ShotError::failed(lastPathComponent(video), u"one shot only — nothing to split."_s);
    const bool exact = ShotDetect::splitsExactly(settings);
    const QUrl parent = into.value_or(fileURL(parentPath(video)));
    ShotDetect::ShotFiles made = ShotDetect::exportIntoNewFolder(video, shots, exact, parent, nameWithoutExtension(video),
                                                                 {}, stopped);
    return {made.folder, std::move(made.files)};
}

} // namespace tarnwick::Agent
