#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <mutex>

namespace tarnwick {

// The versions of files that failed to load as text while the program runs,
// so selecting the same unchanged file again goes straight to the other
// preview instead of reading it again.
//
// Contract:
// - A version is the path, "|", and the modification time in seconds since
//   1970 written as the shortest decimal that reads back as the same value.
// - Only "failed" is ever stored. Before a store, a table holding more than
//   kCapacity versions is emptied, so it holds at most kCapacity + 1.
// - Thread-safe.
class BinaryFileCache {
public:
    static constexpr qsizetype kCapacity = 5000;

    static BinaryFileCache& shared();
    static QString versionKey(const QString& path, const QDateTime& modified);

    void store(bool failed, const QString& key);
    bool failed(const QString& key) const;
    qsizetype count() const;

private:
    mutable std::mutex lock_;
    QHash<QString, bool> known_;
};

} // namespace tarnwick
