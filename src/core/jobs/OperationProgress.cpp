/*
 * Keeps the state of the current job and signals its changes. The setters share one helper that
 * ignores a write of an equal value; start() resets the state through them, takes a new generation
 * number and either keeps the display up or hides it and arms a delayed show. finish() notes the
 * time that the next start() measures from.
 */
#include "core/jobs/OperationProgress.h"

#include "platform/text/Localization.h"

#include <QTimer>

namespace tarnwick {
namespace {

// A job starting this soon after a shown job ended keeps the display up.
constexpr qint64 kLingerMSecs = 300;

} // namespace

OperationProgress::OperationProgress(std::chrono::milliseconds showDelay, QObject* parent)
    : QObject(parent), showDelay_(showDelay)
{
}

template <typename T, typename Signal>
void OperationProgress::assign(T& field, const T& value, Signal changed)
{
    if (field == value)
        return;
    // Stored before the signal goes out, so a slot that asks the getter sees the new value.
    field = value;
    Q_EMIT (this->*changed)(field);
}

void OperationProgress::setTitle(const QString& title) { assign(title_, title, &OperationProgress::titleChanged); }
void OperationProgress::setDetail(const QString& detail) { assign(detail_, detail, &OperationProgress::detailChanged); }
void OperationProgress::setItem(const QString& item) { assign(item_, item, &OperationProgress::itemChanged); }
void OperationProgress::setCounter(const QString& counter) { assign(counter_, counter, &OperationProgress::counterChanged); }
void OperationProgress::setFraction(double fraction) { assign(fraction_, fraction, &OperationProgress::fractionChanged); }
void OperationProgress::setRunning(bool isRunning) { assign(isRunning_, isRunning, &OperationProgress::isRunningChanged); }
void OperationProgress::setVisible(bool visible) { assign(visible_, visible, &OperationProgress::visibleChanged); }

void OperationProgress::setIndefinite(bool indefinite)
{
    assign(indefinite_, indefinite, &OperationProgress::indefiniteChanged);
}

void OperationProgress::setCancelled(bool cancelled)
{
    assign(cancelled_, cancelled, &OperationProgress::cancelledChanged);
    // Written even when cancelled_ is unchanged: a holder of the flag can set it directly, which
    // cancelled_ does not notice, and start() must still clear it.
    cancelFlag_->set(cancelled);
}

void OperationProgress::start(const QString& title)
{
    setTitle(title);
    setDetail(QString());
    setItem(QString());
    setCounter(QString());
    setFraction(0);
    setIndefinite(false);
    setCancelled(false);
    setRunning(true);
    const qint64 generation = ++generation_;

    const bool justEnded =
        endedAt_.isValid() && endedAt_.msecsTo(QDateTime::currentDateTimeUtc()) < kLingerMSecs;
    // visible_ still tells whether the previous job was shown, as finish() leaves it alone. A
    // start 299 ms after the end keeps the display, one at 300 ms hides it and waits for the
    // delay.
    if (visible_ && justEnded)
        return;
    setVisible(false);
    // A show left over from an earlier job finds a newer generation and does nothing.
    QTimer::singleShot(showDelay_, this, [this, generation] {
        // A job that finished within the delay can still have the newest generation, so isRunning_
        // has to be asked too.
        if (isRunning_ && generation_ == generation)
            setVisible(true);
    });
}

void OperationProgress::finish()
{
    setRunning(false);
    endedAt_ = QDateTime::currentDateTimeUtc();
}

QString progressCounterText(qint64 index, qint64 total)
{
    if (total < 2)
        return QString();
    return localizedNumbers(QStringLiteral("%lld of %lld"), {index, total});
}

} // namespace tarnwick
