/*
 * Reads and writes one JSON document at a fixed path. load gives an empty result for a missing or
 * unreadable file and renames one that does not parse, so that a later save cannot overwrite its
 * content; save throws when the document cannot be written.
 */
#include "platform/JsonFile.h"

#include "platform/Localization.h"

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
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcJsonFile) << "cannot read" << path_ << file.errorString();
        return {};
    }
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Closed before the rename below, which Windows refuses for an open file.
    file.close();
    if (parseError.error == QJsonParseError::NoError)
        return {document, {}};

    QString aside = path_ + asideMarker_
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // The time is only exact to the second, so a taken name gets ~2, then ~3 and so on.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = aside.section(u'~', 0, 0) + u'~' + QString::number(n);
    if (!QFile::rename(path_, aside)) {
        qCWarning(lcJsonFile) << "cannot parse" << path_ << "and cannot set it aside;"
                              << "it is left in place";
        return {};
    }
    qCWarning(lcJsonFile) << "cannot parse" << path_ << "(" << parseError.errorString()
                          << ") - kept as" << aside;
    return {{}, aside};
}

void JsonFile::save(const QJsonDocument& document) const
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves the old file intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toJson()) < 0 || !file.commit())
        throw WriteError(localized("“%1” could not be saved: %2")
                             .arg(QFileInfo(path_).fileName(), file.errorString()));
}

} // namespace tarnwick
