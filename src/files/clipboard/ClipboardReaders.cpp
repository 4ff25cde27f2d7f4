/*
 * Reads the clipboard's URLs, text and picture afresh on each call and keeps nothing but a change
 * counter. The readers go through clipboardData, whose null they treat as empty;
 * pasteboardFileURLs narrows the result of pasteboardURLs. The counter is fed by a signal, apart
 * from the reads.
 */
#include "files/clipboard/ClipboardReaders.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace tarnwick::Clipboard {
namespace {

const QMimeData* clipboardData()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

} // namespace

qint64 changeCount()
{
    static qint64 count = 0;
    // The initializer of this static runs once, so repeated calls do not connect again and count a
    // change twice. The first call must come once the application has a clipboard to connect to.
    static const bool counting = [] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] { ++count; });
        return true;
    }();
    Q_UNUSED(counting);
    return count;
}

QList<QUrl> pasteboardURLs()
{
    const QMimeData* data = clipboardData();
    return data && data->hasUrls() ? data->urls() : QList<QUrl>();
}

QList<QUrl> pasteboardFileURLs()
{
    QList<QUrl> files = pasteboardURLs();
    files.removeIf([](const QUrl& url) { return !url.isLocalFile(); });
    return files;
}

std::optional<QString> pasteboardString()
{
    const QMimeData* data = clipboardData();
    if (!data || !data->hasText())
        return std::nullopt;
    QString text = data->text();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> pasteboardImagePNG()
{
    const QMimeData* data = clipboardData();
    if (!data)
        return std::nullopt;
    // PNG wins when both are offered. The chosen name serves both as the end of the MIME type and
    // as the decoder's format.
    const char* format = data->hasFormat(QStringLiteral("image/png")) ? "png"
        : data->hasFormat(QStringLiteral("image/tiff"))                ? "tiff"
                                                                        : nullptr;
    if (!format)
        return std::nullopt;
    const QImage image = QImage::fromData(data->data(QStringLiteral("image/") + QLatin1String(format)), format);
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace tarnwick::Clipboard
