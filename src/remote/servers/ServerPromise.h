#pragma once

#include "remote/servers/ServerTransfer.h"

#include <QMimeData>
#include <QUrl>

#include <optional>

// What a drag of a server row carries. Linux drag and drop has no file
// promises, so the real file exists only once a receiver asks for the
// file URL at the drop: then the item is downloaded once into a fresh
// private folder below the Servers folder and its local URL answered, and
// the receiver copies it from there. Our own panes read the server entry
// and the internal mark instead and never cause a download.
namespace tarnwick {

class ServerPromise : public QMimeData {
    Q_OBJECT

public:
    // `remote` is the dragged item as the pane lists it (a path through a
    // saved-server file); `download` fetches items from their servers.
    ServerPromise(const QUrl& remote, bool isFolder, ServerBrowser::Download download);

    const QUrl& remote() const { return remote_; }
    // The item's own name, which the staged copy carries.
    QString fileName() const;
    // The MIME type promised: a folder's, the one its extension names, or
    // generic data.
    const QString& fileType() const { return fileType_; }
    // Why the download at the drop failed; nothing while none failed. No
    // receiver reports a failure back, so the list that started the drag
    // shows this as a notice.
    const std::optional<QString>& failure() const { return failure_; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

Q_SIGNALS:
    // Emitted once, when the download a receiver asked for failed.
    void downloadFailed(const QString& reason);

protected:
    // Answers the file URL by downloading; the X drop protocol asks for the
    // data and waits for it, so the download happens here, on the thread
    // that asks. Every later request of this drag gets the same copy.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QUrl stage() const;

    QUrl remote_;
    QString fileType_;
    ServerBrowser::Download download_;
    mutable std::optional<QUrl> staged_;
    mutable std::optional<QString> failure_;
};

} // namespace tarnwick
