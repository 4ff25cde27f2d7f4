#pragma once

#include "core/jobs/CancelFlag.h"
#include "remote/servers/ServerConnection.h"
#include "remote/servers/ServerTransfer.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

// Planned, counted transfers between this computer and saved servers. Each
// call plans everything first (connections, walks, sizes) and only then
// moves file by file, reporting Ticks on the calling thread. Synchronous:
// background threads only. Failures are RemoteError or, for the local
// disk, PosixError; what was finished before a failure stays.
//
// Nothing that was there before is overwritten: a file arrives under a
// hidden part name beside its place and takes its name only when whole and
// only while the name is free ("already exists" otherwise); a failed or
// stopped file removes only its own part. Names sent by a server are
// checked before anything is made and never lead out of the destination or
// through a link.
namespace tarnwick::ServerBrowser {

// Downloads each server item under its own name into the local folder and
// answers the local URLs of the items, in order. URLs behind no saved
// server and the server itself are skipped.
QList<QUrl> download(const QList<QUrl>& urls, const QUrl& to, const Progress& progress, const CancelFlag& cancel,
                     const Connect& connect = connection);
QList<QUrl> download(const QList<QUrl>& urls, const QUrl& to, const Progress& progress,
                     const IsCancelled& isCancelled, const Connect& connect = connection);

// One server file into one local file; with `resume`, the regular file at
// `to`, which must be this file's kept part (DownloadPart.h), is continued
// from its length and unmarked once whole. With `keepPart`, a fresh
// download that fails (not one that is stopped) leaves what arrived under
// `to`, marked, when the name is still free; otherwise its part goes.
struct FileDownload {
    QUrl url;
    QUrl to;
    bool resume = false;
    bool keepPart = false;
};
void downloadFiles(const QList<FileDownload>& requests, const Progress& progress, const CancelFlag& cancel,
                   const Connect& connect = connection);

struct UploadItem {
    QUrl local;
    QString name;                  // in the destination folder
    QSet<QString> skip;            // relative paths below a folder not sent
    QHash<QString, qint64> resume; // relative path ("" for a file) → bytes the server holds
};

struct UploadResult {
    // Links met inside uploaded folders, which are never followed nor sent.
    int skippedLinks = 0;
};

// Sends the items into the server folder `to`; nothing for a folder behind
// no saved server. Items whose local file is gone are skipped, as are
// ".DS_Store" and "._*" inside folders. The destination's listing is
// forgotten however the upload ends.
UploadResult upload(const QList<UploadItem>& items, const QUrl& to, const Progress& progress,
                    const CancelFlag& cancel, const Connect& connect = connection);

} // namespace tarnwick::ServerBrowser
