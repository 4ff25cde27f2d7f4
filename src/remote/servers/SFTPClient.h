#pragma once

#include "platform/process/ProcessRunner.h"
#include "remote/servers/RemoteClient.h"
#include "remote/servers/RemoteError.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace tarnwick {

// SFTP through OpenSSH's own `sftp` program, so the user's whole ssh setup
// applies (~/.ssh/config with ProxyJump and Match, keys, the agent, known
// hosts). Every operation writes a short batch for `sftp -b -`, runs it once
// through the process runner and reads its output or its failure. All runs
// for one server share one logged-in connection (ControlMaster, sockets in a
// private folder), so later operations log in no more.
//
// A password reaches ssh only through an AskPass helper for that run: never
// on a command line, standard input, the environment or a file. Without one
// ssh runs in batch mode and asks for nothing. New host keys are recorded,
// changed ones refused (hostKeyChanged).
//
// Listings and commands give up after `deadline` seconds in all;
// transfers, which may take hours, rely on ssh's keep-alive, which ends a
// connection whose server has not answered for 30 seconds.
struct SFTPClient final : RemoteClient {
    QString host;                 // an address with ":" is an IPv6 literal
    std::optional<int> port;      // none: ssh's own (or the config's)
    std::optional<QString> user;  // none or empty: ssh's own
    std::optional<QString> password;
    QString sftp = QStringLiteral("/usr/bin/sftp");
    int timeout = 15;             // seconds to connect and log in
    int deadline = 300;           // seconds a listing or command may take

    QList<RemoteEntry> list(const QString& folder) const override;
    using RemoteClient::download;
    // A stopped fresh download removes the local file; a resumed one keeps
    // what it has.
    void download(const QString& remote, const QUrl& local, bool resume, const Progress& progress,
                  const StopTest& isCancelled) const override;
    // A fresh upload writes to partialUploadPath(remote) and renames it over
    // `remote` when whole; a stopped or failed one removes only that part.
    // A resumed one appends to `remote` itself and keeps it when stopped.
    void upload(const QUrl& local, const QString& remote, std::optional<qint64> resumeFrom, const Progress& progress,
                const StopTest& isCancelled) const override;
    void makeFolder(const QString& path) const override;
    // One batch for all items; an empty list runs nothing.
    void remove(const QList<Item>& items) const override;
    void rename(const QString& from, const QString& to) const override;

    // Ends this server's shared connection (`ssh -O exit`, 5 s at most).
    // Reports nothing.
    void closeSharedConnection() const;
    // The size of the remote file as a listing of it says; none when it
    // shows none.
    std::optional<qint64> remoteSize(const QString& path) const;
    // Runs one batch (one command a line) and answers standard output as
    // path text (names that are not UTF-8 kept byte for byte). `isCancelled`
    // is asked about ten times a second; `deadline` limits the run when set.
    QString run(const QStringList& batch, const StopTest& isCancelled, std::optional<int> deadline = {}) const;

    // Ten "-o" pairs, "-b", "-", "-P" and the port when there is one, the
    // destination.
    QStringList arguments() const;
    // "user@" when there is a user, then the host, bracketed when it holds ":".
    QString destination() const;
    // One argument of a batch command: in double quotes, backslashes and
    // double quotes escaped. Inside quotes sftp takes every other character
    // as it is, "*", "?" and "[" of the commands that expand patterns
    // included, so a name is never read as a pattern.
    static QString quote(const QString& path);
    // What a failed run means, from its standard error (first match of
    // ssh's and sftp's own texts).
    RemoteError failure(const ProcessRunner::Result& result, bool cancelled) const;

    // The process's connection-sharing folder: "/tmp/vlssh-<uid>" when it
    // is (or can be made) a private folder of this user, else a fresh
    // private one beside it. Worked out once.
    static QString controlFolder();
    // The folder `candidate` is acceptable when it is (or, missing, is made)
    // a folder of this user, not a link, mode 0700 (group and other bits are
    // taken away when set); else a fresh "<candidate>-XXXXXX"; else
    // "vlssh" in the temporary folder.
    static QString privateFolder(const QByteArray& candidate);
    static bool ensurePrivateFolder(const QByteArray& path);
};

} // namespace tarnwick
