#pragma once

#include "platform/process/ProcessRunner.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

// The outside program rclone as the share shelf reaches its storages
// through it: finding it, the remotes its configuration holds, the account
// a storage sends with, and the texts of its failures.
//
// Contract:
// - rclone is only ever started with an argument list (no shell), standard
//   input on the null device, the environment of `environment` (so it never
//   stops to ask for a configuration password), a deadline and a memory
//   limit; nothing here runs it on the main thread.
// - Nothing keeps state between calls.
namespace tarnwick::Rclone {

// One remote of rclone's configuration.
struct Remote {
    QString name;   // without the trailing colon
    QString type;   // rclone's backend type: "onedrive", "s3", ...

    friend bool operator==(const Remote&, const Remote&) = default;
};

// The account choice of one storage: the options in rclone's order, a
// saved account that rclone no longer has first.
struct AccountPicker {
    struct Option {
        QString name;
        bool missing = false;
        friend bool operator==(const Option&, const Option&) = default;
    };
    QList<Option> options;
    QString selected;
    bool missing = false;

    friend bool operator==(const AccountPicker&, const AccountPicker&) = default;
};

// The types whose accounts are made by signing in in the browser; the
// others (s3, webdav, mega) need keys that only "rclone config" asks for.
const QStringList& browserSignInTypes();

// Where rclone is looked for, in order: the program's own tool folder,
// /usr/local/bin, /usr/bin. The login shell's search path is not asked, so
// the tool that runs is always one of these.
QStringList toolFolders();
// The first executable "rclone" in `folders`; none when there is none.
// Reads the disk.
std::optional<QUrl> toolURL(const QStringList& folders = toolFolders());

// `base` with rclone's two variables set: PATH the login shell's path
// merged with the tool folders, RCLONE_ASK_PASSWORD "false".
QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment());
// The address space every rclone run may take.
ProcessRunner::ResourceLimits limits();

// "listremotes --long" output to remotes: a line is cut at its first
// colon; both parts trimmed of spaces and tabs; lines with an empty part
// or no colon are skipped.
QList<Remote> parseRemotes(const QString& listing);
inline constexpr std::chrono::seconds kListDeadline{30};
// The remotes of the configuration, in rclone's order; empty when rclone
// cannot start, exits with another status than 0 or runs past `deadline`.
// Blocking.
QList<Remote> remotes(const QUrl& tool, std::chrono::milliseconds deadline = kListDeadline);

// The remote of `type` named `saved`, else the first of that type.
std::optional<Remote> pickRemote(const QList<Remote>& remotes, const QString& type, const QString& saved);
// The account picker of a storage of `type`; none when there is nothing to
// choose (no remote of the type, or exactly one and no missing saved one).
std::optional<AccountPicker> accountPicker(const QList<Remote>& remotes, const QString& type,
                                           const std::optional<QString>& saved);
// `base` when no remote has that name, else base2, base3, ... (the first
// free one); remotes of every type count.
QString freshRemoteName(const QString& base, const QList<Remote>& remotes);

} // namespace tarnwick::Rclone
