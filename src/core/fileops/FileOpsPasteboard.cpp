#include "core/fileops/FileOpsPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tarnwick::FileOps {

void copyToPasteboard(const QList<QUrl>& urls, const std::function<void()>& clearCutMark)
{
    clearCutMark();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (urls.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setUrls(urls);
    clipboard->setMimeData(data);
}

} // namespace tarnwick::FileOps
