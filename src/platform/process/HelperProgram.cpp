/*
 * Prefers an executable copy beside the running program; the fallback path is returned without
 * checking that anything is there.
 */
#include "platform/process/HelperProgram.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tarnwick {

QString helperProgram(const QString& name)
{
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(TARNWICK_HELPER_FOLDER) + u'/' + name;
}

} // namespace tarnwick
