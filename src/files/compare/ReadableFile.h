#pragma once

#include <QFile>
#include <QUrl>

// A regular file opened for reading its bytes in windows, as the file diff
// and the hex dump read the files the user chose. Any thread; one reader
// at a time.
namespace tarnwick {

class ReadableFile {
public:
    // Opens the file at the local `url`, following a final link. Only a
    // regular file is opened: a folder, a named pipe, a device or a socket
    // is refused (EINVAL) without waiting on it and without a byte read.
    // Throws PosixError with namedProblem's text when it cannot be opened.
    explicit ReadableFile(const QUrl& url);

    // The size the file has now.
    qint64 size() const;
    // Moves to `offset` (at or beyond the end is no error). Throws PosixError.
    void seek(qint64 offset);
    // Reads up to `count` bytes into `buffer`: the number read, 0 at the
    // end. Throws PosixError when the read fails.
    qint64 read(char* buffer, qint64 count);
    // Where the file's next data at or after `offset` begins, as the file
    // system tells (SEEK_DATA): what lies between is a hole, which reads as
    // zeros. `offset` itself where the system cannot tell, at least the
    // size where no data follows. Leaves the reading position alone.
    qint64 dataFrom(qint64 offset);
    // Reads up to `count` bytes at `offset` into `buffer`, leaving the
    // position alone: the number read, fewer only at the end. Several
    // threads may read at once. Throws PosixError when the read fails.
    qint64 readAt(qint64 offset, char* buffer, qint64 count) const;

private:
    [[noreturn]] void fail(int error) const;

    QUrl url_;
    QByteArray path_;
    QFile file_;
};

} // namespace tarnwick
