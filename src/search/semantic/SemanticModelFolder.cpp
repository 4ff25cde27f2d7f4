/*
 * Finds a model's files on the disk, decides whether the model counts as installed and which one
 * is in use, and measures or deletes its folder. The path comes from the manifest's id alone; the
 * lookups walk the tree below it, and the installed check combines them with the installer's
 * record. The choice of the active model rests on that check, so it follows the disk as it is at
 * the moment of the call.
 */
#include "search/semantic/SemanticModelFolder.h"

#include "platform/files/FileSystem.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/NativePath.h"
#include "platform/files/TreeRemoval.h"
#include "platform/files/WholeFile.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "search/semantic/SemanticCatalog.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace tarnwick::SemanticModel {
namespace {

// An installer's record is a few hundred bytes; anything far beyond is no
// record of ours and is not read into memory.
constexpr qint64 kMostManifestBytes = 1 << 20;

QByteArray directoryPath(const Manifest& manifest)
{
    return nativePath(AppFolders::applicationDataPath() + u"/models/"_s + manifest.id);
}

std::optional<QUrl> firstRegularFile(const Manifest& manifest, const QByteArray& name)
{
    std::optional<QUrl> found;
    walkTree(directoryPath(manifest), [&](const TreeEntry& entry) {
        const QByteArrayView relative = entry.relative;
        // For "a/b/x.json" the last slash is at 3 and the name starts at 4; without a slash
        // lastIndexOf gives -1, so the whole path is taken as the name.
        const QByteArrayView last = relative.sliced(relative.lastIndexOf('/') + 1);
        if (entry.isRegularFile && last == name) {
            found = fileURL(entry.path);
            return TreeStep::stop;
        }
        return TreeStep::goOn;
    });
    return found;
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') && !name.contains(QChar(0));
}

} // namespace

QUrl folder()
{
    return fileURL(AppFolders::applicationDataPath() + u"/models"_s);
}

QUrl directory(const Manifest& manifest)
{
    return fileURL(directoryPath(manifest));
}

std::optional<QUrl> modelURL(const Manifest& manifest, const QString& stem)
{
    // A tower published as a weights file of its own name (both towers in
    // the hub's "model.safetensors").
    const QString& published = stem == u"TextEncoder"_s ? manifest.textEncoder.name : manifest.imageEncoder.name;
    if (published.endsWith(u".safetensors"_s)) {
        if (const std::optional<QUrl> found = firstRegularFile(manifest, nativePath(published)))
            return found;
    }
    // Also reached when the published name ends in ".safetensors" but no such file is found, so a
    // file named after the stem still serves.
    return firstRegularFile(manifest, nativePath(stem) + ".safetensors");
}

std::optional<QUrl> tokenizerURL(const Manifest& manifest)
{
    return firstRegularFile(manifest, "tokenizer.json");
}

bool isInstalled(const Manifest& manifest)
{
    const WholeFile record = readWholeFile(directoryPath(manifest) + '/' + kInstalledFileName, kMostManifestBytes);
    if (record.error != 0)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(record.content);
    if (!document.isObject())
        return false;
    const std::optional<Manifest> installed = Manifest::fromJson(document.object());
    // The three walks come last and run only while the answer is still yes, so a record of another
    // version costs no search of the tree.
    return installed && installed->version == manifest.version && modelURL(manifest, u"ImageEncoder"_s)
        && modelURL(manifest, u"TextEncoder"_s) && tokenizerURL(manifest);
}

Manifest active()
{
    const QList<Manifest>& models = catalog();
    if (const std::optional<QString> chosen = Defaults::standard().text(u"semantic.model"_s)) {
        for (const Manifest& model : models) {
            if (model.id == *chosen && isInstalled(model))
                return model;
        }
    }
    // Runs backwards: with A, B and C in the catalogue and only A and B installed, B is taken. A
    // chosen model that is not in the catalogue or not installed ends up here too.
    for (auto model = models.rbegin(); model != models.rend(); ++model) {
        if (isInstalled(*model))
            return *model;
    }
    return base();
}

qint64 sizeOnDisk(const Manifest& manifest)
{
    qint64 total = 0;
    walkFolders(directoryPath(manifest), [&total](const WalkEntry& entry) {
        if (!entry.isFolder()) {
            if (const EntryStatus* status = entry.status())
                total += status->size;
        }
        return TreeStep::goOn;
    });
    return total;
}

void remove(const Manifest& manifest)
{
    // Must come before the path is used: an empty id would name the models folder itself, with
    // every model in it, and ".." the folder above.
    if (!isPlainName(manifest.id))
        return;
    TreeRemoval removal;
    removal.failed = [](const QByteArray&, int) { return true; };
    removeTree(directoryPath(manifest), removal);
}

} // namespace tarnwick::SemanticModel
