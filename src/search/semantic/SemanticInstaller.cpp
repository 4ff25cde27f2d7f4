#include "search/semantic/SemanticInstaller.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/network/FileDownload.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SafeTensors.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticMirror.h"
#include "search/semantic/SemanticModelDigests.h"
#include "search/semantic/SemanticModelFiles.h"
#include "search/semantic/SemanticModelFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using SemanticModel::FileSpec;

struct DiskState {
    bool installed = false;
    qint64 bytes = 0;
    bool damaged = false;
};

DiskState readDisk(const SemanticModel::Manifest& manifest)
{
    const bool installed = SemanticModel::isInstalled(manifest);
    return {installed, installed ? SemanticModel::sizeOnDisk(manifest) : 0,
            installed && SemanticModel::isDamaged(manifest)};
}

// The digest of a file, none when it cannot be read. Worker thread.
std::optional<QString> digestOf(const QUrl& file)
{
    try {
        return SemanticModel::sha256(file);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QUrl inFolder(const QUrl& folder, const QString& name)
{
    return fileURL(localPath(folder) + u'/' + name);
}

// A transfer may carry nothing bigger than the file it promises, with room
// for a server's rounding; a file of unknown size up to 4 GiB.
qint64 transferLimit(const FileSpec& wanted)
{
    return wanted.bytes > 0 ? wanted.bytes + (qint64(1) << 20) : qint64(4) << 30;
}

// A file published as it is (the hub's weights and tokenizer), not as a
// zip: fetched straight into the model's folder, resuming, and checked
// there.
bool isArchive(const QString& name)
{
    return name.endsWith(u".zip"_s);
}

// The tensors of both towers that every other check leans on.
constexpr const char* kVisionPatches = "vision_model.embeddings.patch_embedding.weight";
constexpr const char* kVisionPositions = "vision_model.embeddings.position_embedding.weight";
constexpr const char* kTextTokens = "text_model.embeddings.token_embedding.weight";
constexpr const char* kTextHead = "text_model.head.weight";

// A fetched file's digest, or what is wrong with it.
struct Checked {
    std::optional<QString> problem;
    QString digest;
};

// What is wrong with a fetched file, none when it is what the manifest
// says: its size, for weights a header that holds both towers in the sizes
// of the model, and its digest. Worker thread.
Checked checkFetched(const QUrl& file, const FileSpec& wanted, const SemanticModel::Manifest& manifest)
{
    const QFileInfo info(localPath(file));
    if (wanted.bytes > 0 && info.size() != wanted.bytes)
        return {localized(u"%1 has %2 bytes, not the %3 published; the download was discarded."_s)
                    .arg(wanted.name)
                    .arg(info.size())
                    .arg(wanted.bytes),
                {}};
    if (wanted.name.endsWith(u".safetensors"_s)) {
        try {
            const SafeTensors weights(file);
            const SafeTensors::Tensor& patches = weights.tensor(QString::fromLatin1(kVisionPatches));
            const SafeTensors::Tensor& positions = weights.tensor(QString::fromLatin1(kVisionPositions));
            weights.tensor(QString::fromLatin1(kTextTokens));
            const SafeTensors::Tensor& head = weights.tensor(QString::fromLatin1(kTextHead));
            const qint64 patch = patches.shape.size() == 4 ? patches.shape[3] : 0;
            const qint64 side = patch > 0 ? manifest.imageSize / patch : 0;
            if (head.shape.empty() || head.shape[0] != manifest.embeddingDim)
                weights.refuse(u"its text head does not make embeddings of %1"_s.arg(manifest.embeddingDim));
            if (positions.shape.empty() || side == 0 || positions.shape[0] != side * side)
                weights.refuse(u"its pictures are not of %1 pixels"_s.arg(manifest.imageSize));
        } catch (const Error& refused) {
            return {refused.message(), {}};
        }
    }
    const std::optional<QString> digest = digestOf(file);
    if (digest != wanted.sha256.toLower())
        return {SemanticModel::Failure::checksum(wanted.name).message(), {}};
    return {std::nullopt, *digest};
}

// 64 hexadecimal digits: a digest the installer can check a file against.
bool isDigest(const QString& text)
{
    return text.size() == 64 && std::ranges::all_of(text, [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
           });
}

// Each file once: the two towers may come in one file of both.
QList<FileSpec> distinctFiles(const SemanticModel::Manifest& manifest)
{
    QList<FileSpec> files;
    for (const FileSpec& wanted : {manifest.imageEncoder, manifest.textEncoder, manifest.tokenizer}) {
        if (std::none_of(files.begin(), files.end(), [&](const FileSpec& kept) { return kept.name == wanted.name; }))
            files.append(wanted);
    }
    return files;
}

// The encoders' zips hold the weights themselves and unpack into the
// model's folder; any other zip into a folder of its name without ".zip".
bool unpacksInPlace(const QString& name)
{
    return name.endsWith(u".safetensors.zip"_s) || name.endsWith(u".mlpackage.zip"_s);
}

// Every archive in place is unpacked, each removed after; the failure's
// words, or none. The record is written last, whole or not at all, so a
// crash never leaves one that counts as installed: the manifest and the
// digest of every file the encoders load, those of files fetched as they
// are (`known`, by name) as they were checked, the rest read here, so each
// load can check them again. Worker thread.
std::optional<QString> unpack(const SemanticModel::Manifest& manifest, const QMap<QString, QString>& known)
{
    const QUrl folder = SemanticModel::directory(manifest);
    try {
        for (const FileSpec& wanted : distinctFiles(manifest)) {
            if (!isArchive(wanted.name))
                continue;
            const QUrl archive = inFolder(folder, wanted.name);
            const QUrl unpacked = inFolder(folder, QString(wanted.name).remove(u".zip"_s));
            removeTree(nativePath(unpacked));
            SemanticModel::unzip(archive, unpacksInPlace(wanted.name) ? folder : unpacked);
            ::unlink(nativePath(archive).constData());
        }
        QMap<QString, QString> digests;
        for (const QUrl& loaded : SemanticModel::loadedFiles(manifest, {u"ImageEncoder"_s, u"TextEncoder"_s}, true)) {
            const QString name = SemanticModel::recordedPath(manifest, loaded);
            digests.insert(name, known.contains(name) ? known.value(name) : SemanticModel::sha256(loaded));
        }
        QSaveFile record(localPath(folder) + u'/' + QString::fromLatin1(SemanticModel::kInstalledFileName));
        const QByteArray json = QJsonDocument(SemanticModel::installedRecord(manifest, digests)).toJson();
        if (!record.open(QIODevice::WriteOnly) || record.write(json) != json.size() || !record.commit())
            throw Error(localized(u"Could not write %1: %2"_s)
                            .arg(QString::fromLatin1(SemanticModel::kInstalledFileName), record.errorString()));
        SemanticModel::forgetDamage(manifest);
    } catch (const Error& failure) {
        return failure.message();
    }
    return std::nullopt;
}

} // namespace

SemanticInstaller::SemanticInstaller(SemanticModel::Manifest manifest, QObject* parent)
    : QObject(parent), manifest_(std::move(manifest))
{
    // A load that found a file changed: the model now asks to be installed
    // again.
    connect(&SemanticModel::DamageNotice::shared(), &SemanticModel::DamageNotice::found, this,
            [this](const QString& key) {
                if (key == manifest_.key())
                    refresh();
            });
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
    auto reading = QtConcurrent::run(&workPool(), [manifest = manifest_] { return readDisk(manifest); });
    const DiskState disk = co_await reading;
    if (!self)
        co_return;
    installed_ = disk.installed;
    installedBytes_ = disk.bytes;
    damaged_ = disk.damaged;
    Q_EMIT changed();
}

void SemanticInstaller::setProgress(double progress)
{
    // A NaN never equals itself, so it counts as a change.
    if (progress_ == progress)
        return;
    progress_ = progress;
    Q_EMIT changed();
}

void SemanticInstaller::setStatus(const QString& status)
{
    if (status_ == status)
        return;
    status_ = status;
    Q_EMIT changed();
}

bool SemanticInstaller::published() const
{
    const bool mirror = SemanticModel::mirrorInUse().has_value();
    const QList<FileSpec> files = distinctFiles(manifest_);
    return std::ranges::all_of(files, [mirror](const FileSpec& wanted) {
        return isDigest(wanted.sha256) && (mirror || !wanted.urls.isEmpty());
    });
}

void SemanticInstaller::install()
{
    if (running_)
        return;
    if (!published()) {
        const QString unpublished = localized(u"%1 isn't published for download yet."_s).arg(manifest_.title);
        if (error_ != unpublished) {
            error_ = unpublished;
            Q_EMIT changed();
        }
        return;
    }
    running_ = true;
    progress_ = 0;
    error_.reset();
    cancelled_ = false;
    status_ = localized(u"Starting…"_s);
    Q_EMIT changed();
    // The mirror as it is set now, for the whole run.
    runInstall(this, manifest_, SemanticModel::mirrored(manifest_, SemanticModel::mirrorInUse()));
}

void SemanticInstaller::cancel()
{
    if (!running_)
        return;
    cancelled_ = true;
    Q_EMIT changed();
    if (transfer_)
        transfer_->cancel();
}

void SemanticInstaller::end(const QString& status, std::optional<QString> error, bool installed, qint64 installedBytes,
                            bool damaged)
{
    running_ = false;
    status_ = status;
    error_ = std::move(error);
    installed_ = installed;
    installedBytes_ = installedBytes;
    damaged_ = damaged;
    Q_EMIT changed();
}

QCoro::Task<QUrl> SemanticInstaller::fetch(QPointer<SemanticInstaller> self, FileSpec wanted, qint64 done, qint64 total,
                                           QUrl folder, QString name)
{
    Error lastError = SemanticModel::Failure::download(wanted.name, 0);
    for (const QString& address : wanted.urls) {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
            continue;
        if (!self)
            throw RequestCancelled();
        RequestCancel transfer;
        self->transfer_ = &transfer;
        FileDownload::Request request{.url = url, .folder = folder, .maxBytes = transferLimit(wanted)};
        // A named transfer is the model's own partial file, continued
        // where an earlier attempt stopped.
        request.resume = !name.isEmpty();
        request.name = request.resume ? name : u"mc-model-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const FileDownload::Progress progress = [self, done, total](qint64 written, qint64) {
            if (self)
                self->setProgress(double(done + written) / double(total));
        };
        auto downloading = FileDownload::download(request, progress, &transfer);
        try {
            co_return co_await downloading;
        } catch (const FileDownload::Failure& failure) {
            if (!self || self->cancelled_)
                throw RequestCancelled();
            lastError = failure.kind() == FileDownload::Failure::Case::status
                ? Error(SemanticModel::Failure::download(url.fileName(), failure.httpStatus()))
                : Error(failure);
        }
    }
    throw lastError;
}

