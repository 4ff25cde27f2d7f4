/*
 * Finds a network's .onnx file by trying an ordered list of folders, and works out the program's
 * own resources folder from where its executable lies.
 */
#include "media/upscaler/UpscalerModels.h"


#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Upscaler {

std::optional<QString> modelPath(const QString& name, const QString& resourcesFolder)
{
    QStringList folders;
    if (qEnvironmentVariableIsSet("VELLORAN_MODELS"))
        folders.append(qEnvironmentVariable("VELLORAN_MODELS"));
    if (!resourcesFolder.isEmpty())
        folders.append(resourcesFolder + u"/Models"_s);
    for (const QString& folder : std::as_const(folders)) {
        const QString path = folder + u'/' + name + u".onnx"_s;
        struct stat entry {};
        // lstat does not follow links, so a symbolic link counts by itself, whatever its target.
        if (::lstat(QFile::encodeName(path).constData(), &entry) == 0)
            return path;
    }
    return std::nullopt;
}

QString programResources()
{
    // applicationDirPath needs the application object; the empty result makes modelPath skip this
    // folder.
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::applicationDirPath() + u"/../share/tarnwick"_s;
}

} // namespace tarnwick::Upscaler
