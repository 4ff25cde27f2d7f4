#pragma once

#include "core/fileops/FileOpsTrash.h"
#include "core/jobs/CancelFlag.h"
#include "core/journal/OperationJournal.h"
#include "fonts/convert/FontConvert.h"
#include "media/audio/AudioSettings.h"
#include "media/convert/GIFOptions.h"
#include "media/convert/MediaConvert.h"
#include "media/convert/VideoSize.h"
#include "media/documents/DocumentConvert.h"
#include "media/images/ImageConvertOptions.h"
#include "media/images/ImageFormat.h"
#include "media/models/ModelConvert.h"
#include "media/subtitles/SubtitleConvert.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tarnwick {

class TabModel;

// One conversion the convert tool set up: a list of files converted one
// after another through the engine of the chosen kind, with the progress,
// outputs and failures the sheet shows, cancel, the optional trashing of the
// sources and the first output selected in the destination's tab.
//
// Contract:
// - Lives on the main thread; every field is written there and has its own
//   change signal, emitted only when a write changes the value (a NaN is
//   always a change); `failuresChanged` comes with every write.
// - Each file converts on the work pool, one at a time; the main thread
//   only starts the work and applies its result. Engines report progress
//   from any thread; each report is posted to the main thread tagged with
//   its run and file, and one that arrives after its file is over is
//   dropped.
// - Outputs are the engines' own: each engine makes its files aside and
//   publishes them whole without replacing anything, so a failed or
//   cancelled file leaves no output of its own.
// - With "trash sources", a source goes to the Trash only when it produced
//   at least one output and every output it produced is on the disk and is
//   not the source itself; one the Trash refuses becomes a failure. The
//   moves are one journal entry.
class ConversionJob : public QObject {
    Q_OBJECT
public:
    // What a run does; every file of the run gets the same task.
    struct Task {
        struct Image {
            ImageFormat format;
            ImageConvertOptions options;
        };
        struct Video {
            MediaConvert::VideoFormat format;
            MediaConvert::VideoSize size;
            MediaConvert::GIFOptions gif;
        };
        struct Audio {
            MediaConvert::AudioFormat format;
            MediaConvert::AudioOptions options;
        };
        struct Document {
            DocumentConvert::Format format;
            double dpi;
        };
        struct Font {
            FontConvert::Format format;
        };
        struct Subtitles {
            SubtitleConvert::Format format;
        };
        struct Model {
            ModelConvert::Format format;
        };
        // All pictures, in list order, into one PDF.
        struct ImagesToPDF {};

        std::variant<Image, Video, Audio, Document, Font, Subtitles, Model, ImagesToPDF> kind;
    };

    using Progress = std::function<void(double)>;
    // The job's flag, which Stop sets; never null.
    using Cancel = std::shared_ptr<const CancelFlag>;

    // The converters a run reaches, one per kind of task. Each is blocking,
    // runs on a worker thread, and throws an Error whose message is the
    // sentence for the user. A folder of none means beside the source. Each
    // that is handed the job's flag stops early once it is set and leaves
    // nothing of the file it was converting.
    struct Engines {
        std::function<QList<QUrl>(const QUrl& file, ImageFormat format, const std::optional<QUrl>& folder,
                                  double quality, const Cancel& cancel)>
            image;
        std::function<QUrl(const QUrl& file, const Task::Video& task, const std::optional<QUrl>& folder,
                           const Progress& progress, const Cancel& cancel)>
            video;
        // Writes `output`, which the job chose free, or the next free name
        // when it was taken meanwhile; answers where it went.
        std::function<QUrl(const QUrl& file, const QUrl& output, const Task::Audio& task, const Progress& progress,
                           const Cancel& cancel)>
            audio;
        std::function<QList<QUrl>(const QUrl& file, DocumentConvert::Format format, const std::optional<QUrl>& folder,
                                  double quality, int dpi, const Cancel& cancel)>
            document;
        std::function<QList<QUrl>(const QUrl& file, FontConvert::Format format, const std::optional<QUrl>& folder)>
            font;
        std::function<QUrl(const QUrl& file, SubtitleConvert::Format format, const QUrl& folder)> subtitles;
        std::function<QUrl(const QUrl& file, ModelConvert::Format format, const QUrl& folder, const Cancel& cancel)>
            model;
        std::function<void(const QList<QUrl>& pictures, const QUrl& output, const Cancel& cancel)> imagesToPDF;

