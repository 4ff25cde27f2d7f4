#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>

#include <chrono>
#include <optional>

namespace tarnwick {

// The desktop portal's screen cast (org.freedesktop.portal.ScreenCast,
// version 4 or later) on a session bus: a session, the sources the user
// picks in the portal's own dialog, and the PipeWire connection and node
// that carry the pictures.
//
// Contract:
// - Every call that does not wait for the user has `deadline`; the user's
//   pick (Start) has none, but ends when the portal leaves the bus.
// - `open` throws CaptureDeclined when the user declines, and Error with
//   the sentence when the portal fails; a session it made is closed then.
// - Main thread, except `offer`.
class ScreenCastPortal {
public:
    enum SourceType : uint { monitor = 1, window = 2 };
    enum CursorMode : uint { hidden = 1, embedded = 2, metadata = 4 };

    // What the portal offers: its version, and the source types and cursor
    // modes as bit sets.
    struct Offer {
        uint version = 0;
        uint sourceTypes = 0;
        uint cursorModes = 0;
    };

    struct Selection {
        SourceType source = monitor;
        // The pointer drawn into the pictures; else left out of them (sent
        // beside them where the portal can, for the pointer log).
        bool cursorInPicture = true;
        // What an earlier pick left to restore it without asking; empty
        // asks the user.
        QString restoreToken;
    };

    struct Cast {
        QString session;  // the session's object path
        QDBusUnixFileDescriptor remote;
        quint32 node = 0;
        QString restoreToken;  // empty when the portal gave none
    };

    explicit ScreenCastPortal(QDBusConnection bus,
                              std::chrono::milliseconds deadline = std::chrono::seconds(10));

    // What a ScreenCast portal of version 4 or later on `bus` offers; none
    // when none answers within `deadline`. Blocking: not on the main thread.
    static std::optional<Offer> offer(QDBusConnection bus, std::chrono::milliseconds deadline);

    // The cursor mode for a selection among those offered: embedded, or
    // metadata, else hidden, when the pointer stays out; 0 when none fits.
    static uint cursorMode(bool cursorInPicture, uint offered);

    QCoro::Task<Cast> open(Selection selection, Offer offer);
    // Ends a session without waiting for the answer.
    void close(const QString& session);

private:
    QCoro::Task<QVariantMap> request(QDBusMessage call, QString token, bool waitsForUser);

    QDBusConnection bus_;
    const std::chrono::milliseconds deadline_;
};

} // namespace tarnwick
