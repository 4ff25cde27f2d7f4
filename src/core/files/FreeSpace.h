#pragma once

#include "platform/time/Clock.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

// The free space where a tab is, for the status bar, answered at once from a
// cache and read again in the background when missing or 15 seconds old.
//
// Contract:
// - Main thread only; `freeSpace` never touches the file system. The reader
//   runs on the global thread pool and its answer comes back to the main
//   thread; an answer that arrives after the object is gone is dropped.
// - Values are kept per standardized path of the folder asked about, not
//   per volume: two folders of one volume are read separately.
// - At most one read per folder at a time and per 15 seconds on the clock,
//   whether the read answered or failed; a failed read keeps the old value.
// - `valuesChanged` is emitted only when a read brings a different number.
class FreeSpace : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kInterval{15};
    // Reads the bytes free for the folder; none when the volume cannot say.
    // Called off the main thread.
    using Reader = std::function<std::optional<qint64>(const QUrl&)>;

    // The default reader asks the volume holding the folder
    // (Volumes::availableCapacity).
    explicit FreeSpace(std::shared_ptr<Clock> clock = Clock::system(), Reader read = {},
                       QObject* parent = nullptr);

    // The process's instance, made on first use.
    static FreeSpace& shared();

    // The last known free bytes for the folder, none before its first read;
    // starts a read when the value is missing or old.
    std::optional<qint64> freeSpace(const QUrl& folder);

    const QHash<QString, qint64>& values() const { return values_; }

Q_SIGNALS:
    void valuesChanged();

private:
    void finish(const QString& key, std::optional<qint64> bytes);

    std::shared_ptr<Clock> clock_;
    Reader read_;
    QHash<QString, qint64> values_;
    QHash<QString, Clock::Duration> checked_;
    QSet<QString> pending_;
};

} // namespace tarnwick