        // The program's converters, each stopped by the job's flag:
        // ImageConvert::convert, MediaConvert::convertVideo and
        // convertAudio, DocumentConvert::convert (LibreOffice's whole
        // process group ended on Stop), SubtitleConvert::convert,
        // ModelConvert::convert, DocumentConvert::combineToPDF and
        // FontConvert::convert (a collection that fails part way still
        // lists the files it wrote, beside its failure).
        static Engines standard();
    };

    // The inputs of one run.
    struct Inputs {
        Task task;
        QList<QUrl> files;                // converted in this order
        std::optional<QUrl> destination;  // none: beside each source
        bool trashSources = false;
        QPointer<TabModel> destinationTab;  // selects the first output; reloads
        QPointer<TabModel> sourceTab;       // reloads too when it is another tab
        // Told at the end whether every file converted and something was made.
        std::function<void(bool)> completion;
    };

    struct Failure {
        QUrl file;
        QString message;

        bool operator==(const Failure&) const = default;
    };

    explicit ConversionJob(Engines engines = Engines::standard(),
                           OperationJournal& journal = OperationJournal::shared(), QObject* parent = nullptr);
    ~ConversionJob() override;

    // Starts a run: nothing while one is running (false). Otherwise clears
    // the fields and the cancel flag, then converts in the background; the
    // completion comes after the finish (trash, selection, reloads).
    bool start(Inputs inputs);
    // Stops the run before its next file; the conversion under way sees the
    // flag and stops early.
    void cancel();

    bool running() const { return running_; }
    const std::optional<QUrl>& current() const { return current_; }
    double fileProgress() const { return fileProgress_; }
    double overall() const { return overall_; }
    const QSet<QUrl>& completed() const { return completed_; }
    const QList<Failure>& failures() const { return failures_; }
    const QList<QUrl>& outputs() const { return outputs_; }
    bool cancelled() const { return cancelled_; }
    std::shared_ptr<CancelFlag> cancelFlag() const { return cancelFlag_; }

    // The trash action the finish uses (the freedesktop Trash by default).
    void setTrashAction(FileOps::TrashAction trash) { trash_ = std::move(trash); }

Q_SIGNALS:
    void runningChanged();
    void currentChanged();
    void fileProgressChanged();
    void overallChanged();
    void completedChanged();
    void failuresChanged();
    void outputsChanged();
    void cancelledChanged();

private:
    struct ProgressPost;
    struct Outcome;

    static QCoro::Task<> run(QPointer<ConversionJob> job, Inputs inputs, double total);
    static QCoro::Task<> makePDF(QPointer<ConversionJob> job, const Inputs& inputs);
    static QCoro::Task<> finish(QPointer<ConversionJob> job, Inputs inputs);

    // The background work of one file; never throws. Holds nothing of the
    // job, which may be gone before it ends.
    static Outcome convertOne(const Engines& engines, const Cancel& cancel, const Task& task, const QUrl& file,
                              const std::optional<QUrl>& destination, const Progress& progress);
    Progress progressFor(quint64 run, qsizetype index) const;
    void applyProgress(quint64 run, qsizetype index, double fraction, double total);

    void setRunning(bool value);
    void setCurrent(const std::optional<QUrl>& value);
    void setFileProgress(double value);
    void setOverall(double value);
    void setCompleted(const QSet<QUrl>& value);
    void setFailures(const QList<Failure>& value);
    void setOutputs(const QList<QUrl>& value);
    void setCancelled(bool value);

    Engines engines_;
    OperationJournal& journal_;
    FileOps::TrashAction trash_ = trashItemReturningURL;
    std::shared_ptr<ProgressPost> post_;

    bool running_ = false;
    std::optional<QUrl> current_;
    double fileProgress_ = 0;
    double overall_ = 0;
    QSet<QUrl> completed_;
    QList<Failure> failures_;
    QList<QUrl> outputs_;
    std::shared_ptr<CancelFlag> cancelFlag_ = std::make_shared<CancelFlag>();
    bool cancelled_ = false;

    // Which run and file progress reports may still touch; a report of any
    // other is late.
    quint64 runNumber_ = 0;
    qsizetype fileIndex_ = -1;
    double total_ = 1;
    // Each source with the outputs it produced, in list order: what the
    // trash may take.
    QList<std::pair<QUrl, QList<QUrl>>> produced_;
};

} // namespace tarnwick
