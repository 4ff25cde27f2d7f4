#include "remote/servers/PartialUpload.h"

#include <QUuid>

namespace tarnwick {

QString partialUploadPath(const QString& remote)
{
    const qsizetype slash = remote.lastIndexOf(u'/');
    const QString name = QStringLiteral(".tarnwick-part-%1-%2")
                             .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), remote.mid(slash + 1));
    return remote.left(slash + 1) + name;
}

} // namespace tarnwick
