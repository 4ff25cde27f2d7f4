#include "files/clipboard/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace tarnwick::Clipboard {

bool canPaste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return false;
    // A URI list also carries web links, which are no file to paste.
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); }))
            return true;
    }
    return data->hasFormat(QStringLiteral("text/plain")) || data->hasFormat(QStringLiteral("image/tiff"))
        || data->hasFormat(QStringLiteral("image/png"));
}

} // namespace tarnwick::Clipboard
