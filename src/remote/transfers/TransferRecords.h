#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The plain values the direct-transfer engine passes between its parts:
// what an offer lists, who is at the other end, and how far a run is.
namespace tarnwick::DirectTransfer {

// One file of an offer; its path is relative to the offer ("Shots/a.mov").
struct FileEntry {
    QString path;
    qint64 size = 0;  // 0 when it could not be read
    double mtime = 0; // seconds since 1970 (UTC), with fraction; 0 when unread

    bool operator==(const FileEntry&) const = default;
};

// What the sending side proposes; the order is the order of sending.
struct Offer {
    QList<FileEntry> files;

    bool operator==(const Offer&) const = default;
};

// The computer at the other end: the name it announced and the raw 32 bytes
// of its public identity key.
struct Peer {
    QString name;
    QByteArray id;

    bool operator==(const Peer&) const = default;
};

struct Progress {
    QString file; // empty before the first file
    int index = 0;
    int count = 0;
    qint64 done = 0;
    qint64 total = 0;
    double speed = 0; // bytes per second
    std::optional<double> eta;

    bool operator==(const Progress&) const = default;
};

// A progress record whose eta is (total − done) ÷ speed when the speed is
// above 1 byte per second, and absent otherwise.
Progress progress(const QString& file, int index, int count, qint64 done, qint64 total, double speed);

// The sum of byte counts, held at the largest value instead of wrapping:
// the counts come from the peer.
qint64 totalBytes(const QList<qint64>& counts);

// The offer as JSON: {"files": [{"path", "size", "mtime"}, ...]}.
QByteArray offerJson(const Offer& offer);
// None when the text is not such an object or any entry lacks a key or has
// one of the wrong type: one bad entry makes the whole offer unreadable.
std::optional<Offer> offerFromJson(const QByteArray& json);

} // namespace tarnwick::DirectTransfer
