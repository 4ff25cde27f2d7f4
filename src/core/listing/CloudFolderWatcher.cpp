/*
 * Joins two watchers, a timer and the application's activation into one callback, each source
 * holding it on its own.
 */
#include "core/listing/CloudFolderWatcher.h"

#include "platform/files/NativePath.h"

#include <QGuiApplication>

namespace tarnwick {

CloudFolderWatcher::CloudFolderWatcher(const QUrl& url, std::function<void()> onChange)
    : local_(url, onChange)
    , tree_(localPath(url), false, onChange)
    , timer_(onChange)
{
    if (qGuiApp) {
        // With `activation_` as the context object, the connection ends when that member is
        // destroyed.
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &activation_,
                         [onChange = std::move(onChange)](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 onChange();
                         });
    }
}

} // namespace tarnwick