QCoro::Task<> SemanticInstaller::runInstall(QPointer<SemanticInstaller> self, SemanticModel::Manifest manifest,
                                            SemanticModel::Manifest sources)
{
    const QUrl folder = SemanticModel::directory(manifest);
    // The files with the addresses of this run; the record keeps the
    // manifest as the catalogue has it.
    const QList<FileSpec> files = distinctFiles(sources);
    QMap<QString, QString> digests;
    QString ending = localized(u"Failed"_s);
    std::optional<QString> failure;
    try {
        for (const FileSpec& wanted : files) {
            // The names end up in paths inside the model's folder.
            if (!isUsableName(wanted.name))
                throw Error(localized(u"The model file name “%1” can't be used."_s).arg(wanted.name));
        }
        auto making = QtConcurrent::run(&workPool(), [folder] { return QDir().mkpath(localPath(folder)); });
        if (!co_await making)
            throw Error(localized(u"Could not make the folder %1."_s).arg(localPath(folder)));
        const double total = double(std::max<qint64>(1, manifest.downloadBytes()));
        qint64 done = 0;
        bool stopped = false;
        for (const FileSpec& wanted : files) {
            if (!self)
                co_return;
            if (self->cancelled_) {
                stopped = true;
                break;
            }
            const QUrl final = inFolder(folder, wanted.name);
            auto checking = QtConcurrent::run(&workPool(), [final] {
                return QFileInfo::exists(localPath(final)) ? digestOf(final) : std::nullopt;
            });
            const std::optional<QString> present = co_await checking;
            if (!self)
                co_return;
            if (present == wanted.sha256.toLower()) {
                digests.insert(wanted.name, *present);
                done += wanted.bytes;
                self->setProgress(double(done) / total);
                continue;
            }
            self->setStatus(localized(u"Downloading %1…"_s).arg(wanted.name));
            if (!isArchive(wanted.name)) {
                // Fetched beside where it goes, as "NAME.part", which a
                // cut connection leaves for the next install to continue.
                const QString partName = wanted.name + u".part"_s;
                auto fetching = fetch(self, wanted, done, qint64(total), folder, partName);
                const QUrl fetched = co_await fetching;
                if (!self)
                    co_return;
                self->setStatus(localized(u"Verifying %1…"_s).arg(wanted.name));
                auto verifying = QtConcurrent::run(&workPool(), [fetched, wanted, manifest, final] {
                    Checked checked = checkFetched(fetched, wanted, manifest);
                    if (checked.problem) {
                        // Neither kept nor continued: it is not the file.
                        ::unlink(nativePath(fetched).constData());
                        return checked;
                    }
                    removeTree(nativePath(final));
                    if (::rename(nativePath(fetched).constData(), nativePath(final).constData()) != 0)
                        checked.problem = localized(u"Could not move %1 into place: %2"_s)
                                              .arg(wanted.name, QString::fromLocal8Bit(std::strerror(errno)));
                    return checked;
                });
                const Checked checked = co_await verifying;
                if (checked.problem)
                    throw Error(*checked.problem);
                digests.insert(wanted.name, checked.digest);
                done += wanted.bytes;
                if (!self)
                    co_return;
                self->setProgress(double(done) / total);
                continue;
            }
            // The transfer's own folder beside the models, so the file moves
            // into place in one rename; gone with everything in it however
            // this attempt ends.
            QTemporaryDir scratch(localPath(SemanticModel::folder()) + u"/.download-XXXXXX"_s);
            if (!scratch.isValid())
                throw Error(localized(u"Could not make the folder %1."_s).arg(scratch.path()));
            auto fetching = fetch(self, wanted, done, qint64(total), fileURL(scratch.path()), QString());
            const QUrl fetched = co_await fetching;
            if (!self)
                co_return;
            self->setStatus(localized(u"Verifying %1…"_s).arg(wanted.name));
            auto verifying = QtConcurrent::run(&workPool(), [fetched] { return SemanticModel::sha256(fetched); });
            if (co_await verifying != wanted.sha256.toLower())
                throw SemanticModel::Failure::checksum(wanted.name);
            auto moving = QtConcurrent::run(&workPool(), [fetched, final] {
                removeTree(nativePath(final));
                return ::rename(nativePath(fetched).constData(), nativePath(final).constData()) == 0
                    ? 0
                    : errno;
            });
            if (const int error = co_await moving)
                throw Error(localized(u"Could not move %1 into place: %2"_s)
                                .arg(wanted.name, QString::fromLocal8Bit(std::strerror(error))));
            done += wanted.bytes;
            if (!self)
                co_return;
            self->setProgress(double(done) / total);
        }
        if (!self)
            co_return;
        if (stopped || self->cancelled_) {
            ending = localized(u"Stopped"_s);
        } else {
            self->setStatus(localized(u"Unpacking…"_s));
            auto unpacking = QtConcurrent::run(&workPool(), [manifest, digests] { return unpack(manifest, digests); });
            failure = co_await unpacking;
            if (!failure)
                ending = localized(u"Installed"_s);
        }
    } catch (const RequestCancelled&) {
        ending = localized(u"Stopped"_s);
    } catch (const Error& refused) {
        failure = refused.message();
    }
    auto reading = QtConcurrent::run(&workPool(), [manifest] { return readDisk(manifest); });
    const DiskState disk = co_await reading;
    if (self)
        self->end(ending, failure, disk.installed, disk.bytes, disk.damaged);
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
        self->damaged_ = disk.damaged;
        Q_EMIT self->changed();
    }(this, manifest_, index_);
}

} // namespace tarnwick
