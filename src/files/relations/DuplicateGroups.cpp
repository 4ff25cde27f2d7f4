/*
 * Finds identical files in two passes: entries are first sorted into buckets by size using their
 * status alone, then the files in buckets of two or more are hashed and split by digest. Equality
 * therefore rests on size and SHA-256, with no direct comparison of bytes. A file that drops out
 * in either pass is skipped and the rest carry on. One read buffer, owned by duplicateGroups, is
 * lent to each hashing call in turn.
 */
#include "files/relations/DuplicateGroups.h"

#include "files/relations/SimilarNames.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QFile>

#include <openssl/evp.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::Relations {
namespace {

constexpr qint64 kChunk = 4 * 1024 * 1024;

// The SHA-256 of the file's whole content as 64 lower-case hex digits; none
// when it is no regular file, cannot be opened, or a read fails.
std::optional<QByteArray> contentDigest(const QUrl& url, std::vector<char>& buffer)
{
    const QByteArray path = nativePath(url);
    // A non-zero answer counts as a failed read. It is asked before opening and again before each
    // chunk, so a failure can also strike partway through a file.
    if (FileSystemFaults::errorFor(FileSystemFaults::Call::read, path) != 0)
        return std::nullopt;
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    // The unique_ptr frees the context on each of the early returns below.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    for (;;) {
        if (FileSystemFaults::errorFor(FileSystemFaults::Call::read, path) != 0)
            return std::nullopt;
        const qint64 read = file.read(buffer.data(), qint64(buffer.size()));
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        EVP_DigestUpdate(context.get(), buffer.data(), size_t(read));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return std::nullopt;
    // SHA-256 fills 32 bytes of the larger digest array, so only length bytes are taken, giving 64
    // hex digits.
    return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

} // namespace

QList<QList<QUrl>> duplicateGroups(const QList<QUrl>& urls, const std::function<void(const QString&)>& progress,
                                   const PlaceholderTest& dataless)
{
    std::map<qint64, QList<QUrl>> bySize;
    for (const QUrl& url : urls) {
        const std::optional<EntryStatus> status = entryStatus(nativePath(url));
        if (!status || status->size <= 0 || isPlaceholder(dataless, url))
            continue;
        bySize[status->size].append(url);
    }
    // Counts just the files that will be hashed, so the progress total matches the loop below:
    // sizes 10, 10 and 20 give a total of 2.
    qsizetype total = 0;
    for (const auto& [size, sized] : bySize) {
        if (sized.size() >= 2)
            total += sized.size();
    }

    QList<QList<QUrl>> groups;
    std::vector<char> buffer(static_cast<size_t>(kChunk));
    qsizetype count = 0;
    for (const auto& [size, sized] : bySize) {
        if (sized.size() < 2)
            continue;
        std::map<QByteArray, QList<QUrl>> byDigest;
        // Remembers digests in the order they were first met, since byDigest iterates by digest
        // value.
        std::vector<QByteArray> order;
        for (const QUrl& url : sized) {
            // Counted before hashing, so a file that cannot be read still moves the progress on
            // and the last message reaches the total.
            ++count;
            if (progress)
                progress(localized(u"Comparing %1 of %2…"_s).arg(count).arg(total));
            const std::optional<QByteArray> digest = contentDigest(url, buffer);
            if (!digest)
                continue;
            // The lookup creates an empty list for a new digest, and that emptiness is what marks
            // its first appearance.
            QList<QUrl>& same = byDigest[*digest];
            if (same.isEmpty())
                order.push_back(*digest);
            same.append(url);
        }
        for (const QByteArray& digest : order) {
            QList<QUrl>& same = byDigest[digest];
            if (same.size() < 2)
                continue;
            // This must come before the final sort, which orders groups by their first file. Files
            // that keeperOrder ranks equal stay in input order.
            std::stable_sort(same.begin(), same.end(), keeperOrder);
            groups.append(same);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const QList<QUrl>& first, const QList<QUrl>& second) {
        return first.first().path() < second.first().path();
    });
    return groups;
}

} // namespace tarnwick::Relations
