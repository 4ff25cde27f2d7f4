#pragma once

#include "search/index/VisualIndex.h"
#include "ui/visualsearch/IndexPanels.h"
#include "ui/visualsearch/IndexTarget.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace tarnwick {

class ActiveTabWatch;
class AppState;
class BackgroundIndexer;
class IndexFigures;
class TabModel;
class ToolTab;
class VisualIndexJob;

// What the index bar and the index menu of visual search do: choose
// folders to index now or in the background, index the current folder now
// or in the background, index every indexed folder again, remove one,
// export the index to a file and merge files exported elsewhere. Panels are
// asked through `ask`, notices go through the application state's notice
// ("Visual Search", 6 seconds; only the refusal of the whole disk and of
// system folders is a failed one).
//
// Contract:
// - Main thread. The index and the disk are read on the work pool, never
//   here: the current folder's fitness (`target`) is worked out there
//   whenever the current tab, its folder or its title changes, and the
//   newest answer wins; until it arrives the folder counts as not
//   indexable.
// - Whatever changes the roots asks `figures` to read them again once the
//   change is in the index. A job that starts does too, so a folder
//   handed to it shows before its pass ends.
// - The coroutines may be dropped; they end when their notice is posted.
class IndexCommands : public QObject {
    Q_OBJECT
public:
    static constexpr double kNoticeSeconds = 6;
    // The name the save panel offers.
    static constexpr const char* kSuggestedName = "Tarnwick index.vlindex";

    // What the commands work with; none: the program's own.
    struct Services {
        VisualIndex* index = nullptr;
        VisualIndexJob* job = nullptr;
        BackgroundIndexer* background = nullptr;
        VisualIndex::FolderExists exists = VisualIndex::folderExists;
        // None: Qt's file dialog over the active window.
        IndexPanels::Ask ask;
    };

    IndexCommands(AppState& app, const ToolTab* tool, IndexFigures& figures, QObject* parent = nullptr);
    IndexCommands(AppState& app, const ToolTab* tool, IndexFigures& figures, Services services,
                  QObject* parent = nullptr);
    ~IndexCommands() override;

    const IndexTarget& target() const { return target_; }
    IndexFigures& figures() const { return figures_; }
    VisualIndexJob& job() const;
    BackgroundIndexer& background() const;
    VisualIndex& index() const;

    // The chooser of folders; the folders kept are indexed now by the job
    // or queued for the background indexer.
    QCoro::Task<> chooseFolders(bool background);
    void indexCurrentNow();
    // Queues the current folder and posts the notice, whatever the indexer
    // made of the folder.
    QCoro::Task<> indexCurrentInBackground();
    // Queues the folder of a sample picture outside the indexed folders,
    // posts "Indexing “NAME” in the background — search again when it’s
    // done" and reads the roots again, so the folder shows as indexed.
    QCoro::Task<> indexPictureFolder(QUrl folder);
    // The job over the roots as the index holds them now.
    QCoro::Task<> reindexAll();
    QCoro::Task<> removeRoot(QUrl folder);
    QCoro::Task<> exportIndex();
    QCoro::Task<> importIndexes();

    // The notice text of an import of the files, in their order, into the
    // index. Blocking: worker threads.
    static QString importSummary(VisualIndex& index, const QList<QUrl>& files, const VisualIndex::FolderExists& exists);
    // The time of day `minutes` after midnight in the locale's short form.
    static QString scheduleTime(qint64 minutes);

Q_SIGNALS:
    void targetChanged();

private:
    void follow();
    void evaluate();
    void notify(const QString& text, bool failed = false);

    AppState& app_;
    QPointer<const ToolTab> tool_;
    IndexFigures& figures_;
    Services services_;
    ActiveTabWatch* watch_;
    QPointer<TabModel> followed_;
    QList<QMetaObject::Connection> tabWatch_;
    IndexTarget target_;
    quint64 targetGeneration_ = 0;
    bool jobWasRunning_ = false;
};

} // namespace tarnwick
