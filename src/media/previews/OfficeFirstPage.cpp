#include "media/previews/OfficeFirstPage.h"

#include "media/documents/OfficeExport.h"
#include "platform/Error.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::OfficeFirstPage {
namespace {

// The name a version of the file is kept under: its path, volume, size and
// modification time, hashed.
QString keptName(const QByteArray& path, const EntryStatus& status)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(path);
    hash.addData(QByteArray::number(qulonglong(status.device)) + ':' + QByteArray::number(status.size) + ':'
                 + QByteArray::number(status.modified.value_or(0)));
    return QString::fromLatin1(hash.result().toHex()) + u".pdf"_s;
}

// The oldest kept pages past the bound go; only files of the cache's own
// naming are looked at.
void prune(const QString& folder)
{
    QFileInfoList kept = QDir(folder).entryInfoList({u"*.pdf"_s}, QDir::Files | QDir::NoSymLinks, QDir::Time);
    for (qsizetype index = kKeptPages; index < kept.size(); ++index)
        QFile::remove(kept[index].filePath());
}

// The kept PDF of this version of the file, converted now when there is
// none; none when it cannot be made.
std::optional<QString> keptPage(const QUrl& url, const std::shared_ptr<const CancelFlag>& cancel,
                                std::chrono::milliseconds deadline)
{
    const QByteArray path = nativePath(url);
    const std::optional<EntryStatus> status = targetStatus(path);
    if (!status || status->type != EntryStatus::Type::file)
        return std::nullopt;
    const QString folder = cacheFolder();
    const QString kept = folder + u'/' + keptName(path, *status);
    if (QFileInfo(kept).isFile())
        return kept;
    QDir().mkpath(folder);
    QTemporaryDir run(folder + u"/.run-XXXXXX"_s);
    if (!run.isValid())
        return std::nullopt;
    try {
        DocumentConvert::OfficeRun options;
        options.deadline = deadline;
        options.cancel = cancel;
        options.firstPageOnly = true;
        const QString written = DocumentConvert::convertWithOffice(url, DocumentConvert::Format::pdf, run.path(), options);
        // Another view may have kept the same version meanwhile: either
        // copy is whole.
        if (renameItem(nativePath(written), nativePath(kept), false) != 0)
            return std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
    prune(folder);
    return kept;
}

} // namespace

bool isOfficeDocument(const FileItem& item)
{
    static const QStringList extensions{u"docx"_s, u"docm"_s, u"dotx"_s, u"doc"_s, u"dot"_s, u"odt"_s, u"ott"_s};
    return !item.isDirectory && !item.isPackage && extensions.contains(item.ext);
}

QString cacheFolder() { return AppFolders::caches() + u"/OfficePages"_s; }

std::optional<QImage> read(const QUrl& url, int edge, const ThumbnailGenerator& generator,
                           const std::shared_ptr<const CancelFlag>& cancel, std::chrono::milliseconds deadline)
{
    const std::optional<QString> kept = keptPage(url, cancel, deadline);
    if (!kept)
        return std::nullopt;
    ThumbnailGenerator::Result result = generator.generate(*kept, edge);
    if (result.outcome != ThumbnailGenerator::Outcome::thumbnail)
        return std::nullopt;
    return std::move(result.image);
}

} // namespace tarnwick::OfficeFirstPage
