#pragma once

#include <QDBusConnection>
#include <QObject>

namespace tarnwick {

// The machine waking from sleep, as logind says it on the system bus
// (org.freedesktop.login1.Manager's PrepareForSleep(false)).
//
// Contract: without logind nothing is ever said and nothing is reported;
// going to sleep is not a wake. Main thread.
class WakeSignal : public QObject {
    Q_OBJECT
public:
    // The system bus's.
    static WakeSignal& shared();
    explicit WakeSignal(QDBusConnection bus, QObject* parent = nullptr);

Q_SIGNALS:
    void woke();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);
};

} // namespace tarnwick
