#include "agent/planner/ShotSplitting.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/shots/CutSelection.h"
#include "media/shots/ShotAnalysis.h"
#include "media/shots/ShotExport.h"
#include "media/shots/SplitSettings.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

namespace {

// A new folder "<stem> shots", "<stem> shots 2" … in `parent`, made by a
// call that fails when anything holds the name, so no folder of the user's
// is ever taken for ours.
QUrl makeClipFolder(const QUrl& parent, const QString& stem)
{
    const QString first = stem + u" shots"_s;
    for (qint64 number = 1; number <= maximumNameTries; ++number) {
        const QString name = number == 1 ? first : first + u' ' + QString::number(number);
        const QUrl folder = childURL(parent, name);
        if (const NameFault fault = nameFault(name); fault != NameFault::none)
            throw PosixError(ENAMETOOLONG, localized(u"Couldn't make the folder “%1”: %2"_s)
                                               .arg(name, nameFaultReason(fault)));
        const int error = makeFolder(nativePath(folder));
        if (error == 0)
            return folder;
        if (error != EEXIST)
            throw PosixError(error, localized(u"Couldn't make the folder “%1”: %2"_s)
                                        .arg(displayName(folder), errorReason(error)));
    }
    throw PosixError(EEXIST, localized(u"Couldn't make the folder “%1”: %2"_s).arg(first, errorReason(EEXIST)));
}

} // namespace

ShotClips splitIntoShots(const QUrl& video, const std::optional<QUrl>& into, const CancelFlag& cancel,
                         const Defaults& settings)
{
    const auto stopped = [&cancel] { return cancel.isCancelled(); };
    const ShotDetect::Analysis analysis = ShotDetect::analyze(video, {}, stopped);
    const double sensitivity = ShotDetect::splitSensitivity(settings);
    const QList<ShotDetect::Shot> shots =
        ShotDetect::shots(analysis, ShotDetect::cuts(analysis, sensitivity, ShotDetect::kCutMargin));
    if (shots.size() < 2)
        throw ShotDetect::ShotError::failed(lastPathComponent(video), u"one shot only — nothing to split."_s);
    const bool exact = ShotDetect::splitsExactly(settings);
    const QUrl parent = into.value_or(fileURL(parentPath(video)));
    const QUrl folder = makeClipFolder(parent, nameWithoutExtension(video));
    try {
        return {folder, ShotDetect::exportShots(video, shots, exact, folder, std::nullopt, {}, cancel)};
    } catch (...) {
        // Only an empty folder goes: the export has taken its clips back.
        ::rmdir(nativePath(folder).constData());
        throw;
    }
}

} // namespace tarnwick::Agent
