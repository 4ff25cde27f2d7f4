#pragma once

#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "remote/sharing/ShareDestination.h"
#include "remote/sharing/ShareQueue.h"
#include "remote/sharing/ShareStep.h"
#include "remote/sharing/SharedItem.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class CancelFlag;

// The share run and the share shelf's settings and history: what is being
// sent where and how far it got, the destinations shown, the remotes and
// folders chosen for them, and the links shared last.
//
// Contract:
// - The application state owns one for its whole life and hands it out as
//   sharing(); the settings are restored into it with the state's others.
// - Main thread; every observed field has its own change signal, emitted
//   only when a write changes the value.
class Sharing : public QObject {
    Q_OBJECT
public:
    explicit Sharing(AppState& state, QObject* parent = nullptr);

    // The share run and the share shelf. Fraction, total and run destination
    // are absent while nothing runs or the progress is unknown. When a
    // share ends (isSharing from true to false) the waiting files that still
    // exist join the ready ones (ShareQueue::released).
    bool isSharing() const { return isSharing_; }
    void setIsSharing(bool value);
    const ShareQueue& shareQueue() const { return shareQueue_; }
    void setShareQueue(const ShareQueue& value);
    ShareDestination shareDestination() const { return shareDestination_; }
    void setShareDestination(ShareDestination value);
    const std::optional<ShareDestination>& shareRunDestination() const { return shareRunDestination_; }
    void setShareRunDestination(const std::optional<ShareDestination>& value);
    const std::optional<double>& shareFraction() const { return shareFraction_; }
    void setShareFraction(const std::optional<double>& value);
    bool shareEstimated() const { return shareEstimated_; }
    void setShareEstimated(bool value);
    const std::optional<qint64>& shareTotal() const { return shareTotal_; }
    void setShareTotal(const std::optional<qint64>& value);

    const QList<ShareDestination>& shareShown() const { return shareShown_; }
    void setShareShown(const QList<ShareDestination>& value);
    const QHash<QString, QString>& shareRemotes() const { return shareRemotes_; }
    void setShareRemotes(const QHash<QString, QString>& value);
    const QHash<QString, QString>& shareFolders() const { return shareFolders_; }
    void setShareFolders(const QHash<QString, QString>& value);
    const QString& shareStatus() const { return shareStatus_; }
    void setShareStatus(const QString& value);
    const std::optional<QString>& shareError() const { return shareError_; }
    void setShareError(const std::optional<QString>& value);
    // The links shared last, newest first.
    const QList<SharedItem>& shareHistory() const { return shareHistory_; }
    void setShareHistory(const QList<SharedItem>& value);
    int shareHistoryLimit() const { return shareHistoryLimit_; }
    void setShareHistoryLimit(int value);
    const std::optional<QUuid>& copiedShareID() const { return copiedShareID_; }
    void setCopiedShareID(const std::optional<QUuid>& value);

    // The flag of the latest share run, kept after it ends until the next
    // run or a ready batch replaces it. Not observed.
    const std::shared_ptr<CancelFlag>& shareCancel() const { return shareCancel_; }
    void setShareCancel(std::shared_ptr<CancelFlag> flag) { shareCancel_ = std::move(flag); }

