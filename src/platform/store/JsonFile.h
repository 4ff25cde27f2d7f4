#pragma once

#include "platform/Error.h"

#include <QJsonDocument>
#include <QString>

#include <optional>

namespace tarnwick {

// A JSON document that the system keeps on disk. It is read whole and written
// whole and atomically, so a crash never leaves half a file; a file that
// cannot be parsed is moved aside (never overwritten) so nothing the user
// had is lost.
class JsonFile {
public:
    class WriteError : public Error {
    public:
        using Error::Error;
    };

    struct Loaded {
        QJsonDocument document; // null when there was no usable file
        QString setAsidePath;   // where a damaged file was moved, else empty
        // A file that could neither be read nor moved aside: it must not be
        // overwritten, or what it holds would be lost.
        bool leftInPlace = false;
    };

    // The file's bytes, read whole. A file that exists but cannot be read
    // (a refusal, an I/O error) is `unreadable`: it must not be replaced.
    // Only a regular file (a link to one too) of at most kMostBytes is
    // read, and the open never waits: anything else (a named pipe, a device,
    // a larger file) is `read` with no data and `problem` saying why, so it
    // parses as nothing and is set aside like any damaged file.
    struct Contents {
        enum class State { missing, read, unreadable };
        State state = State::missing;
        QByteArray data;
        QString problem; // why an unreadable file could not be read
    };

    static constexpr qint64 kMostBytes = qint64(64) << 20;

    // `asideMarker` names the kept copy of a damaged file: path + marker +
    // the local time, for example "journal.json.bad-2026-12-17-184502".
    JsonFile(QString path, QString asideMarker);

    const QString& path() const { return path_; }

    Contents read() const;
    Loaded load() const;
    // Writes atomically; through a link to a regular file, the file it leads
    // to, else the entry at the path itself.
    void save(const QJsonDocument& document,
              QJsonDocument::JsonFormat format = QJsonDocument::Indented) const;
    // The same for a document already written out (a writer of its own
    // escaping); throws WriteError.
    void saveBytes(const QByteArray& bytes) const;

    // Moves the file to its dated aside name ("~2", "~3" ... after it while
    // taken, at most maximumNameTries of them); the new path, or nothing
    // when it could not be moved. For a file that parses but holds no usable
    // data.
    std::optional<QString> setAside() const;

private:
    QString path_;
    QString asideMarker_;
};

} // namespace tarnwick
