#pragma once

#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <mutex>
#include <optional>

namespace tarnwick::test {

// A stand-in for xdg-desktop-portal's ScreenCast interface on a private
// bus, answering as the portal does: each call returns its request's path
// at once and the answer follows as that request's Response signal. Start
// answers `startCode` (0 shared, 1 the user declined, 2 failed) with the
// node `node` and the restore token `tokenGiven`; OpenPipeWireRemote hands
// over the descriptor `remote` makes. Records what it was asked.
class FakeScreenCast : public QDBusVirtualObject {
public:
    uint version = 4;
    uint sourceTypes = 1 | 2;
    uint cursorModes = 1 | 2 | 4;
    uint startCode = 0;
    quint32 node = 0;
    QString tokenGiven = QStringLiteral("restore-2");
    // Answers no Response to CreateSession: a portal that hangs.
    bool silent = false;
    // How long the user takes in the dialog before Start's Response.
    int startDelayMs = 0;
    std::function<int()> remote;

    // The methods asked, in order ("Session.Close" for a close), and what
    // SelectSources was given. QtDBus answers on a thread of its own.
    QStringList calls() const;
    QVariantMap selectOptions() const;

    // Takes the portal's name and path on a connection of `bus`.
    bool publish(PrivateSessionBus& bus);
    // The desktop ends the session (the user stopped sharing).
    void closeSession();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void respond(const QDBusMessage& call, const QDBusConnection& connection, uint code, const QVariantMap& results,
                 int delayMs = 0);

    QDBusConnection connection_{QString()};
    mutable std::mutex mutex_;
    QStringList calls_;
    QVariantMap selectOptions_;
    QString session_;
};

} // namespace tarnwick::test
