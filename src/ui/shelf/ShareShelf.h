#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class EasedValue;
class ShareCard;
class ShareCloseButton;
class ShareHistoryRow;
class ShareQueueRow;
class ThemeText;

// The share section's body: the drop zone, the failure line, the queue and
// the recent shares. It keeps no share data: it reads the state's share
// fields as they change and calls its share commands.
//
// Contract:
// - The drop zone takes drags that carry at least one file URL (refused at
//   enter otherwise) and shares the file URLs, in order, through
//   Sharing::shareSelection with the current destination; while one is
//   over it a dashed accent outline shows and the idle card reads
//   "Release" with the arrow (eased over 0.12 s, at once under reduced
//   motion).
// - While a share runs the zone is the running card: caption and short
//   name, the fraction (unknown, or not a finite number: the spinner and
//   the status text) or the sent amount, and Stop (Sharing::cancelShare).
// - The failure line shows the last failure while nothing runs, until
//   dismissed. Queue rows: "Ready" per ready file, "Next" per waiting one,
//   the waiting note, and "Send N" (Sharing::sendReadyShares) while ready
//   files wait and nothing runs. A history row per recent share; their
//   ages move on every 60 s of the state's clock.
// Main thread; the state outlives the shelf.
class ShareShelf : public QWidget {
    Q_OBJECT
public:
    explicit ShareShelf(AppState& app, QWidget* parent = nullptr);

    QWidget& dropZone() const { return *zone_; }
    bool targeted() const { return targeted_; }
    // The dashed outline's opacity now.
    double outlineOpacity() const;
    // The opacity of the card shown in the drop zone: below 1 while a
    // change of the run fades the other card in.
    double contentOpacity() const;
    ShareCard& idleCard() const { return *idle_; }
    ShareCard& runningCard() const { return *running_; }
    ShareCloseButton& stopButton() const { return *stop_; }
    QWidget& failureLine() const { return *failure_; }
    ThemeText& failureText() const { return *failureText_; }
    QAbstractButton& dismissButton() const { return *dismiss_; }
    QWidget& queueBlock() const { return *queue_; }
    const QList<ShareQueueRow*>& queueRows() const { return queueRows_; }
    ThemeText& waitingNote() const { return *waitingNote_; }
    QAbstractButton& sendButton() const { return *send_; }
    QWidget& historyBlock() const { return *history_; }
    const QList<ShareHistoryRow*>& historyRows() const { return historyRows_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildZone();
    QWidget* buildFailure();
    QWidget* buildQueue();
    void setTargeted(bool targeted);
    void followCards();
    void fadeIn(ShareCard* card);
    void followFade();
    void followFailure();
    void followQueue();
    void followHistory();
    QCoro::Task<> refreshAges();

    AppState& app_;
    QWidget* zone_ = nullptr;
    bool targeted_ = false;
    EasedValue* outline_ = nullptr;
    ShareCard* idle_ = nullptr;
    ShareCard* running_ = nullptr;
    // Whether the zone shows the running card; and the card fading in
    // after a change, with how far it has come.
    bool showsRunning_ = false;
    QPointer<ShareCard> fading_;
    EasedValue* fade_ = nullptr;
    ShareCloseButton* stop_ = nullptr;
    QWidget* failure_ = nullptr;
    ThemeText* failureText_ = nullptr;
    QAbstractButton* dismiss_ = nullptr;
    QWidget* queue_ = nullptr;
    QVBoxLayout* queueRowsLayout_ = nullptr;
    QList<ShareQueueRow*> queueRows_;
    ThemeText* waitingNote_ = nullptr;
    QAbstractButton* send_ = nullptr;
    QWidget* history_ = nullptr;
    QList<ShareHistoryRow*> historyRows_;
};

} // namespace tarnwick
