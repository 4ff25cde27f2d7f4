#pragma once

#include "core/files/ServerDisk.h"

#include <QHash>
#include <QString>

#include <future>
#include <mutex>
#include <optional>

namespace tarnwick {

// The passwords of saved servers for this run, by the path of the server
// file, and the gate that reads each one's Secret Service item at most
// once a run. The item itself is the only place a password is kept.
// Any thread; the lock is held only around the maps, never while the
// Secret Service is asked.
class ServerPasswords {
public:
    // The one object of the process.
    static ServerPasswords& shared();

    // The password kept for the server file; never an empty one.
    std::optional<QString> password(const QString& serverFile) const;
    // Keeps a non-empty password for the server file; none or an empty one
    // forgets it.
    void remember(const std::optional<QString>& password, const QString& serverFile);
    void forget(const QString& serverFile);

    // The kept password, or, the first time a run asks for this server file,
    // what `lookUp` finds (kept when not empty). Whoever asks while that
    // first look-up runs waits for its answer instead of going without;
    // later askers get the kept password only.
    template <typename LookUp>
    std::optional<QString> passwordOnce(const QString& serverFile, LookUp&& lookUp);

    // The Secret Service item of a server's password: the service
    // "Tarnwick servers", the account "scheme://user@host:port" (":port"
    // only with a port, a host with ":" bracketed).
    struct Item {
        QString service;
        QString account;
        friend bool operator==(const Item&, const Item&) = default;
    };
    static Item keychainQuery(const QString& host, const QString& user, const QString& scheme,
                              std::optional<int> port);

private:
    mutable std::mutex lock_;
    QHash<QString, QString> passwords_;
    QHash<QString, std::shared_future<std::optional<QString>>> askedKeychain_;
};

template <typename LookUp>
std::optional<QString> ServerPasswords::passwordOnce(const QString& serverFile, LookUp&& lookUp)
{
    std::promise<std::optional<QString>> answer;
    std::shared_future<std::optional<QString>> pending;
    {
        const std::lock_guard guard(lock_);
        if (const auto kept = passwords_.constFind(serverFile); kept != passwords_.cend())
            return *kept;
        if (const auto asked = askedKeychain_.constFind(serverFile); asked != askedKeychain_.cend())
            pending = *asked;
        else
            askedKeychain_.insert(serverFile, answer.get_future().share());
    }
    if (pending.valid()) {
        pending.wait();
        return password(serverFile);
    }
    std::optional<QString> found;
    try {
        found = lookUp();
    } catch (...) {
        answer.set_value(std::nullopt);
        throw;
    }
    if (found)
        remember(found, serverFile);
    answer.set_value(found);
    return found;
}

} // namespace tarnwick
