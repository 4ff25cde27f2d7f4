#pragma once

#include "core/jobs/CancelFlag.h"
#include "media/compressor/CompressGroup.h"
#include "media/compressor/CompressPreview.h"
#include "media/compressor/CompressionJob.h"
#include "media/compressor/ImageMethod.h"
#include "media/compressor/PdfLevel.h"
#include "media/compressor/VideoCodec.h"
#include "media/compressor/VideoPlan.h"
#include "platform/time/Clock.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Defaults;
class TabModel;
class ToolTab;

namespace CompressSheet {

// The group's title ("Images"), localised.
QString title(Group group);
// "1 image", "3 images"; "1 Office file", "2 Office files".
QString countPhrase(Group group, qint64 count);
// The note under the Lock resolution switch for the group, localised.
QString lockNote(Group group);

// Where the lighter copies go.
enum class Destination { sameFolder, otherPane, replace, custom };

// The inputs of one size estimate.
struct EstimateKey {
    QList<QUrl> urls;
    double ratio = 0.5;
    bool allowJPEG = true;
    Compressor::ImageMethod method = Compressor::ImageMethod::compression;
    bool lockResolution = true;

    friend bool operator==(const EstimateKey&, const EstimateKey&) = default;
};

// The plan of the group's first video beside what it was made with.
struct VideoPlanLine {
    Compressor::VideoPlan plan;
    int sourceWidth = 0;
    int sourceHeight = 0;
    qint64 sourceVideo = 0;
    qint64 sourceAudio = 0;
};

// What the sheet stands on: the tool tab hosting it (none in a sheet over
// the window), the files it opens on when there is no tool tab (the active
// tab's selection), and the active tabs of the active and the other pane.
struct Host {
    QPointer<ToolTab> tool;
    std::function<QList<QUrl>()> selectedFiles;
    std::function<TabModel*()> activeTab;
    std::function<TabModel*()> otherTab;
};

// What the sheet works with; each left empty takes the process's own.
struct Services {
    Defaults* defaults = nullptr;                    // Defaults::standard()
    std::shared_ptr<Clock> clock;                    // Clock::system()
    Compressor::CompressPreview* preview = nullptr;  // CompressPreview::shared()
    CompressionJob::Reducer reducer;                 // CompressionJob::standardReducer()
    FileOps::TrashAction trash;                      // FileOps::trashWithOwnerWrite
    OperationJournal* journal = nullptr;             // OperationJournal::shared()
};

// The measured facts of a video source: its first video track's shown
// size, frame rate (25 when unknown), the file's length, whether it has a
// sound track, and the rates it was made with. None for a file without a
// video track or one that cannot be read. Blocking; not on the main thread.
std::optional<CompressionJob::VideoDetails> probeVideo(const QUrl& video);

} // namespace CompressSheet

// The state and logic of the "Reduce File Size" tool, whether it shows as a
// sheet or in a tool tab, without any widget: the sources sorted into
// groups, a target share per group, the debounced size estimate, the first
// video's plan line, and the start of the job on the selected group.
//
// Contract: main thread. Every field notifies through `changed` when a
// write changes it. While the job runs, the setters of the group and of
// the settings change nothing: what the run was started with stays what
// the tool shows. Nothing here waits on a disk: sizes, video facts and
// estimates are worked out on other threads and land as they arrive, and
// an estimate that a newer one has replaced never lands. Lock resolution
// is the store's "reduceLockResolution" flag.
class CompressSheetModel : public QObject {
    Q_OBJECT
public:
    // The wait after the last change of the key before an estimate runs.
    static constexpr std::chrono::milliseconds kEstimateDelay{250};

    explicit CompressSheetModel(CompressSheet::Host host, CompressSheet::Services services = {},
                                QObject* parent = nullptr);
    ~CompressSheetModel() override;

    // Sorts the sources into groups and opens on the first present group,
    // then reads the sources' sizes and probes the videos, off the main
    // thread. Once per model; later calls do nothing.
    void loadSources();
    // The view went away: no estimate lands any more and the preview keeps
    // no decoded pictures. The job goes on.
    void disappear();

    // The groups with files, in case order, and the files of each.
    const QMap<CompressSheet::Group, QList<QUrl>>& groups() const { return groups_; }
    QList<CompressSheet::Group> presentGroups() const;
    CompressSheet::Group group() const { return group_; }
    void setGroup(CompressSheet::Group group);
    // The selected group's files.
    QList<QUrl> files() const;
    // Their sizes in bytes once read; a file not read (yet) counts 0.
    qint64 totalBytes() const;
    // One file's size once read; 0 until then or when it cannot be read.
    qint64 fileSize(const QUrl& file) const { return sizes_.value(file, 0); }

    // The selected group's target share; 0.5 for a group never set.
    double ratio() const;
    // Stores `value` in steps of 0.05 (halves away from zero) between 0.05
    // and 0.95 for the selected group.
    void setRatio(double value);

