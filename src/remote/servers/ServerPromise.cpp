#include "remote/servers/ServerPromise.h"

#include "core/fileops/DragTypes.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/ServerTemporaryFolders.h"

#include <QMimeDatabase>
#include <QUuid>

namespace tarnwick {
namespace {

const QString uriList = QStringLiteral("text/uri-list");

} // namespace

ServerPromise::ServerPromise(const QUrl& remote, bool isFolder, ServerBrowser::Download download)
    : remote_(remote), download_(std::move(download))
{
    fileType_ = isFolder ? QStringLiteral("inode/directory")
                         : QMimeDatabase().mimeTypeForFile(fileName(), QMimeDatabase::MatchExtension).name();
    // Stored as data, in this order after the file URL: what our own lists read.
    DragTypes::setEntry(*this, DragTypes::serverEntry, remote_);
    DragTypes::markInternal(*this);
}

QString ServerPromise::fileName() const
{
    const QByteArray path = nativePath(remote_);
    return displayText(path.mid(path.lastIndexOf('/') + 1));
}

QStringList ServerPromise::formats() const
{
    return QStringList{uriList} + QMimeData::formats();
}

bool ServerPromise::hasFormat(const QString& mimeType) const
{
    return mimeType == uriList || QMimeData::hasFormat(mimeType);
}

QVariant ServerPromise::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType != uriList)
        return QMimeData::retrieveData(mimeType, type);
    if (!staged_ && !failure_) {
        try {
            staged_ = stage();
        } catch (const Error& error) {
            failure_ = error.message();
            Q_EMIT const_cast<ServerPromise*>(this)->downloadFailed(*failure_);
        }
    }
    if (!staged_)
        return {};
    return QVariant(QList<QVariant>{QVariant(*staged_)});
}

QUrl ServerPromise::stage() const
{
    // A fresh folder for every drag, so two drops of one item never meet.
    const QString root = ServerBrowser::temporaryFoldersRoot();
    if (!makePrivateFolder(nativePath(root)))
        throw PosixError(EACCES, localized(QStringLiteral("The folder “%1” isn't a private folder of yours, so "
                                                          "nothing is downloaded there."))
                                     .arg(root));
    const QString folder = root + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (const int error = makeFolder(nativePath(folder), 0700))
        throw PosixError(error, errorReason(error));
    const QList<QUrl> written = download_(
        {remote_}, fileURL(folder), [](const ServerBrowser::Tick&) {}, [] { return false; });
    if (written.isEmpty())
        throw RemoteError::notFound(fileName());
    return written.front();
}

} // namespace tarnwick
