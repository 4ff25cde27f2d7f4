#include "checks/brand/BrandStore.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/PosixError.h"
#include "platform/files/CopyFile.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/files/WholeFile.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "platform/store/JsonFile.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

const QString kCurrentKey = u"currentBrandID"_s;

// A guide is a few pages of JSON; anything far larger is no guide, and is
// never read whole.
constexpr qint64 kGuideSizeLimit = qint64(16) << 20;

// The guide in the folder's brand.json, when it reads and its id can name
// its folder. A stray file in the folder's place fails the read (ENOTDIR).
std::optional<BrandGuide> readGuide(const QString& folder)
{
    const WholeFile file = readWholeFile(nativePath(folder + u"/brand.json"_s), kGuideSizeLimit);
    if (file.error != 0)
        return std::nullopt;
    std::optional<BrandGuide> guide = BrandGuide::fromJson(file.content);
    if (!guide || !isUsableName(guide->id))
        return std::nullopt;
    return guide;
}

} // namespace

BrandStore::BrandStore() : BrandStore(brandsFolder(), Defaults::standard()) {}

BrandStore::BrandStore(QString root, Defaults& defaults) : root_(std::move(root)), defaults_(&defaults)
{
    makeFolders(nativePath(root_));
}

QString BrandStore::brandsFolder()
{
    return AppFolders::applicationData() + u"/brands"_s;
}

BrandStoreChanges& BrandStore::changes()
{
    static BrandStoreChanges changes;
    return changes;
}

QString BrandStore::title(const BrandGuide& guide)
{
    return guide.name.trimmed().isEmpty() ? guide.id : guide.name;
}

QString BrandStore::folderOf(const QString& id) const
{
    return root_ + u'/' + id;
}

QList<BrandGuide> BrandStore::list() const
{
    const DirectoryContents contents = directoryContents(root_);
    QList<BrandGuide> guides;
    guides.reserve(contents.names.size());
    for (const QString& name : contents.names) {
        if (std::optional<BrandGuide> guide = readGuide(folderOf(name)))
            guides.append(std::move(*guide));
    }
    std::ranges::stable_sort(guides, std::greater<>(), &BrandGuide::updated);
    return guides;
}

std::optional<BrandGuide> BrandStore::guide(const QString& id) const
{
    if (!isUsableName(id))
        return std::nullopt;
    return readGuide(folderOf(id));
}

std::optional<BrandGuide> BrandStore::current() const
{
    if (const std::optional<QString> id = defaults_->text(kCurrentKey)) {
        if (std::optional<BrandGuide> found = guide(*id))
            return found;
    }
    QList<BrandGuide> guides = list();
    if (guides.isEmpty())
        return std::nullopt;
    return std::move(guides.front());
}

void BrandStore::save(const BrandGuide& guide) const
{
    if (const NameFault fault = nameFault(guide.id); fault != NameFault::none)
        throw Failure(localized(u"The brand guide “%1” can't be saved: its id can't name a folder, as %2."_s)
                          .arg(title(guide), nameFaultReason(fault)));
    BrandGuide saved = guide;
    saved.updated = BrandGuide::now();
    QByteArray json;
    try {
        json = saved.toJson();
    } catch (const BrandGuide::WriteError& error) {
        throw Failure(error.message());
    }
    const QString folder = folderOf(saved.id);
    if (const int error = makeFolders(nativePath(folder)))
        throw Failure(localized(u"The brand guide “%1” can't be saved: its folder can't be made: %2."_s)
                          .arg(title(guide), errorReason(error)));
    const QString path = folder + u"/brand.json"_s;
    // Tests refuse the write here, as root is never refused.
    if (const int refused = FileSystemFaults::errorFor(FileSystemFaults::Call::write, nativePath(path)))
        throw Failure(localized(u"The brand guide “%1” can't be saved: %2."_s).arg(title(guide), errorReason(refused)));
    try {
        JsonFile(path, u".bad-"_s).saveBytes(json);
    } catch (const JsonFile::WriteError& error) {
        throw Failure(localized(u"The brand guide “%1” can't be saved. %2"_s).arg(title(guide), error.message()));
    }
    makeCurrent(saved);
}

