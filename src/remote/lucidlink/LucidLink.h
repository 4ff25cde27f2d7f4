#pragma once

#include "platform/mounts/MountTable.h"
#include "remote/lucidlink/LucidLinkRecords.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Files on LucidLink filespaces, which the Lucid client mounts as volumes of
// its own file-system type, and what the client does for them: links that
// colleagues open, the files behind such links, and pinning files so they
// stay on the disk. The client answers through its command-line tool
// ("lucid list", "lucid pin") and the REST interface each running instance
// serves on 127.0.0.1.
//
// Contract: nothing throws; every failure is an empty answer (pinning alone
// tells its problems in lines). The operations are coroutines awaited on the
// main thread: the tool runs (stopped after kListSeconds) and the volume
// lookups go to the thread pool, the REST requests (kRequestTimeout each)
// through Http::send. `mounts` is the mount table to look in; the process's
// own unless a caller passes one.
namespace tarnwick::LucidLink {

inline constexpr int kListSeconds = 3;
inline constexpr std::chrono::milliseconds kRequestTimeout{1000};

// The folder where the filespace holding `file` is mounted; none when the
// file's volume is no filespace (its type is neither "lucidfs" nor
// "fuse.lucidfs") or the file cannot be examined. Blocking; any thread.
std::optional<QUrl> mountPoint(const QUrl& file, const QList<MountEntry>& table = readMountTable());

// The client's command-line tool, "lucid" in the program's tool folders
// (ToolFolders::searchFolders); none when it is not installed.
std::optional<QString> toolLocation();

// The running instances the tool lists; none without the tool, when it
// fails or when it does not answer within kListSeconds.
QCoro::Task<QList<Instance>> instances();

// The link of each file that got one; a file on no filespace is left out,
// and with none on a filespace nothing is run or asked.
QCoro::Task<QHash<QUrl, QString>> links(QList<QUrl> files, QList<MountEntry> mounts = readMountTable());

// The links of those files that got one, in input order, joined by "\n";
// none when no file got one.
QCoro::Task<std::optional<QString>> linkText(QList<QUrl> files, QList<MountEntry> mounts = readMountTable());

// The local file or folder a lucid:// link names; none when no running
// instance knows it.
QCoro::Task<std::optional<QUrl>> resolve(QString link);

// Pins (`pinned`) or unpins every file with the tool; one problem line per
// file that was not changed, empty when all were.
QCoro::Task<QStringList> pin(QList<QUrl> files, bool pinned, QList<MountEntry> mounts = readMountTable());

} // namespace tarnwick::LucidLink
