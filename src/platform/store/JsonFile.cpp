#include "platform/store/JsonFile.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cstring>

namespace tarnwick {
namespace {
Q_LOGGING_CATEGORY(lcJsonFile, "tarnwick.jsonfile")
}

JsonFile::JsonFile(QString path, QString asideMarker)
    : path_(std::move(path)), asideMarker_(std::move(asideMarker))
{
}

JsonFile::Contents JsonFile::read() const
{
    QFile file(path_);
    if (!file.exists())
        return {};
    if (const int refused = FileSystemFaults::errorFor(FileSystemFaults::Call::read, nativePath(path_)))
        return {Contents::State::unreadable, {}, QString::fromLocal8Bit(std::strerror(refused))};
    if (!file.open(QIODevice::ReadOnly))
        return {Contents::State::unreadable, {}, file.errorString()};
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {Contents::State::unreadable, {}, file.errorString()};
    return {Contents::State::read, std::move(data), {}};
}

JsonFile::Loaded JsonFile::load() const
{
    const Contents contents = read();
    if (contents.state == Contents::State::missing)
        return {};
    QString problem = contents.problem;
    if (contents.state == Contents::State::read) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(contents.data, &parseError);
        if (parseError.error == QJsonParseError::NoError)
            return {document, {}};
        problem = parseError.errorString();
    }

    if (const std::optional<QString> aside = setAside()) {
        qCWarning(lcJsonFile) << "cannot read" << path_ << "(" << problem << ") - kept as" << *aside;
        return {{}, *aside};
    }
    qCWarning(lcJsonFile) << "cannot read" << path_ << "(" << problem
                          << ") and cannot set it aside; it is left in place";
    return {{}, {}, true};
}

std::optional<QString> JsonFile::setAside() const
{
    const QString base =
        path_ + asideMarker_ + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside = base;
    for (qint64 n = 2; QFileInfo::exists(aside); ++n) {
        // Past this many something keeps taking the names: the file stays.
        if (n > maximumNameTries)
            return std::nullopt;
        aside = base + u'~' + QString::number(n);
    }
    if (!QFile::rename(path_, aside))
        return std::nullopt;
    return aside;
}

void JsonFile::save(const QJsonDocument& document, QJsonDocument::JsonFormat format) const
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toJson(format)) < 0 || !file.commit())
        throw WriteError(localized("“%1” could not be saved: %2")
                             .arg(QFileInfo(path_).fileName(), file.errorString()));
}

} // namespace tarnwick
