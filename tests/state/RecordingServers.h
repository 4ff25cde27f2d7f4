#pragma once

#include "core/files/FolderPaths.h"
#include "state/AppState.h"
#include "state/ServerActions.h"

#include <QCoro/QCoroTimer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace tarnwick::test {

// The last components of `urls`, joined by commas.
inline QString recordedNames(const QList<QUrl>& urls)
{
    QStringList list;
    for (const QUrl& url : urls)
        list.append(lastPathComponent(url));
    return list.join(u',');
}

// Server actions that record each request in order and answer from the
// test's script, each on a later turn of the event loop.
class RecordingServers final : public ServerActions {
public:
    QCoro::Task<> open(AppState&, QList<FileItem>, QPointer<TabModel>, bool) override
    {
        calls.append("open");
        co_return;
    }
    QCoro::Task<bool> downloadFiles(AppState&, QList<QUrl> files, QUrl folder) override
    {
        calls.append("files " + recordedNames(files) + " into " + lastPathComponent(folder));
        if (whileDownloading)
            whileDownloading();
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return filesGoOn;
    }
    QCoro::Task<std::optional<QList<QUrl>>> downloadFolders(AppState&, QList<QUrl> folders) override
    {
        calls.append("folders " + recordedNames(folders));
        if (whileDownloading)
            whileDownloading();
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return folderCopies;
    }
    QCoro::Task<> upload(AppState&, QList<QUrl> files, QUrl folder) override
    {
        calls.append("upload " + recordedNames(files) + " into " + lastPathComponent(folder));
        co_return;
    }
    void move(AppState&, const QList<QUrl>& items, const QUrl& folder) override
    {
        calls.append("move " + recordedNames(items) + " into " + lastPathComponent(folder));
    }
    void remove(AppState&, const QList<QUrl>& items) override
    {
        calls.append("remove " + recordedNames(items));
        removed.append(items);
    }
    void rename(AppState&, const QUrl& item, const QString&) override { calls.append("rename " + recordedNames({item})); }
    void makeFolder(AppState&, const QUrl& folder, const QString& name) override
    {
        calls.append("make folder " + name + " in " + lastPathComponent(folder));
    }
    void disconnect(AppState&, const QUrl& serverFile) override
    {
        calls.append("disconnect");
        disconnected.append(serverFile);
    }

    QStringList calls;
    QList<QUrl> removed;      // every item asked to be removed, in order
    QList<QUrl> disconnected; // every server file whose server was asked to disconnect
    bool filesGoOn = true;
    std::optional<QList<QUrl>> folderCopies;
    std::function<void()> whileDownloading;
};

} // namespace tarnwick::test
