#pragma once

#include "remote/uschovna/Reduvada.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace tarnwick {

class CancelFlag;
class Clock;

// One send to Úschovna as the views follow it: its phase, the latest
// progress and the flag that stops it.
//
// Contract:
// - A new job is idle with no progress and a lowered flag. `start` while
//   packing or sending does nothing; otherwise it installs a new flag (one
//   raised before never stops this send), clears the progress, goes to
//   sending and runs Reduvada::sendItems by itself.
// - While the send runs, each folder being packed shows as packing with
//   its name and the upload as sending; a stage report that comes after
//   the end is dropped. Every progress report replaces the last one, which
//   stays after the end.
// - The end sets done with the link, idle for a stopped send (the flag
//   raised), failed with the failure's sentence otherwise, whatever the
//   phase was.
// - Reports reach the job as queued calls; a send that outlives the job
//   changes nothing. Main thread.
class ReduvadaJob : public QObject {
    Q_OBJECT
public:
    struct Phase {
        enum class Kind { idle, packing, sending, done, failed };
        Kind kind = Kind::idle;
        QString text;  // packing: the folder; failed: the sentence
        QUrl link;     // done

        bool isRunning() const { return kind == Kind::packing || kind == Kind::sending; }
        friend bool operator==(const Phase&, const Phase&) = default;
    };

    // Sends go to `service`, wait and measure by `clock`, and pack folders
    // in `temporaryParent`.
    ReduvadaJob(QUrl service, std::shared_ptr<Clock> clock, QUrl temporaryParent, QObject* parent = nullptr);
    ~ReduvadaJob() override;

    const Phase& phase() const { return phase_; }
    const std::optional<Reduvada::Progress>& progress() const { return progress_; }
    // Raising it asks the running send to stop.
    const std::shared_ptr<CancelFlag>& cancelFlag() const { return flag_; }

    void start(const QList<QUrl>& items, const Reduvada::Package& package);

Q_SIGNALS:
    void phaseChanged();
    void progressChanged();

private:
    QCoro::Task<> run(QList<QUrl> items, Reduvada::Package package, std::shared_ptr<CancelFlag> flag);
    void setPhase(const Phase& phase);
    void setProgress(const std::optional<Reduvada::Progress>& progress);

    QUrl service_;
    std::shared_ptr<Clock> clock_;
    QUrl temporaryParent_;
    Phase phase_;
    std::optional<Reduvada::Progress> progress_;
    std::shared_ptr<CancelFlag> flag_;
};

} // namespace tarnwick