    Compressor::VideoCodec codec() const { return codec_; }
    void setCodec(Compressor::VideoCodec codec);
    bool allowJPEG() const { return allowJPEG_; }
    void setAllowJPEG(bool allow);
    Compressor::ImageMethod imageMethod() const { return imageMethod_; }
    void setImageMethod(Compressor::ImageMethod method);
    Compressor::PDFMethod pdfMethod() const { return pdfMethod_; }
    void setPdfMethod(Compressor::PDFMethod method);
    bool lockResolution() const;
    void setLockResolution(bool on);
    CompressSheet::Destination destination() const { return destination_; }
    void setDestination(CompressSheet::Destination destination);
    const std::optional<QUrl>& customFolder() const { return customFolder_; }
    void setCustomFolder(const std::optional<QUrl>& folder);

    // The job of this sheet. A run still under way when the sheet goes
    // carries on to its end, and the job goes with it then.
    CompressionJob& job() { return *job_; }
    const CompressionJob& job() const { return *job_; }

    // What the probe learned of each video, as it arrives.
    const QHash<QUrl, CompressionJob::VideoDetails>& videoDetails() const { return videoDetails_; }
    void storeVideoDetails(const CompressionJob::VideoDetails& details, const QUrl& video);

    // The estimate's inputs: only for 1 to 8 pictures; the method is
    // compression while Lock resolution is on.
    std::optional<CompressSheet::EstimateKey> estimateKey() const;
    const std::optional<Compressor::CompressPreview::Estimate>& estimate() const { return estimate_; }
    bool estimating() const { return estimating_; }

    // The plan of the group's first video once it is probed.
    std::optional<CompressSheet::VideoPlanLine> videoPlan() const;
    // "clip.mov: 1280 × 720 at 1.2 Mbit/s (source 8.0) — good quality", or
    // until then the explanation chosen by Lock resolution.
    QString videoLine() const;
    QString lockNote() const { return CompressSheet::lockNote(group_); }

    // The files the tool opened on, the tab they came from and the tab of
    // the other side (the tool tab's when it still has them).
    QList<QUrl> sourceFiles() const;
    TabModel* sourceTab() const;
    TabModel* otherTab() const;

    // Why the chosen destination cannot take the copies: "Choose a folder"
    // for a custom destination without one, "The other pane is not a
    // writable folder" when the other side shows no plain folder; none
    // otherwise.
    std::optional<QString> destinationProblem() const;

    // Starts the job on the selected group; nothing while it runs, without
    // files, or while destinationProblem has a message.
    void run();

    // The file list's height in points: 20 a file and 60 more for each
    // failed one, 12 of padding, at most 640 when `wide` and 140 otherwise.
    int fileListHeight(bool wide) const;
    // Whether the results area shows the job's progress, its summary or
    // nothing, and the summary's totals over all the job's outcomes.
    enum class ResultsArea { nothing, progress, summary };
    ResultsArea resultsArea() const;
    std::pair<qint64, qint64> resultTotals() const;

Q_SIGNALS:
    void changed();

private:
    Compressor::ImageMethod pictureMethod(bool lock) const;
    void keyMaybeChanged();
    QCoro::Task<> refreshEstimate(QPointer<CompressSheetModel> model, std::shared_ptr<CancelFlag> token);
    QCoro::Task<> probeVideos(QPointer<CompressSheetModel> model, QList<QUrl> videos);
    QCoro::Task<> readSizes(QPointer<CompressSheetModel> model, QList<QUrl> files);

    const CompressSheet::Host host_;
    Defaults& defaults_;
    const std::shared_ptr<Clock> clock_;
    Compressor::CompressPreview& preview_;
    std::unique_ptr<CompressionJob> job_;

    bool loaded_ = false;
    QMap<CompressSheet::Group, QList<QUrl>> groups_;
    CompressSheet::Group group_ = CompressSheet::Group::images;
    QMap<CompressSheet::Group, double> ratios_;
    Compressor::VideoCodec codec_ = Compressor::VideoCodec::h264;
    bool allowJPEG_ = true;
    Compressor::ImageMethod imageMethod_ = Compressor::ImageMethod::compression;
    Compressor::PDFMethod pdfMethod_ = Compressor::PDFMethod::keepText;
    CompressSheet::Destination destination_ = CompressSheet::Destination::sameFolder;
    std::optional<QUrl> customFolder_;
    QHash<QUrl, CompressionJob::VideoDetails> videoDetails_;
    QHash<QUrl, qint64> sizes_;
    std::optional<CompressSheet::EstimateKey> lastKey_;
    std::shared_ptr<CancelFlag> estimateToken_;
    std::optional<Compressor::CompressPreview::Estimate> estimate_;
    bool estimating_ = false;
};

} // namespace tarnwick