    // The share settings, each written to the store as soon as it changes.
    // The folder is the stored one, else none for s3 and "Tarnwick
    // Transfers" elsewhere; the remote is the stored one or none.
    QString shareFolder(ShareDestination destination) const;
    std::optional<QString> shareRemote(ShareDestination destination) const;
    void setShareRemote(const QString& remote, ShareDestination destination);
    void setShareFolder(const QString& folder, ShareDestination destination);
    // Shows or hides the destination on the shelf; never hides the last one.
    // A current destination that is hidden gives way to the first shown.
    void setShareDestinationShown(ShareDestination destination, bool on);
    // Keeps 1 to 10 history entries, writing the setting every time; a
    // longer history loses its oldest entries and is saved.
    void limitShareHistory(int wanted);
    // Removes the entries with the id, or every entry without one, and
    // saves the history.
    void removeShareHistory(const std::optional<QUuid>& id);
    // Shares the files through the destination (none: the current one).
    // Nothing given beeps. While a share runs, files without a destination
    // wait (those that exist and are not queued yet) and a destination beeps.
    // Google Drive with one file that already has its Drive link (it lies
    // in a "GoogleDrive-" folder of the home folder with an item id) puts
    // that link on the clipboard at once and records it in the history,
    // marked as copied, without a run. Otherwise one run starts: Úschovna,
    // an rclone storage or a copy into the Drive folder; its link goes to
    // the clipboard and the history, its failure to shareError (none when it
    // was cancelled). A run's end resets the fields only while shareCancel
    // is still its own flag, so an older run never touches a newer one's.
    void shareSelection(const QList<QUrl>& urls, std::optional<ShareDestination> via);
    // Shares the ready files as one batch with the current destination; a
    // batch whose run fails or is cancelled goes back to the front of ready.
    void sendReadyShares();
    // Stops the running share: its flag is set and the progress fields
    // clear at once; the run ends by itself, showing no error.
    void cancelShare();
    // A progress step of the run whose flag is `flag`, from any thread: it
    // is shown on the main thread while a share runs, `flag` is still
    // shareCancel and not set; otherwise it is dropped.
    static void postShareStep(QPointer<AppState> state, ShareStep step, std::shared_ptr<CancelFlag> flag);
    // How often the ready batch looks whether its run has ended.
    static constexpr std::chrono::milliseconds kReadyBatchPoll{300};
    // Marks the history entry whose link was just copied, for 2.5 seconds
    // on the state's clock unless another copy took the mark meanwhile.
    void markShareCopied(const QUuid& id);
    static constexpr double kCopiedMarkSeconds = 2.5;

Q_SIGNALS:
    void isSharingChanged();
    void shareQueueChanged();
    void shareDestinationChanged();
    void shareRunDestinationChanged();
    void shareFractionChanged();
    void shareEstimatedChanged();
    void shareTotalChanged();
    void shareShownChanged();
    void shareRemotesChanged();
    void shareFoldersChanged();
    void shareStatusChanged();
    void shareErrorChanged();
    void shareHistoryChanged();
    void shareHistoryLimitChanged();
    void copiedShareIDChanged();

private:
    static QCoro::Task<> clearCopiedMark(QPointer<AppState> state, QUuid id, std::shared_ptr<Clock> clock);
    // The share runs; each ends through endShare with its own flag.
    std::shared_ptr<CancelFlag> startShareRun(const QString& status);
    static QCoro::Task<> driveShare(QPointer<AppState> state, QList<QUrl> files, std::shared_ptr<CancelFlag> flag);
    static QCoro::Task<> uschovnaShare(QPointer<AppState> state, QList<QUrl> files, std::shared_ptr<CancelFlag> flag);
    static QCoro::Task<> storageShare(QPointer<AppState> state, QList<QUrl> files, ShareDestination destination,
                                      std::shared_ptr<CancelFlag> flag);
    static QCoro::Task<> watchReadyBatch(QPointer<AppState> state, QList<QUrl> batch,
                                         std::shared_ptr<CancelFlag> flag);
    // Runs `apply` on the main thread while a share runs under `flag`.
    static void onShareRun(QPointer<AppState> state, std::shared_ptr<CancelFlag> flag,
                           std::function<void(AppState&)> apply);
    void recordShare(const QString& link, const QString& name, const QString& place, const QList<QUrl>& files);
    // The end of the run of `flag` (with its failure's text, none after a
    // success); nothing while another run's flag is the current one.
    void endShare(const std::shared_ptr<CancelFlag>& flag, const std::optional<QString>& failure, bool drive);

    AppState& state_;
    bool isSharing_ = false;
    ShareQueue shareQueue_;
    ShareDestination shareDestination_ = ShareDestination::googleDrive;
    std::optional<ShareDestination> shareRunDestination_;
    std::optional<double> shareFraction_;
    bool shareEstimated_ = false;
    std::optional<qint64> shareTotal_;
    QList<ShareDestination> shareShown_ = {ShareDestination::googleDrive, ShareDestination::reduvada};
    QHash<QString, QString> shareRemotes_;
    QHash<QString, QString> shareFolders_;
    QString shareStatus_;
    std::optional<QString> shareError_;
    QList<SharedItem> shareHistory_;
    int shareHistoryLimit_ = 3;
    std::optional<QUuid> copiedShareID_;
    std::shared_ptr<CancelFlag> shareCancel_;
};

} // namespace tarnwick
