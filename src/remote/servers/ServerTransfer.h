#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// The shape of a transfer between this computer and saved servers, shared
// by the transfer engines and those who hand them work.
namespace tarnwick::ServerBrowser {

// One progress report of a transfer.
struct Tick {
    qint64 done = 0;   // bytes finished so far in the whole operation
    qint64 total = 0;  // bytes planned for the whole operation
    QString name;      // the local file being transferred
    int file = 0;      // the current file, counted from 1
    int files = 0;     // files of the whole operation
};

using Progress = std::function<void(const Tick&)>;
using IsCancelled = std::function<bool()>;

// Downloads each server item (folders with their contents) under its own
// name into the local folder and answers the local URLs written, the first
// requested item first; empty when nothing was written. Synchronous; throws
// RemoteError or a file-system error.
using Download = std::function<QList<QUrl>(const QList<QUrl>& items, const QUrl& into,
                                           const Progress& progress, const IsCancelled& isCancelled)>;

} // namespace tarnwick::ServerBrowser
