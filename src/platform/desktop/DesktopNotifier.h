#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

namespace tarnwick {

// The desktop's notifications (org.freedesktop.Notifications): a note with
// a title, a body and, when asked, a "Join" button, whose clicks come back
// under the key it was posted with.
//
// Contract: posting never waits: without a notification service on the bus
// nothing is shown and nothing is reported. A click on the note is
// `opened`, on its button `joined`, each with the note's key; a click on a
// note of another program is no one's. Main thread.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    static DesktopNotifier& shared();
    explicit DesktopNotifier(QDBusConnection bus, QObject* parent = nullptr);

    static constexpr QLatin1StringView kJoinAction{"meeting.join"};

    // `category` goes as the note's hint of that name.
    void post(const QString& key, const QString& title, const QString& body, bool withJoin, const QString& category);

Q_SIGNALS:
    void opened(const QString& key);
    void joined(const QString& key);

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action);

private:
    QDBusConnection bus_;
    QHash<uint, QString> keys_;
};

} // namespace tarnwick
