#include "search/semantic/SemanticInstaller.h"

#include "platform/files/NativePath.h"
#include "platform/network/FileDownload.h"
#include "platform/store/JsonFile.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticModelFiles.h"
#include "search/semantic/SemanticModelFolder.h"

#include <QDir>
#include <QJsonDocument>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <memory>

namespace tarnwick {
namespace {

using SemanticModel::FileSpec;

struct DiskState {
    bool installed = false;
    qint64 bytes = 0;
};

DiskState readDisk(const SemanticModel::Manifest& manifest)
{
    const bool installed = SemanticModel::isInstalled(manifest);
    return {installed, installed ? SemanticModel::sizeOnDisk(manifest) : 0};
}

// Checks the zips, unpacks them and writes the manifest last; the failure's
// words, or none.
std::optional<QString> unpack(const SemanticModel::Manifest& manifest, const QList<std::pair<QUrl, FileSpec>>& zips)
{
    try {
        for (const auto& [zip, spec] : zips) {
            if (SemanticModel::sha256(zip) != spec.sha256.toLower())
                throw SemanticModel::Failure::checksum(spec.name);
        }
        const QUrl destination = SemanticModel::directory(manifest);
        for (const auto& [zip, spec] : zips)
            SemanticModel::unzip(zip, destination);
        JsonFile(localPath(destination) + u'/' + QString::fromLatin1(SemanticModel::kInstalledFileName),
                 QStringLiteral(".bad"))
            .save(QJsonDocument(manifest.toJson()));
    } catch (const Error& failure) {
        return failure.message();
    }
    return std::nullopt;
}

} // namespace

SemanticInstaller::SemanticInstaller(SemanticModel::Manifest manifest, QObject* parent)
    : QObject(parent), manifest_(std::move(manifest))
{
    refresh();
}

SemanticInstaller::SemanticInstaller(SemanticModel::Manifest manifest, VisualIndex& index, QObject* parent)
    : SemanticInstaller(std::move(manifest), parent)
{
    index_ = &index;
}

const QList<SemanticInstaller*>& SemanticInstaller::all()
{
    static const QList<SemanticInstaller*> installers = [] {
        QList<SemanticInstaller*> made;
        for (const SemanticModel::Manifest& manifest : SemanticModel::catalog())
            made.append(new SemanticInstaller(manifest));
        return made;
    }();
    return installers;
}

void SemanticInstaller::refresh() { runRefresh(); }

QCoro::Task<> SemanticInstaller::runRefresh()
{
    const QPointer<SemanticInstaller> self(this);
    auto reading = QtConcurrent::run([manifest = manifest_] { return readDisk(manifest); });
    const DiskState disk = co_await reading;
    if (!self)
        co_return;
    installed_ = disk.installed;
    installedBytes_ = disk.bytes;
    Q_EMIT changed();
}

void SemanticInstaller::install()
{
    if (running())
        return;
    error_.reset();
    progress_ = 0;
    status_ = localized(QStringLiteral("Downloading…"));
    auto cancel = std::make_unique<RequestCancel>();
    cancel_ = cancel.get();
    Q_EMIT changed();
    // The task owns its cancel until it ends.
    [](SemanticInstaller* self, std::unique_ptr<RequestCancel> cancel) -> QCoro::Task<> {
        auto running = self->runInstall(cancel.get());
        co_await running;
    }(this, std::move(cancel));
}

void SemanticInstaller::cancel()
{
    if (cancel_)
        cancel_->cancel();
}

QCoro::Task<> SemanticInstaller::runInstall(QPointer<RequestCancel> cancel)
{
    const QPointer<SemanticInstaller> self(this);
    const SemanticModel::Manifest manifest = manifest_;
    const QString scratch = localPath(SemanticModel::folder()) + QStringLiteral("/.download-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<QString> failure;
    try {
        auto making = QtConcurrent::run([scratch] { return QDir().mkpath(scratch); });
        if (!co_await making)
            throw Error(localized(QStringLiteral("Could not make the folder %1.")).arg(scratch));
        const qint64 total = std::max<qint64>(1, manifest.downloadBytes());
        qint64 done = 0;
        QList<std::pair<QUrl, FileSpec>> zips;
        for (const FileSpec& spec : {manifest.imageEncoder, manifest.textEncoder, manifest.tokenizer}) {
            if (!self)
                co_return;
            status_ = pseudoMarked(localized(QStringLiteral("Downloading %1…")).arg(spec.name));
            Q_EMIT changed();
            std::optional<QUrl> fetched;
            QString lastFailure = localized(QStringLiteral("%1 has no download address.")).arg(spec.name);
            for (const QString& address : spec.urls) {
                try {
                    auto downloading = FileDownload::download(
                        {.url = QUrl(address), .folder = fileURL(scratch)},
                        [self, done, total](qint64 written, qint64) {
                            if (!self)
                                return;
                            self->progress_ = std::min(1.0, double(done + written) / double(total));
                            Q_EMIT self->changed();
                        },
                        cancel);
                    fetched = co_await downloading;
                    break;
                } catch (const FileDownload::Failure& refused) {
                    lastFailure = refused.message();
                }
            }
            if (!fetched)
                throw Error(lastFailure);
            zips.append({*fetched, spec});
            done += spec.bytes;
        }
        if (!self)
            co_return;
        status_ = localized(QStringLiteral("Unpacking…"));
        Q_EMIT changed();
        auto unpacking = QtConcurrent::run([manifest, zips] { return unpack(manifest, zips); });
        failure = co_await unpacking;
    } catch (const RequestCancelled&) {
    } catch (const Error& refused) {
        failure = refused.message();
    }
    auto clearing = QtConcurrent::run([scratch] { return QDir(scratch).removeRecursively(); });
    co_await clearing;
    auto reading = QtConcurrent::run([manifest] { return readDisk(manifest); });
    const DiskState disk = co_await reading;
    if (!self)
        co_return;
    error_ = failure;
    installed_ = disk.installed;
    installedBytes_ = disk.bytes;
    cancel_ = nullptr;
    status_.clear();
    Q_EMIT changed();
}

void SemanticInstaller::remove()
{
    if (running())
        return;
    [](QPointer<SemanticInstaller> self, SemanticModel::Manifest manifest, VisualIndex* index) -> QCoro::Task<> {
        auto removing = QtConcurrent::run(&workPool(), [manifest, index] {
            SemanticEncoder::release(manifest);
            SemanticModel::remove(manifest);
            VisualIndex& rows = index ? *index : VisualIndex::shared();
            rows.removeVectors(manifest.key());
            if (manifest == SemanticModel::base())
                rows.removeParts(PartSet::tag());
            return readDisk(manifest);
        });
        const DiskState disk = co_await removing;
        if (!self)
            co_return;
        self->installed_ = disk.installed;
        self->installedBytes_ = disk.bytes;
        Q_EMIT self->changed();
    }(this, manifest_, index_);
}

} // namespace tarnwick
