#pragma once

#include "core/jobs/CancelFlag.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace tarnwick {

// How every long job tells the main window what it is doing. One instance,
// owned by the application state, used on the main thread only; worker code
// polls `cancelFlag()` instead of `cancelled()`.
//
// Short jobs never flash a progress display: a new job's display may show
// (`visible`) only after the show delay, and a job that starts less than
// 0.3 s after a shown job ended keeps the display up. The display shows a
// job only while `isRunning()` and `visible()` are both true.
//
// Each observed field has a change signal, sent only when a written value
// differs from the stored one.
class OperationProgress : public QObject {
    Q_OBJECT
public:
    explicit OperationProgress(std::chrono::milliseconds showDelay = std::chrono::milliseconds(700),
                               QObject* parent = nullptr);

    // Begins a job: sets the title, clears the texts, the fraction and the
    // flags (the cancel flag too), and raises the generation.
    void start(const QString& title);
    // Ends the job; the display's visibility stays until the next start.
    void finish();

    bool isRunning() const { return isRunning_; }
    const QString& title() const { return title_; }
    const QString& detail() const { return detail_; }
    const QString& item() const { return item_; }
    const QString& counter() const { return counter_; }
    double fraction() const { return fraction_; }
    bool indefinite() const { return indefinite_; }
    bool cancelled() const { return cancelled_; }
    bool visible() const { return visible_; }
    // The same flag for every job, for as long as its longest holder needs it.
    const std::shared_ptr<CancelFlag>& cancelFlag() const { return cancelFlag_; }
    std::chrono::milliseconds showDelay() const { return showDelay_; }
    // The number of the current job, raised by one at each start.
    qint64 generation() const { return generation_; }
    // When the last job finished; invalid (long ago) before the first.
    const QDateTime& endedAt() const { return endedAt_; }

    void setTitle(const QString& title);
    void setDetail(const QString& detail);
    void setItem(const QString& item);
    void setCounter(const QString& counter);
    void setFraction(double fraction);
    void setIndefinite(bool indefinite);
    // Every call also stores the value into the cancel flag.
    void setCancelled(bool cancelled);

Q_SIGNALS:
    void isRunningChanged(bool isRunning);
    void titleChanged(const QString& title);
    void detailChanged(const QString& detail);
    void itemChanged(const QString& item);
    void counterChanged(const QString& counter);
    void fractionChanged(double fraction);
    void indefiniteChanged(bool indefinite);
    void cancelledChanged(bool cancelled);
    void visibleChanged(bool visible);

private:
    template <typename T, typename Signal>
    void assign(T& field, const T& value, Signal changed);
    void setRunning(bool isRunning);
    void setVisible(bool visible);

    bool isRunning_ = false;
    QString title_;
    QString detail_;
    QString item_;
    QString counter_;
    double fraction_ = 0;
    bool indefinite_ = false;
    bool cancelled_ = false;
    std::shared_ptr<CancelFlag> cancelFlag_ = std::make_shared<CancelFlag>();
    bool visible_ = false;
    std::chrono::milliseconds showDelay_;
    qint64 generation_ = 0;
    QDateTime endedAt_;
};

// "3 of 10" for the counter of a job that works item by item; empty when
// there are fewer than two items.
QString progressCounterText(qint64 index, qint64 total);

} // namespace tarnwick
