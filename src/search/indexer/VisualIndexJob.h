#pragma once

#include "core/jobs/CancelFlag.h"
#include "search/index/IndexingPass.h"
#include "search/indexer/IndexFolders.h"
#include "search/indexer/IndexerEncoders.h"
#include "search/semantic/EmbeddingTasks.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class SemanticEncoder;
class VisualIndex;

// The indexing the user starts: index folders now (and keep them as
// indexed folders), or describe again, with the chosen model, every
// indexed file that has no vector of it yet. Shows whether it runs, the
// fraction done, the file in work and a one-line summary; Stop ends it.
// While it runs, background indexing holds.
//
// Contract: main thread only; the work runs on the indexing threads and
// reaches the fields only through reports queued to the main thread, so
// the window never waits on the index. One job at a time: a start while
// one runs is dropped (`start` still adds its folders). Folders that are
// "/" or system locations are left out, whoever hands them in. Every
// report is shown, in order, fraction 1 included; `current` keeps the last
// reported file until the job ends. `changed` follows every change of a
// field. The job must outlive the work it started.
class VisualIndexJob : public QObject {
    Q_OBJECT
public:
    // What the job works with; the defaults are the program's own.
    struct Services {
        // None: the shared index.
        VisualIndex* index = nullptr;
        // Blocking; the pair an index job works with.
        std::function<IndexerEncoders::Pair()> encoders = IndexerEncoders::acquire;
        // Blocking; the chosen model's loaded encoder a describe job needs.
        std::function<std::shared_ptr<SemanticEncoder>()> describer;
        // The analysis and the placeholders of the folder passes.
        IndexingPass::Options options;
        EmbeddingTasks::Sources sources;
    };

    explicit VisualIndexJob(QObject* parent = nullptr);
    explicit VisualIndexJob(Services services, QObject* parent = nullptr);

    // The program's one job, made at its first use on the main thread.
    static VisualIndexJob& shared();

    bool running() const { return running_; }
    double progress() const { return progress_; }
    const std::optional<QUrl>& current() const { return current_; }
    const std::optional<QString>& summary() const { return summary_; }
    const std::shared_ptr<CancelFlag>& flag() const { return flag_; }
    bool cancelled() const { return cancelled_; }

    // Adds the folders that may be indexed to the indexed folders and, when
    // any, runs a job over them. The returned task may be dropped; it ends
    // when the job it started ends.
    QCoro::Task<> start(QList<QUrl> folders);
    // A job over these folders unless one runs.
    QCoro::Task<> run(QList<QUrl> folders);
    // Describes again every indexed file that lacks a vector of the chosen
    // model, unless a job runs.
    QCoro::Task<> describePending();
    // Stops the running job after the file in work.
    void cancel();

    // "Indexed 3 new, 12 unchanged, 2 unreadable, 1 not saved · stopped",
    // the unreadable, not saved and stopped parts only when they apply.
    // A job over an index that could not be opened ends with the open
    // failure instead.
    static QString indexSummary(const IndexFolders::Result& result, bool cancelled);
    // "Described 5 files, 2 unreadable · stopped", likewise.
    static QString describeSummary(qint64 described, qint64 unreadable, bool cancelled);
    // The feature name of the message when no model can describe.
    static QString describingFeature();

Q_SIGNALS:
    void changed();

private:
    // Starts a job's state; false when one runs.
    bool begin();
    void report(const QUrl& file, double fraction);
    void finish(std::optional<QString> summary, bool clearCurrent);
    VisualIndex& index() const;

    Services services_;
    bool running_ = false;
    double progress_ = 0;
    std::optional<QUrl> current_;
    std::optional<QString> summary_;
    std::shared_ptr<CancelFlag> flag_ = std::make_shared<CancelFlag>();
    bool cancelled_ = false;
};

} // namespace tarnwick
