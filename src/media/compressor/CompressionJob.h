#pragma once

#include "core/fileops/FileOpsTrash.h"
#include "core/jobs/CancelFlag.h"
#include "core/journal/OperationJournal.h"
#include "media/compressor/CompressGroup.h"
#include "media/compressor/CompressOutcome.h"
#include "media/compressor/ImageMethod.h"
#include "media/compressor/PdfLevel.h"
#include "media/compressor/ReduceProgress.h"
#include "media/compressor/SourceReplacement.h"
#include "media/compressor/VideoCodec.h"
#include "media/compressor/VideoPlan.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace tarnwick {

class TabModel;

// One pass of the "Reduce File Size" tool over files of one group: at most
// two files at once (PDFs one by one), never two whose copies would compete
// for one name, each reduced on the thread pool; results and failures kept
// in the order of the list, a bar that never moves back, and at the end the
// tabs reloaded and the first result selected.
//
// Contract: an observable object of the main thread; each field notifies
// only when a write changes it. The work of a file runs off the main
// thread and touches no field: its progress and result are posted back.
// Cancel stops new files from starting and is passed to the reducers that
// can stop (videos, PDFs, Office packages), which stop their child programs.
class CompressionJob : public QObject {
    Q_OBJECT
public:
    // What the sheet's probe learned of a video source.
    struct VideoDetails {
        int width = 0;  // as shown
        int height = 0;
        double fps = 0;
        double duration = 0;  // seconds
        bool hasAudio = false;
        Compressor::SourceBitrates source;

        friend bool operator==(const VideoDetails&, const VideoDetails&) = default;
    };

    // The run's settings.
    struct Request {
        QList<QUrl> files;  // in the order the user sees them
        CompressSheet::Group group = CompressSheet::Group::images;
        Compressor::VideoCodec codec = Compressor::VideoCodec::h264;
        bool allowJPEG = true;
        Compressor::ImageMethod imageMethod = Compressor::ImageMethod::compression;
        Compressor::PDFMethod pdfMethod = Compressor::PDFMethod::keepText;
        double ratio = 0.5;  // each file's target as a share of its size
        bool lockResolution = true;
        std::optional<QUrl> destination;  // the results' folder; none: beside each source
        bool replace = false;             // each result takes its original's place
    };

    // The work of one file, on a pool thread: the lighter copy, or an Error
    // whose message is the sentence for the user. `progress` may be called
    // from any thread.
    using Reducer = std::function<Compressor::Outcome(const QUrl& source, qint64 targetBytes, const Request& request,
                                                      const std::function<void(double)>& progress,
                                                      const CancelFlag& flag)>;

    // Pictures through Compressor::reducePicture; videos through
    // reduceVideo in MPEG-4 with progress and cancel; PDFs as pages through
    // reducePDFAsImages only when Lock resolution is off, else with their
    // text through reducePDF; Office packages through reduceOffice.
    static Reducer standardReducer();

    using Failure = std::pair<QUrl, QString>;
    using Result = std::pair<QUrl, Compressor::Outcome>;

    explicit CompressionJob(Reducer reduce = standardReducer(),
                            FileOps::TrashAction trash = FileOps::trashWithOwnerWrite,
                            OperationJournal* journal = nullptr, QObject* parent = nullptr);
    ~CompressionJob() override;

    bool running() const { return running_; }
    // Sources being reduced now, in the order they started.
    const QList<QUrl>& active() const { return active_; }
    const Compressor::ReduceProgress<QUrl>& meter() const { return meter_; }
    // Sources reduced and those that failed, each in input order.
    const QList<Result>& outcomes() const { return outcomes_; }
    const QList<Failure>& failures() const { return failures_; }
    bool cancelled() const { return cancelled_; }
    // Each source's first position in the list.
    const QHash<QUrl, qsizetype>& order() const { return order_; }
    // The one flag of every run of this job, shared with the reducers.
    const std::shared_ptr<CancelFlag>& flag() const { return flag_; }

    // Forgets the last run and starts a new one, which begins once the event
    // loop turns; nothing while a run is under way. `revealTab` selects the
    // first result and both tabs are reloaded at the end (each once).
    void start(const Request& request, TabModel* revealTab, TabModel* sourceTab);
    void cancel();

    // "Reducing…", "Reducing clip.mov…" or "Reducing a.png and b.png…".
    QString statusText() const;
    // The meter's share of the first active file; 0 without one.
    double currentFileFraction() const;

Q_SIGNALS:
    void runningChanged();
    void activeChanged();
    void meterChanged();
    void outcomesChanged();
    void failuresChanged();
    void cancelledChanged();
    void orderChanged();

private:
    struct Run;
    struct Mailbox;
    // A result on its way back: the copy (with its source's move when it
    // replaces it) or the failure's sentence.
    using Answer = std::variant<Compressor::SourceSwap, QString>;

    void begin(quint64 generation, QHash<QUrl, QString> keys);
    void fill();
    void launch(const QUrl& source);
    void reportProgress(quint64 generation, const QUrl& source, double fraction);
    void record(quint64 generation, const QUrl& source, Answer answer);
    void end();
    qsizetype rank(const QUrl& source) const;

    const Reducer reduce_;
    const FileOps::TrashAction trash_;
    OperationJournal* const journal_;
    const std::shared_ptr<CancelFlag> flag_ = std::make_shared<CancelFlag>();

    bool running_ = false;
    QList<QUrl> active_;
    Compressor::ReduceProgress<QUrl> meter_;
    QList<Result> outcomes_;
    QList<Failure> failures_;
    bool cancelled_ = false;
    QHash<QUrl, qsizetype> order_;

    std::unique_ptr<Run> run_;
    quint64 generation_ = 0;
    const std::shared_ptr<Mailbox> mailbox_;
};

} // namespace tarnwick
