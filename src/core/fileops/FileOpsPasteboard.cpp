/*
 * Replaces the clipboard's contents with file URLs and optional text, carried together in one
 * QMimeData.
 */
#include "core/fileops/FileOpsPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tarnwick::FileOps {

void copyToPasteboard(const QList<QUrl>& urls, const std::function<void()>& clearCutMark, const QString& text)
{
    clearCutMark();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (urls.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setUrls(urls);
    if (!text.isEmpty())
        data->setText(text);
    // The clipboard takes ownership of data, so nothing here deletes it.
    clipboard->setMimeData(data);
}

} // namespace tarnwick::FileOps
