/*
 * Compares a model's files with the digests kept in its install record and remembers those that
 * failed. checkFiles does the reading, records a refusal, announces it through DamageNotice and
 * throws; isDamaged later answers from the remembered refusals by looking at file attributes
 * alone, and forgetDamage drops them. Refusals and readings under way are shared by the whole
 * process behind one mutex, which is not held while a file is being read.
 */
#include "search/semantic/SemanticModelDigests.h"

#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "search/semantic/SemanticModelFiles.h"
#include "search/semantic/SemanticModelFolder.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <sys/stat.h>

#include <future>
#include <map>
#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::SemanticModel {
namespace {

// An installer's record is a few hundred bytes; anything far beyond is no
// record of ours and is not read into memory.
constexpr qint64 kMostRecordBytes = 1 << 20;

// What tells one state of a file from another without reading it: a file
// written, replaced or touched since has another.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // The status change time also moves when a program sets the modification time back, so such an
    // edit still shows.
    timespec changed{};

    bool operator==(const Identity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<Identity> identityOf(const QByteArray& path)
{
    struct stat status {};
    // lstat does not follow links, so a link has no identity, and neither has a folder or a
    // missing file.
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// The files refused by a check, by path, as they were then, with their
// model's key; and the readings under way, which a second check of the same
// file waits for instead of reading it again.
struct Checks {
    // Guards both maps below.
    std::mutex lock;
    std::map<QByteArray, std::pair<QString, Identity>> refused;
    std::map<QByteArray, std::shared_future<QString>> reading;
};

Checks& checks()
{
    static Checks shared;
    return shared;
}

QString sharedDigest(const QByteArray& path, const QUrl& file)
{
    Checks& all = checks();
    std::promise<QString> mine;
    std::shared_future<QString> answer;
    bool reads = false;
    {
        const std::lock_guard guard(all.lock);
        if (const auto under = all.reading.find(path); under != all.reading.end()) {
            answer = under->second;
        } else {
            // The future is entered under the same lock as the lookup, so of two simultaneous
            // callers exactly one reads and the other waits.
            answer = mine.get_future().share();
            all.reading.emplace(path, answer);
            reads = true;
        }
    }
    if (reads) {
        try {
            mine.set_value(sha256(file));
        } catch (...) {
            // Handing the exception on lets the waiting callers fail with the real cause; each get
            // below throws it again.
            mine.set_exception(std::current_exception());
        }
        const std::lock_guard guard(all.lock);
        // Erased only once the answer is set. Digests are not kept beyond that, so a later check
        // reads the file anew.
        all.reading.erase(path);
    }
    return answer.get();
}

std::map<QString, QString> keptDigests(const Manifest& manifest)
{
    const WholeFile record = readWholeFile(
        nativePath(SemanticModel::directory(manifest)) + '/' + kInstalledFileName, kMostRecordBytes);
    std::map<QString, QString> kept;
    // An unreadable record gives an empty map, and checkFiles then refuses each file it is asked
    // about for want of a digest.
    if (record.error != 0)
        return kept;
    const QJsonObject digests = QJsonDocument::fromJson(record.content).object().value(QLatin1StringView(kDigestsKey)).toObject();
    for (auto each = digests.begin(); each != digests.end(); ++each) {
        if (each.value().isString())
            kept.emplace(each.key(), each.value().toString());
    }
    return kept;
}

} // namespace

QJsonObject installedRecord(const Manifest& manifest, const QMap<QString, QString>& digests)
{
    QJsonObject record = manifest.toJson();
    QJsonObject kept;
    for (auto each = digests.begin(); each != digests.end(); ++each)
        kept.insert(each.key(), each.value());
    // The digests lie beside the manifest's own keys; Manifest::fromJson ignores the extra key, so
    // the same record still reads as a manifest.
    record.insert(QLatin1StringView(kDigestsKey), kept);
    return record;
}

QString recordedPath(const Manifest& manifest, const QUrl& file)
{
    // The closing slash keeps a neighbour out: with the folder models/a, a file in models/ab does
    // not match.
    const QByteArray folder = nativePath(SemanticModel::directory(manifest)) + '/';
    const QByteArray path = nativePath(file);
    return path.startsWith(folder) ? QString::fromUtf8(path.mid(folder.size())) : QString();
}

QList<QUrl> loadedFiles(const Manifest& manifest, const QStringList& stems, bool tokenizer)
{
    QList<QUrl> files;
    const auto add = [&files](const std::optional<QUrl>& found) {
        // Two stems may lead to the same weights file, which is then listed, and later read, once.
        if (found && !files.contains(*found))
            files.append(*found);
    };
    for (const QString& stem : stems)
        add(modelURL(manifest, stem));
    if (tokenizer)
        add(tokenizerURL(manifest));
    return files;
}

void checkFiles(const Manifest& manifest, const QList<QUrl>& files)
{
    const std::map<QString, QString> kept = keptDigests(manifest);
    Checks& all = checks();
    for (const QUrl& file : files) {
        const QByteArray path = nativePath(file);
        // Taken before the reading: if the file changes meanwhile, a refusal is stored with the
        // older identity and the next check reads the file again.
        const std::optional<Identity> before = identityOf(path);
        {
            const std::lock_guard guard(all.lock);
            const auto refused = all.refused.find(path);
            // A file already refused and unchanged since fails at once, without another reading or
            // another notice.
            if (refused != all.refused.end() && before && refused->second.second == *before)
                throw Failure::changed(file.fileName());
        }
        const auto wanted = kept.find(recordedPath(manifest, file));
        const QString found = sharedDigest(path, file);
        // The kept digest is lowered first, so a record written in capitals compares the same.
        if (wanted != kept.end() && found == wanted->second.toLower()) {
            const std::lock_guard guard(all.lock);
            all.refused.erase(path);
            continue;
        }
        if (before) {
            const std::lock_guard guard(all.lock);
            all.refused.insert_or_assign(path, std::pair{manifest.key(), *before});
        }
        // Sent after the refusal is stored and the lock released, so a receiver can call isDamaged
        // and find it. The throw that follows leaves the remaining files unchecked.
        Q_EMIT DamageNotice::shared().found(manifest.key());
        throw Failure::changed(file.fileName());
    }
}

bool isDamaged(const Manifest& manifest)
{
    std::vector<std::pair<QByteArray, Identity>> refused;
    {
        // The entries are copied out so that the file system is asked without holding the lock.
        Checks& all = checks();
        const std::lock_guard guard(all.lock);
        for (const auto& [path, entry] : all.refused) {
            if (entry.first == manifest.key())
                refused.emplace_back(path, entry.second);
        }
    }
    for (const auto& [path, then] : refused) {
        // A file replaced or removed since no longer equals its old identity and stops counting as
        // damage.
        if (identityOf(path) == then)
            return true;
    }
    return false;
}

void forgetDamage(const Manifest& manifest)
{
    Checks& all = checks();
    const std::lock_guard guard(all.lock);
    std::erase_if(all.refused, [&](const auto& entry) { return entry.second.first == manifest.key(); });
}

DamageNotice& DamageNotice::shared()
{
    // The static's initializer runs once even when several threads arrive together, and the object
    // is never deleted, so the reference stays valid until the process ends.
    static DamageNotice* notice = [] {
        auto* made = new DamageNotice;
        // Its receivers are views and installers of the main thread.
        if (QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return *notice;
}

} // namespace tarnwick::SemanticModel
