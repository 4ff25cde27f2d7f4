#include "platform/desktop/Workspace.h"

#include <QProcess>
#include <QStringList>

namespace tarnwick::Workspace {

void open(const QUrl& url)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{url.toString(QUrl::FullyEncoded)});
}

} // namespace tarnwick::Workspace
