#pragma once

#include "core/fileops/ConflictQuestion.h"
#include "remote/servers/ServerConnection.h"
#include "state/MergePlan.h"
#include "state/ServerActions.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>

namespace tarnwick {

// The server actions of saved servers: delete (for good, after asking),
// move within one server, new folder and rename, opening, downloading and
// uploading. Each checks its input and asks on the main thread, does the
// server's part on the work pool and then reloads the tabs that show what
// changed, or shows a failed notice for 6 seconds. Nothing is journalled;
// nothing can be undone. A transfer asks every question before anything
// changes, so answering stop changes nothing.
class SavedServerActions final : public ServerActions {
public:
    explicit SavedServerActions(ServerBrowser::Connect connect = ServerBrowser::connection);
    ~SavedServerActions() override;

    QCoro::Task<> open(AppState& state, QList<FileItem> rows, QPointer<TabModel> tab, bool singleImage) override;
    QCoro::Task<bool> downloadFiles(AppState& state, QList<QUrl> files, QUrl folder) override;
    QCoro::Task<std::optional<QList<QUrl>>> downloadFolders(AppState& state, QList<QUrl> folders) override;
    QCoro::Task<> upload(AppState& state, QList<QUrl> files, QUrl folder) override;
    void move(AppState& state, const QList<QUrl>& items, const QUrl& folder) override;
    void remove(AppState& state, const QList<QUrl>& items) override;
    void rename(AppState& state, const QUrl& item, const QString& name) override;
    void makeFolder(AppState& state, const QUrl& folder, const QString& name) override;
    void disconnect(AppState& state, const QUrl& serverFile) override;

    // The same actions as tasks that end once the tabs are reloaded or the
    // notice is shown.
    QCoro::Task<> deleteOnServer(AppState& state, QList<QUrl> items);
    QCoro::Task<> moveOnServer(AppState& state, QList<QUrl> items, QUrl folder);
    QCoro::Task<> renameOnServer(AppState& state, QUrl item, QString name);
    QCoro::Task<> newFolderOnServer(AppState& state, QUrl folder, QString name);

    // Copies the server items (folders whole) into a new folder of the
    // private server cache and answers the copies in order; an empty list
    // for no items or when the first is behind no saved server; none when
    // it failed (after the notice) or was stopped.
    QCoro::Task<std::optional<QList<QUrl>>> fetchFromServer(AppState& state, QList<QUrl> urls);
    // Downloads the server files into the local folder, first asking about
    // every name taken there; a replaced item goes to the Trash first and
    // comes back when its new copy did not arrive. True when everything
    // asked for was done; false after stop, a failure or a cancel.
    QCoro::Task<bool> downloadFromServer(AppState& state, QList<QUrl> files, QUrl folder);
    // Enters the first link that lists as a folder in `tab`; otherwise
    // fetches the rows and opens the copies with OpeningCommands::openFiles.
    QCoro::Task<> openOnServer(AppState& state, QList<FileItem> rows, QPointer<TabModel> tab, bool editImage);
    // Sends local items (and server items, fetched first) into the server
    // folder, first asking about every name the folder holds.
    QCoro::Task<> uploadToServer(AppState& state, QList<QUrl> items, QUrl folder);
    // The skips and offsets merging `local` into `serverFolder` needs by
    // `answer` (merge, update or ask each; ask each asks about every file
    // both hold, in plain order of their paths, through `remembered`).
    // None after stop, or when the server folder can't be listed (after
    // the notice).
    QCoro::Task<std::optional<MergePlan>> planMerge(AppState& state, QUrl local, QUrl serverFolder, QString serverName,
                                                    ConflictChoice answer, std::optional<ConflictChoice>& remembered);

    // What titles call the server behind `url`: its host when its record
    // can be read, else the saved file's name; "the server" off servers.
    static QString displayName(const QUrl& url);

private:
    ServerBrowser::Connect connect_;
    std::unique_ptr<ServerActions> unavailable_;
};

// Reloads every tab showing `folder`; with names, those entries come up
// selected once listed.
void reloadTabs(AppState& state, const QUrl& folder, const QStringList& names);

// Puts each set-aside item back where it was, unless something is there
// again; failures are ignored.
void restoreSetAside(const QList<std::pair<QUrl, QUrl>>& pairs);

} // namespace tarnwick
