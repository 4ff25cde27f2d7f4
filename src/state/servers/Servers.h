#pragma once

#include "core/files/ServerDisk.h"
#include "state/ServerActions.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <memory>

namespace tarnwick {

class AppState;

// The saved servers as the panes use them: the actions that reach them, turning
// a server into a saved one, new folders on them and the transfers between
// them and local folders.
//
// The application state owns one for its whole life and hands it out as
// servers(). Main thread.
class Servers : public QObject {
    Q_OBJECT
public:
    explicit Servers(AppState& state, QObject* parent = nullptr);

    ServerActions& serverActions() const { return *serverActions_; }
    void setServerActions(std::unique_ptr<ServerActions> actions) { serverActions_ = std::move(actions); }

    // Turns an FTP, FTPS or SFTP server into a saved one once a first
    // listing of its start folder proved address, login, certificate and
    // folder: saves it, keeps the password for the run, adds its address to
    // the recent network addresses and refreshes the disks and volumes. The
    // password is the one typed when not empty, else for FTP and FTPS the
    // Secret Service's; an SFTP server without one logs in with ssh's keys.
    // A server whose SSH key is not known yet is asked about once through
    // the prompter ("Trust the key of ...?", Return cancels) and listed again
    // with that very key trusted. Answers the saved file; throws the
    // listing's RemoteError (cancelled when the key was not trusted) or the
    // save's error, and then nothing is saved, kept or added.
    QCoro::Task<QUrl> connectServer(ServerDisk server, std::optional<QString> password);

    // A new folder in a folder behind a saved server: the name trimmed of
    // blanks; an empty one or one holding "/" beeps and sends nothing, any
    // other goes to the server actions, which report their own failures.
    void newServerFolder(const QUrl& folder, const QString& name);

    // Brings sources behind saved servers into the local `destination`:
    // their files first, then their folders through a staging folder, and
    // only then the local sources of the same request (through transfer,
    // with `move`). A failed step ends the run there. Nothing on a server
    // is deleted, whatever `move` says.
    QCoro::Task<> transferFromServers(QList<QUrl> sources, QUrl destination, bool move);
    // Uploads local files into a folder behind a saved server; they stay.
    void startUpload(const QList<QUrl>& files, const QUrl& folder);

private:
    AppState& state_;
    std::unique_ptr<ServerActions> serverActions_ = ServerActions::unavailable();
};

} // namespace tarnwick
