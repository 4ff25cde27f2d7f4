#pragma once

#include "support/TempFolder.h"

#include <QColor>
#include <QProcess>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace tarnwick::test {

// A PipeWire daemon of the test's own (its own runtime folder and a
// minimal configuration: the native protocol, clients let in, client
// nodes and links), a
// video node on it that casts a picture, and in place of a session manager
// a linker that joins every video input stream that appears to that node.
// `problem` says why it cannot be used (the test skips then).
class PrivatePipeWire {
public:
    PrivatePipeWire();
    ~PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    const QString& problem() const { return problem_; }

    // Whether readers are joined to the cast; off, a reader waits for
    // pictures that never come, as without a session manager.
    bool linking = true;

    // A new connection to the daemon, as the portal hands one over; -1 when
    // none can be made. The caller owns it.
    int connect() const;

    // Casts `size` BGRx pictures at 30 a second, the left half `left`, the
    // right half `right`; with `corrupt`, every second picture is painted
    // in it whole and marked corrupted. The node's id, or none (with
    // `problem` set) when it did not appear.
    std::optional<quint32> cast(QSize size, QColor left, QColor right, std::optional<QColor> corrupt = std::nullopt);

    // Pictures handed out, and links made to readers.
    int picturesSent() const;
    int linksMade() const;

    struct Source;

private:
    TempFolder temp_;
    QProcess daemon_;
    QString socket_;
    QString problem_;
    std::unique_ptr<Source> source_;
};

} // namespace tarnwick::test
