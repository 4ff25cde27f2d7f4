// Transfers that involve a saved server: the server actions do the network
// work and report it; this orders the steps around them and hands local
// items back to the local transfer.

#include "state/servers/Servers.h"

#include "state/AppState.h"

#include "core/files/ServerLocation.h"
#include "platform/text/Localization.h"
#include "state/transfers/TransferCommands.h"

#include <QPointer>

namespace tarnwick {

QCoro::Task<> Servers::transferFromServers(QList<QUrl> sources, QUrl destination, bool move)
{
    QList<QUrl> serverFiles;
    QList<QUrl> serverFolders;
    QList<QUrl> localSources;
    for (const QUrl& source : std::as_const(sources)) {
        if (!ServerBrowser::serverLocation(source))
            localSources.append(source);
        else if (ServerBrowser::isServerFolder(source))
            serverFolders.append(source);
        else
            serverFiles.append(source);
    }
    const QPointer<AppState> self(&state_);

    if (!serverFiles.isEmpty()) {
        auto downloading = serverActions_->downloadFiles(state_, serverFiles, destination);
        const bool goOn = co_await downloading;
        if (!self)
            co_return;
        state_.refreshAll();
        if (!goOn)
            co_return;
    }
    if (serverFolders.isEmpty() && localSources.isEmpty())
        co_return;

    FileOps::Renames renames;
    if (!serverFolders.isEmpty()) {
        auto downloading = serverActions_->downloadFolders(state_, serverFolders);
        const std::optional<QList<QUrl>> copies = co_await downloading;
        if (!self || !copies)
            co_return;
        auto moving = FileOps::copyOrMove(*copies, destination, true, state_.nameConflicts(),
                                          {state_.progress(), OperationJournal::shared(), state_.prompter()});
        renames = co_await moving;
        if (!self)
            co_return;
    }
    // Only the local sources can move: nothing on a server is deleted.
    if (!localSources.isEmpty())
        state_.transfers().transfer(localSources, destination, move);
    state_.refreshAll();
    state_.showKeptBoth(renames);
}

void Servers::startUpload(const QList<QUrl>& files, const QUrl& folder)
{
    // Runs by itself; the server actions report through the state.
    serverActions_->upload(state_, files, folder);
}

} // namespace tarnwick
