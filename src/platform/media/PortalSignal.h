#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace tarnwick {

// One signal of an object of the desktop portal, kept until it is awaited:
// a request's Response or a session's Closed. When the portal leaves the
// bus meanwhile, what is awaited is an error message instead, so that a
// wait without deadline (the user's own dialog) still ends. Main thread.
class PortalSignal : public QObject {
    Q_OBJECT
public:
    PortalSignal(QDBusConnection bus, QString path, QString interface, QString name, QObject* parent = nullptr);

    // Listens at another object path (a portal that made its own path).
    void follow(const QString& path);
    // The next signal, or the error when the portal left; none when
    // `deadline` passes first (a negative one never does).
    QCoro::Task<std::optional<QDBusMessage>> next(std::chrono::milliseconds deadline);

    static const QString portalService;

Q_SIGNALS:
    void arrived();

public Q_SLOTS:
    // QtDBus delivers only to public slots.
    void take(const QDBusMessage& message);

private:
    void listen();
    void unlisten();

    QDBusConnection bus_;
    QString path_;
    const QString interface_;
    const QString name_;
    QDBusServiceWatcher leaving_;
    std::optional<QDBusMessage> kept_;
};

} // namespace tarnwick
