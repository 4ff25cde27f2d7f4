#pragma once

#include "media/shots/ShotExport.h"
#include "media/shots/ShotTypes.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

class CancelFlag;
class Defaults;

// The split-video tool without its widgets: the video, its facts, the shot
// analysis with progress and Stop, the cuts, shots and kept shots derived
// from it for the stored sensitivity, the shots left out or merged away,
// the header's state and count, and one small picture per shot.
//
// Contract:
// - `pickSource` takes the last of the tool's sources that is a video (the
//   test may read a file, so it runs on the work pool) and starts the
//   analysis; with no video nothing starts and the phase stays idle.
// - An analysis reads the facts line and the duration, then analyses every
//   frame on the work pool; `progress` follows on the main thread. It ends
//   ready (the analysis kept), idle when stopped (facts and duration kept)
//   or failed with the engine's sentence.
// - `cuts`, `shots` and `kept` are derived on every call from the analysis,
//   the sensitivity and the merged and left-out ids; a shot's id is its
//   cut's frame, 0 for the first, so it survives a new sensitivity.
// - While the pictures are wanted (`setPicturesShown`), one picture per
//   shot is fetched in list order, one at a time on the work pool; a change
//   of the shot ids starts the fetch again, keeping pictures of surviving
//   ids.
// - `split` (only when ready with a kept shot) writes the kept shots into
//   a new "<video name> shots" folder (numbered when taken) in the chosen
//   folder, else the video's, re-encoded when the stored mode is "exact";
//   `progress` follows. It ends done (the files and the folder kept),
//   ready when stopped (nothing of it left on disk) or failed.
// - `stop` raises the cancel flag of the running analysis or save; it
//   changes no phase itself. Each run has a flag of its own.
// - The best-clips jobs are the sheet's (their area builds on this one):
//   `busy` and `switchLocked` cover the shots' work alone.
// Main thread; `changed` follows every change of what is shown and
// `busyChanged` every change of `busy`. The model may be destroyed while
// work runs: the work then drops its result.
class SplitVideoModel : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, analyzing, ready, splitting, done, failed };

    // The blocking work the model hands to the work pool.
    struct Engines {
        std::function<ShotDetect::Analysis(const QUrl&, const std::function<void(double)>&,
                                           const std::function<bool()>&)>
            analyze;
        std::function<QString(const QUrl&)> details;
        std::function<double(const QUrl&)> duration;
        std::function<QImage(const QUrl&, double)> picture;
        std::function<bool(const QUrl&)> isVideo;
        // The video, the kept shots, re-encoded or not, the parent folder
        // and the name before " shots", progress and stop.
        std::function<ShotDetect::ShotFiles(const QUrl&, const QList<ShotDetect::Shot>&, bool, const QUrl&,
                                            const QString&, const std::function<void(double)>&,
                                            const std::function<bool()>&)>
            save;

        // ShotDetect::analyze, the facts of SplitVideoFacts,
        // MediaConvert::isVideo and ShotDetect::exportIntoNewFolder.
        static Engines standard();
    };

    struct ShotEntry {
        int id = 0;
        ShotDetect::Shot shot;
        friend bool operator==(const ShotEntry&, const ShotEntry&) = default;
    };

    enum class StateColour { none, orange, green, danger };
    struct HeadState {
        QString text;  // empty: none
        StateColour colour = StateColour::none;
        friend bool operator==(const HeadState&, const HeadState&) = default;
    };

    // The settings "splitSensitivity" and "splitByMeaning" live in `store`.
    explicit SplitVideoModel(Defaults& store, Engines engines = Engines::standard(), QObject* parent = nullptr);
    ~SplitVideoModel() override;

    void pickSource(const QList<QUrl>& sources);
    void startAnalysis();
    void stop();

    const std::optional<QUrl>& source() const { return source_; }
    const QString& details() const { return details_; }
    double duration() const { return duration_; }
    const std::optional<ShotDetect::Analysis>& analysis() const { return analysis_; }
    double progress() const { return progress_; }
    Phase phase() const { return phase_; }
    // The sentence of a failed phase.
    const QString& failure() const { return failure_; }
    // Whether the source is still being chosen.
    bool picking() const { return picking_; }

    std::vector<int> cuts() const;
    QList<ShotEntry> shots() const;
    QList<ShotEntry> kept() const;
    const QSet<int>& merged() const { return merged_; }
    const QSet<int>& leftOut() const { return skipped_; }
    void setLeftOut(int id, bool out);
    // A click on a shot: left out or taken back, only when ready or done.
    void clickShot(int id);
    // Whether shots may be left out, taken back or merged: not while saving.
    bool shotsEditable() const;
    // The shot `id` joins the one before: its cut goes.
    void merge(int id);
    // Every merged cut comes back.
    void restoreCuts();

    // The save: "exact" in the stored "splitMode" re-encodes; anything else
    // keeps the quality.
    bool exact() const;
    void setExact(bool exact);
    // "Holiday shots"; "Video shots" without a video.
    QString folderName() const;
    // The folder chosen, else the video's; none without either.
    std::optional<QUrl> parentFolder() const;
    const std::optional<QUrl>& customParent() const { return customParent_; }
    void setCustomParent(const QUrl& folder);
    // "Saves to “Holiday shots” in Videos", "—" for the folder without one.
    QString destinationText() const;
    void split();
    const QList<QUrl>& made() const { return made_; }
    const std::optional<QUrl>& outputFolder() const { return outputFolder_; }
    // "3 files in “Holiday shots”".
    QString doneText() const;

    // "5 found", or "4 of 5" once anything was left out.
    QString badgeText() const;
    HeadState headState() const;
    // The number of kept shots while there is an analysis.
    std::optional<int> headCount() const;

    bool busy() const;
    // The page switch is locked while saving (not while analysing).
    bool switchLocked() const;

    double sensitivity() const;
    void setSensitivity(double value);
    bool byMeaning() const;
    void setByMeaning(bool value);

    const QHash<int, QImage>& pictures() const { return thumbs_; }
    // The moment a shot's picture shows: a quarter second in, or its middle
    // when shorter than half a second, never past the duration.
    static double pictureTime(const ShotDetect::Shot& shot, double duration);
    void setPicturesShown(bool shown);

