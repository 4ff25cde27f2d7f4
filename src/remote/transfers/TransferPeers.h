#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The peers whose comparison code this computer's user confirmed, kept in
// one JSON array: {"name", "id" (Base64 of the 32 key bytes), "added"
// (seconds since 1970, with fraction)} per peer, in the order remembered.
//
// Contract:
// - Every operation reads the whole file; the writing ones write it whole
//   and atomically (compact JSON), so a reader always sees a whole file.
// - A file that is missing, unreadable, not JSON, not an array, or with one
//   element lacking a key or of the wrong type, reads as empty. Before a
//   write replaces such a file it is set aside ("<file>.bad-<local time>");
//   one that can be neither read nor set aside is left as it is and the
//   write is dropped. Ids are compared byte for byte and their length is
//   not checked.
// - No operation reports an error; failed writes are logged.
// - Any thread for `load` and `contains`; writes come from one thread.
namespace tarnwick::DirectTransfer {

class TransferPeers {
public:
    struct Saved {
        QString name;
        QByteArray id;
        double added = 0;

        bool operator==(const Saved&) const = default;
    };

    explicit TransferPeers(QString path) : path_(std::move(path)) {}
    // transfer-peers.json in the application-data folder.
    static QString defaultPath();
    const QString& path() const { return path_; }

    QList<Saved> load() const;
    bool contains(QByteArrayView id) const;
    // Drops any entry with this id and appends the new one at the end.
    void remember(const QString& name, const QByteArray& id, double added) const;
    void forget(QByteArrayView id) const;
    void save(const QList<Saved>& peers) const;

private:
    // The list, or none when a file is there but holds no usable list.
    std::optional<QList<Saved>> read() const;
    // Writes `peers` over a file that held none (setting that aside first).
    void replace(const std::optional<QList<Saved>>& before, const QList<Saved>& peers) const;

    QString path_;
};

} // namespace tarnwick::DirectTransfer