void BrandStore::makeCurrent(const BrandGuide& guide) const
{
    defaults_->set(kCurrentKey, guide.id);
    Q_EMIT changes().changed();
}

void BrandStore::addLogo(const QString& source, BrandGuide& guide) const
{
    const QUrl sourceURL = tarnwick::fileURL(source);
    const auto failure = [&](const QString& reason) {
        return Failure(localized(u"“%1” can't be added to the brand guide “%2”: %3."_s)
                           .arg(displayName(sourceURL), title(guide), reason));
    };
    if (const NameFault fault = nameFault(guide.id); fault != NameFault::none)
        throw failure(localized(u"the guide's id can't name a folder, as %1"_s).arg(nameFaultReason(fault)));
    const QString folder = folderOf(guide.id);
    if (const int error = makeFolders(nativePath(folder)))
        throw failure(localized(u"its folder can't be made: %1"_s).arg(errorReason(error)));
    // The file a link leads to is copied, never the link, whose text would
    // lead elsewhere from the guide's folder.
    const QByteArray from = canonicalPath(nativePath(source));
    if (from.isEmpty() || !isRegularFile(from))
        throw failure(localized(u"it is not a file"_s));

    // The guide file is JSON, which holds text: a name whose bytes are no
    // UTF-8 is given its readable form (the bytes that are none become
    // U+FFFD), so the guide that lists it can still be read.
    const QByteArray sourceBytes = nativePath(source);
    const QString name = QString::fromUtf8(sourceBytes.mid(sourceBytes.lastIndexOf('/') + 1));
    const QString extension = pathExtension(name);
    const QString stem = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
    const auto numbered = [&](qint64 number) {
        const QString numberedStem = stem + u' ' + QString::number(number);
        return extension.isEmpty() ? numberedStem : numberedStem + u'.' + extension;
    };
    // A free name is free only when it was looked at: the copy is made
    // exclusively, and a name taken meanwhile sends the search on.
    for (qint64 attempt = 1;; ++attempt) {
        QUrl destination;
        try {
            destination = FileOps::firstFreeURL(tarnwick::fileURL(folder + u'/' + name), 2, numbered);
        } catch (const FileOps::NoFreeName& error) {
            throw Failure(error.message());
        }
        const QByteArray to = nativePath(destination);
        const CopyResult copied = copyItem(
            from, to, true,
            [](const CopyStatus& step) { return step.stage == CopyStage::error ? CopyAnswer::quit : CopyAnswer::proceed; },
            CopyWorkers{1});
        if (copied.error == 0) {
            guide.logoFiles.append(lastPathComponent(destination));
            return;
        }
        // Only what this copy made goes again.
        if (copied.createdTop)
            removeTree(to);
        if (copied.error != EEXIST || attempt >= maximumNameTries)
            throw failure(errorReason(copied.error));
    }
}

QList<QUrl> BrandStore::logoURLs(const BrandGuide& guide) const
{
    QList<QUrl> urls;
    for (const QString& name : guide.logoFiles) {
        if (const std::optional<QUrl> url = fileURL(guide, name))
            urls.append(*url);
    }
    return urls;
}

std::optional<QUrl> BrandStore::fileURL(const BrandGuide& guide, const QString& name) const
{
    if (!isUsableName(guide.id) || !isUsableName(name))
        return std::nullopt;
    return tarnwick::fileURL(folderOf(guide.id) + u'/' + name);
}

void BrandStore::saveFile(const BrandGuide& guide, const QString& name, const QByteArray& bytes) const
{
    const auto failure = [&](const QString& reason) {
        return Failure(localized(u"“%1” can't be saved in the brand guide “%2”: %3."_s).arg(name, title(guide), reason));
    };
    if (const NameFault fault = nameFault(guide.id); fault != NameFault::none)
        throw failure(localized(u"the guide's id can't name a folder, as %1"_s).arg(nameFaultReason(fault)));
    if (const NameFault fault = nameFault(name); fault != NameFault::none)
        throw failure(nameFaultReason(fault));
    const QString folder = folderOf(guide.id);
    // A folder that cannot be made shows in the write's own error.
    makeFolders(nativePath(folder));
    if (const int error = replaceWholeFile(nativePath(folder + u'/' + name), bytes))
        throw failure(errorReason(error));
}

} // namespace tarnwick
