#include "state/servers/Servers.h"

#include "state/AppState.h"

#include "actions/archives/ArchiveEngines.h"
#include "core/fileops/FileOpsHidden.h"
#include "core/fileops/FileOpsNewItems.h"
#include "core/fileops/FileOpsShred.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "platform/PosixError.h"
#include "platform/desktop/DefaultApplication.h"
#include "platform/desktop/Workspace.h"
#include "platform/mounts/VolumeEject.h"
#include "platform/sound/SystemBeep.h"
#include "platform/threads/WorkPool.h"
#include "remote/mounts/GioMounter.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include "core/files/NetworkEndpoint.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/mounts/NetworkMount.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/SSHHostKeys.h"
#include "remote/servers/ServerConnection.h"
#include "remote/servers/ServerPasswords.h"
#include "state/disks/Disks.h"

namespace tarnwick {
namespace {

// The listing's failure, when there is one; the entries prove the login and
// are not kept.
std::optional<RemoteError> firstListing(const std::shared_ptr<const RemoteClient>& client, const QString& path)
{
    try {
        client->list(path);
        return std::nullopt;
    } catch (const RemoteError& error) {
        return error;
    }
}

FileOps::ConfirmationQuestion hostKeyQuestion(const QString& host, const SSHHostKeys::Key& key)
{
    FileOps::ConfirmationQuestion question;
    question.message = localized(QStringLiteral("Trust the key of %1?")).arg(host);
    question.informativeText =
        localized(QStringLiteral("This computer has not met the server before. Compare the fingerprint with the one "
                                 "the server’s owner gave you. Tarnwick will accept only this exact key."))
        + QStringLiteral("\n\n") + key.fingerprint;
    question.confirmTitle = localized(QStringLiteral("Trust"));
    // A stray Return must never trust a key.
    question.cancelIsDefault = true;
    return question;
}

} // namespace

Servers::Servers(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

QCoro::Task<QUrl> Servers::connectServer(ServerDisk server, std::optional<QString> password)
{
    const QPointer<AppState> self(&state_);
    struct Attempt {
        ServerDisk disk;
        std::optional<QString> password;
    };
    const bool typed = password && !password->isEmpty();
    QCoro::Task<Attempt> preparing = onWorkPool([server, password, typed] {
        Attempt attempt{server.withSavedPin(), typed ? password : std::nullopt};
        // An SFTP server without a typed password logs in with ssh's keys
        // and agent: its stored password is not even looked at.
        if (!typed && attempt.disk.scheme != u"sftp")
            attempt.password = ServerBrowser::keychainPassword(attempt.disk);
        return attempt;
    });
    const Attempt attempt = co_await preparing;
    const std::shared_ptr<const RemoteClient> client = ServerBrowser::makeClient(attempt.disk, attempt.password);
    const QString path = attempt.disk.path;

    QCoro::Task<std::optional<RemoteError>> listing = onWorkPool([client, path] { return firstListing(client, path); });
    std::optional<RemoteError> failure = co_await listing;
    const auto* sftp = dynamic_cast<const SFTPClient*>(client.get());
    if (failure && failure->kind() == RemoteError::Kind::newHostKey && sftp) {
        const SFTPClient scanner = *sftp;
        const QString keyType = failure->keyType();
        QCoro::Task<SSHHostKeys::Key> scanning = onWorkPool([scanner, keyType] { return SSHHostKeys::scan(scanner, keyType); });
        const SSHHostKeys::Key key = co_await scanning;
        if (!self)
            throw RemoteError::cancelled();
        QCoro::Task<bool> asking = state_.prompter().ask(hostKeyQuestion(attempt.disk.host, key));
        const bool trusted = co_await asking;
        if (!trusted)
            throw RemoteError::cancelled();
        QCoro::Task<std::optional<RemoteError>> retrying = onWorkPool([client, path, key] {
            SSHHostKeys::trust(key);
            return firstListing(client, path);
        });
        failure = co_await retrying;
    }
    if (failure)
        throw *failure;

    const ServerDisk disk = attempt.disk;
    QCoro::Task<QUrl> saving = onWorkPool([disk] { return disk.save(); });
    const QUrl file = co_await saving;
    if (!self)
        co_return file;
    ServerPasswords::shared().remember(attempt.password, localPath(file));
    const NetworkMount::Endpoint endpoint{disk.scheme, disk.host, disk.port, disk.user, disk.path};
    NetworkMount::addRecent(endpoint.address(), state_.d());
    state_.disks().refreshVolumes();
    co_return file;
}

void Servers::newServerFolder(const QUrl& folder, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'/')) {
        systemBeep();
        return;
    }
    serverActions().makeFolder(state_, folder, trimmed);
}

} // namespace tarnwick
