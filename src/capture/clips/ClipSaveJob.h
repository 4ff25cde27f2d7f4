#pragma once

#include "capture/transcripts/ClipProposals.h"
#include "media/shots/ShotExport.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

class CancelFlag;

// Writes the clips a user keeps out of a video, each a video file of its
// own, into a new "<video name> clips" folder (" 2", " 3" … when the name
// is taken: the folder is made by a call that fails on any existing entry,
// so no earlier folder is written into).
//
// Contract:
// - `save` starts a save and returns at once; it is refused (false) while
//   one runs, since the older save's files would share the folder's name.
//   The clips are cut from their start to their end, in order, named by
//   ClipFinder::fileName; `exact` re-encodes (MPEG-4), else the video's
//   own quality and container are kept. The folder is made in `into`, else
//   beside the video.
// - A save ends `done` (`made` and `folder` set, then `onDone` runs once),
//   `idle` when its flag was raised (no file and no folder of it left;
//   `made` keeps the last successful save's files) or `failed` with the
//   export's sentence. Progress of a save that is no longer running is
//   dropped.
// - Each save has a cancel flag of its own (`flag`); raising it stops only
//   that save.
// Main thread; `changed` follows every change. The job may be destroyed
// while a save runs: the save is stopped and drops its result.
class ClipSaveJob : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, saving, done, failed };

    // The blocking export, replaced in tests that need to hold it.
    using Export = std::function<ShotDetect::ShotFiles(
        const QUrl& video, const QList<ShotDetect::Shot>& ranges, bool exact, const QUrl& parent,
        const QString& folderName, const std::optional<QStringList>& names,
        const std::function<void(double)>& progress, const std::function<bool()>& isCancelled)>;

    explicit ClipSaveJob(QObject* parent = nullptr, Export exporter = ShotDetect::exportNamedIntoNewFolder);
    ~ClipSaveJob() override;

    Phase phase() const { return phase_; }
    // The sentence of a failed save; empty otherwise.
    QString failure() const { return failure_; }
    double progress() const { return progress_; }
    QList<QUrl> made() const { return made_; }
    std::optional<QUrl> folder() const { return folder_; }
    std::shared_ptr<CancelFlag> flag() const { return flag_; }

    bool save(const std::vector<ClipFinder::Clip>& clips, const QUrl& video, bool exact,
              const std::optional<QUrl>& into, std::function<void()> onDone);
    // A save that ended done or failed no longer shows: the phase goes back
    // to idle (`made` and `folder` stay). Idle and saving are left alone.
    void reset();

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> saving(QPointer<ClipSaveJob> job, QUrl video, QList<ShotDetect::Shot> ranges,
                                QStringList names, bool exact, QUrl parent, std::shared_ptr<CancelFlag> flag);
    std::function<void(double)> progressTo(std::shared_ptr<CancelFlag> flag);
    void finish(Phase phase, const QString& failure = {});

    Export export_;
    Phase phase_ = Phase::idle;
    QString failure_;
    double progress_ = 0;
    QList<QUrl> made_;
    std::optional<QUrl> folder_;
    std::shared_ptr<CancelFlag> flag_;
    std::function<void()> onDone_;
};

} // namespace tarnwick
