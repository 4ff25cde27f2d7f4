#pragma once

#include "remote/mounts/ServiceBrowserBackend.h"
#include "remote/transfers/TransferNode.h"

#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// The discovery daemon of one test: every backend made from it announces
// into one list and browses that list; a resolution answers 127.0.0.1 and
// the announced port. A name that is taken gets the daemon's "#2" form.
namespace tarnwick::DirectTransfer::test {

class FakeLan {
public:
    struct Announced {
        AnnouncedService service;
        quint16 port = 0;
    };

    // Without a daemon, every announcement fails as on a system without one.
    explicit FakeLan(bool daemon = true) : daemon_(daemon) {}

    TransferNode::MakeBackend backends();

    // A service as another computer would announce it (port 1 unless given).
    void add(const QString& name, quint16 port = 1);
    void remove(const QString& name);

    int announcements() const;
    int browses() const;

    class Backend;

private:
    friend class Backend;
    void join(Backend* backend);
    void leave(Backend* backend);
    QString announce(const QString& name, quint16 port);
    void browse(Backend* backend);
    std::optional<quint16> portOf(const QString& name) const;
    void tellAll(const AnnouncedService& service, bool found);

    mutable std::mutex lock_;
    bool daemon_;
    QList<Backend*> backends_;
    QList<Announced> announced_;
    int announcements_ = 0;
    int browses_ = 0;
};

AnnouncedService lanService(const QString& name);

} // namespace tarnwick::DirectTransfer::test