Q_SIGNALS:
    void changed();
    void busyChanged(bool busy);

private:
    static QCoro::Task<> picking(QPointer<SplitVideoModel> model, QList<QUrl> sources);
    static QCoro::Task<> analysing(QPointer<SplitVideoModel> model, QUrl video, std::shared_ptr<CancelFlag> flag);
    static QCoro::Task<> fetchingPictures(QPointer<SplitVideoModel> model, quint64 round);
    static QCoro::Task<> saving(QPointer<SplitVideoModel> model, QUrl video, QList<ShotDetect::Shot> shots,
                                bool exact, QUrl parent, std::shared_ptr<CancelFlag> flag);
    // One main-thread call per value while the phase is `during`.
    static std::function<void(double)> progressTo(QPointer<SplitVideoModel> model, Phase during);
    void setPhase(Phase phase, const QString& failure = {});
    // After anything that may change the shot ids.
    void shotsMayHaveChanged();
    void restartPictures();

    Defaults& store_;
    Engines engines_;
    std::optional<QUrl> source_;
    QString details_;
    double duration_ = 0;
    std::optional<ShotDetect::Analysis> analysis_;
    double progress_ = 0;
    Phase phase_ = Phase::idle;
    QString failure_;
    bool picking_ = false;
    QSet<int> merged_;
    QSet<int> skipped_;
    QHash<int, QImage> thumbs_;
    std::optional<QUrl> customParent_;
    std::optional<QUrl> outputFolder_;
    QList<QUrl> made_;
    std::shared_ptr<CancelFlag> flag_;
    bool picturesShown_ = false;
    quint64 pictureRound_ = 0;
    QList<int> pictureIds_;
    bool busy_ = false;
};

} // namespace tarnwick
