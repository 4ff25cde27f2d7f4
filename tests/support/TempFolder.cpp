/*
 * Makes a temporary directory and creates files and folders beneath it by relative path, throwing
 * when the disk refuses so that a test stops at its setup.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarnwick::test {

// The root has its symbolic links resolved. dir_ is declared before root_, so the directory exists
// when its path is read here.
TempFolder::TempFolder() : root_(QFileInfo(dir_.path()).canonicalFilePath())
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempFolder::file(const QString& relative, const QByteArray& content) const
{
    const QString path = *this / relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

QString TempFolder::folder(const QString& relative) const
{
    const QString path = *this / relative;
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create " + path.toStdString());
    return path;
}

} // namespace tarnwick::test
