#include "platform/store/JsonFile.h"

#include "platform/text/Localization.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

namespace tarnwick {
namespace {
Q_LOGGING_CATEGORY(lcJsonFile, "tarnwick.jsonfile")
}

JsonFile::JsonFile(QString path, QString asideMarker)
    : path_(std::move(path)), asideMarker_(std::move(asideMarker))
{
}

JsonFile::Loaded JsonFile::load() const
{
    QFile file(path_);
    if (!file.exists())
        return {};
    QString problem;
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error == QJsonParseError::NoError)
            return {document, {}};
        problem = parseError.errorString();
    } else {
        problem = file.errorString();
    }
    file.close();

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
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + u'~' + QString::number(n);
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
