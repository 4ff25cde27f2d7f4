#pragma once

#include "core/files/FileItem.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class TabModel;

// What the file list does with items behind a saved server: opening,
// downloading files and folders, uploading, and moving, deleting and
// renaming on the server, and disconnecting. The application state holds
// one; the saved-server subsystem installs the real one.
//
// Contract: called on the main thread with the state that holds the
// object; each reports its own progress, questions and notices through
// the state. The built-in answer, `unavailable()`, does nothing on any
// server and tells the user so with a failed notice: a download answers
// that the caller may not go on.
class ServerActions {
public:
    virtual ~ServerActions();

    // Downloads the rows (listed tab: `tab`) to local copies and opens them
    // with OpeningCommands::openFiles and the flag.
    virtual QCoro::Task<> open(AppState& state, QList<FileItem> rows, QPointer<TabModel> tab,
                               bool singleImage) = 0;
    // True when the caller may go on with the files in `folder`.
    virtual QCoro::Task<bool> downloadFiles(AppState& state, QList<QUrl> files, QUrl folder) = 0;
    // The local copies of the folders, or none when it failed or stopped.
    virtual QCoro::Task<std::optional<QList<QUrl>>> downloadFolders(AppState& state, QList<QUrl> folders) = 0;
    virtual QCoro::Task<> upload(AppState& state, QList<QUrl> files, QUrl folder) = 0;
    virtual void move(AppState& state, const QList<QUrl>& items, const QUrl& folder) = 0;
    virtual void remove(AppState& state, const QList<QUrl>& items) = 0;
    virtual void rename(AppState& state, const QUrl& item, const QString& name) = 0;
    // Makes the folder `name` (trimmed, checked) in the server folder.
    virtual void makeFolder(AppState& state, const QUrl& folder, const QString& name) = 0;
    virtual void disconnect(AppState& state, const QUrl& serverFile) = 0;

    static std::unique_ptr<ServerActions> unavailable();
};

} // namespace tarnwick
