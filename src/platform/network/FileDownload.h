#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

namespace tarnwick {

class RequestCancel;

// One large file fetched over HTTP into a file of its own, with progress:
// a model hub's download, which may rightly take an hour and be far larger
// than any answer Http::send keeps in memory.
//
// Contract:
// - The body is written as it arrives to a new file in `Request::folder`
//   (made with O_EXCL, never over anything there); the
//   caller receives its path and owns it from then on. Put the folder on
//   the destination's file system so the finished file can be renamed into
//   place in one step.
// - Only a final status of 200 to 299 is a success. On every failure and
//   on cancel the partial file is removed, so nothing of this download is
//   left behind; unless the request resumes (below).
// - A request that `resume`s names its file: what a file of that name in
//   the folder holds already (a regular file, never through a link) is the
//   start of the download, only the bytes after it are asked for (a range
//   request, answered 206 from exactly there), and the file stays when the
//   download fails or is cancelled, for the next attempt to continue. An
//   answer of the whole file (200), or one the range does not fit (416),
//   writes the file again from its start.
// - Up to kMaxRedirects redirects are followed, and only for a request
//   without headers of its own: a request carrying a key never follows one
//   (the key would go to a host the caller did not name) and fails instead.
// - `idle` bounds a wait with nothing arriving, which each byte starts
//   again; `maxBytes` bounds the file, announced or not.
// - `progress` gets the bytes the file holds so far and the bytes expected
//   (-1 when the server sent no length) on the calling thread, as they
//   come; a resumed file counts what it held before.
// Awaited on the thread that calls it; throws Failure or RequestCancelled.
class FileDownload {
public:
    static constexpr int kMaxRedirects = 5;

    struct Request {
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers{};
        QUrl folder;
        std::chrono::milliseconds idle{60000};
        qint64 maxBytes = qint64(16) << 30;
        // The finished file's name in `folder`; a hidden name of its own
        // when empty. Never over an entry of that name, unless resuming.
        QString name{};
        // Continue the file `name` holds; it is kept when the download
        // fails.
        bool resume = false;
    };

    using Progress = std::function<void(qint64 written, qint64 expected)>;

    class Failure : public Error {
    public:
        enum class Case { status, network, timedOut, tooLarge, redirect, disk };

        // "Could not download NAME (HTTP 404)."
        static Failure status(const QString& fileName, int status);
        static Failure network(const QString& description);
        static Failure timedOut(std::chrono::milliseconds idle);
        static Failure tooLarge(qint64 maxBytes);
        // Too many redirects, or one on a request that carries headers.
        static Failure redirect(const QString& host);
        static Failure disk(const QString& description);

        Case kind() const { return kind_; }
        int httpStatus() const { return status_; }

    private:
        Failure(Case kind, const QString& message, int status = 0);

        Case kind_;
        int status_;
    };

    // The finished file's URL, in `folder`.
    static QCoro::Task<QUrl> download(Request request, Progress progress, RequestCancel* cancel = nullptr);
};

} // namespace tarnwick
