/*
 * Reads a file into text with "\n" breaks and writes such text back in the encoding, line ending
 * and mark it was read with. load opens, bounds and probes the bytes, and decode picks the
 * encoding. The resulting TextFileContent carries the form and the identity of the file, which
 * save needs to notice a changed or swapped file before it encodes the text and replaces the file.
 * Nothing is kept between calls but the answers isCandidate caches, which a mutex guards.
 */
#include "files/text/TextFile.h"

#include "files/text/SyntaxLanguage.h"
#include "platform/PosixError.h"
#include "platform/files/ContentTypes.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/text/StrictDecoding.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QSet>

#include <unicode/ucsdet.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>

namespace tarnwick::TextFile {
namespace {

// The two UTF-16 names state the byte order, so the mark is no part of the conversion: decode
// skips it beforehand and encode puts it in front afterwards.
const char* converterName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::utf8: return "UTF-8";
    case TextEncoding::utf16LittleEndian: return "UTF-16LE";
    case TextEncoding::utf16BigEndian: return "UTF-16BE";
    case TextEncoding::windows1250: return "windows-1250";
    case TextEncoding::windows1252: return "windows-1252";
    case TextEncoding::macRoman: return "macintosh";
    }
    return "UTF-8";
}

std::optional<QString> strictDecode(const char* bytes, qsizetype size, TextEncoding encoding)
{
    return strictlyDecoded(QByteArrayView(bytes, size), converterName(encoding));
}

// What ICU's detector takes the bytes for, of the two single-byte encodings
// suggested (Central and Western European Windows), in its order of
// confidence; the ISO sets it names are read as their Windows supersets.
std::optional<Decoded> detectedSingleByte(const QByteArray& data)
{
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Closing the detector frees the matches too, so it has to stay open until the loop below is
    // done; the detector in turn only points into `data`.
    const std::unique_ptr<UCharsetDetector, void (*)(UCharsetDetector*)> closing(detector, ucsdet_close);
    // ICU calls do nothing once `status` holds a failure, so the one test after ucsdet_detectAll
    // covers this call as well.
    ucsdet_setText(detector, data.constData(), int32_t(data.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector, &count, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    for (int32_t index = 0; index < count; ++index) {
        const QByteArray name(ucsdet_getName(matches[index], &status));
        if (U_FAILURE(status))
            return std::nullopt;
        std::optional<TextEncoding> encoding;
        if (name == "windows-1250" || name == "ISO-8859-2")
            encoding = TextEncoding::windows1250;
        else if (name == "windows-1252" || name == "ISO-8859-1")
            encoding = TextEncoding::windows1252;
        // A guess at some other character set is passed over and does not end the search, so a
        // less confident one further on can still be taken.
        if (!encoding)
            continue;
        if (const std::optional<QString> text = strictlyDecodedCodePage(data, converterName(*encoding)))
            return Decoded{*text, *encoding, false};
    }
    return std::nullopt;
}

// The view made from `mark` ends at its first zero byte, so this serves only marks without one, as
// the three in decode are.
bool startsWith(const QByteArray& data, const char* mark)
{
    return data.startsWith(QByteArrayView(mark));
}

QString replacedBreaks(QString text)
{
    if (!text.contains(u'\r'))
        return text;
    // The pairs go first: were each "\r" replaced before them, "a\r\nb" would become "a\n\nb",
    // with an empty line too many.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// What the saved file could not keep of its owner and group, for the user.
QString ownershipNote(const Ownership& kept, const QString& name)
{
    // Both losses are tested together first, as the single tests below name just one of them.
    if (!kept.ownerKept && !kept.groupKept)
        return localized(QStringLiteral("“%1” was saved, but its owner and group couldn’t be kept: it now belongs to "
                                        "you and your group."))
            .arg(name);
    if (!kept.ownerKept)
        return localized(QStringLiteral("“%1” was saved, but its owner couldn’t be kept: it now belongs to you."))
            .arg(name);
    if (!kept.groupKept)
        return localized(QStringLiteral("“%1” was saved, but its group couldn’t be kept, as you aren’t in it: it "
                                        "now belongs to your group."))
            .arg(name);
    return {};
}

// Whole milliseconds scaled to the nanoseconds that `modified` counts in.
qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}

SaveResult failed(int code)
{
    return {.kind = SaveResult::Kind::failed, .message = errorReason(code)};
}

} // namespace

// Tries the strict encodings before the loose ones, since a single-byte one accepts nearly
// anything: "é" in UTF-8 is C3 A9, which Windows-1252 would read as "Ã©". With `mayBeCut`, up to
// three bytes at the end may be dropped to get valid UTF-8: a euro sign (E2 82 AC) cut after 82
// fails with 0 and 1 bytes left off and decodes with 2.
Decoded decode(const QByteArray& data, bool mayBeCut)
{
    struct Mark {
        const char* bytes;
        qsizetype size;
        TextEncoding encoding;
    };
    for (const Mark& mark : {Mark{"\xEF\xBB\xBF", 3, TextEncoding::utf8},
                             Mark{"\xFF\xFE", 2, TextEncoding::utf16LittleEndian},
                             Mark{"\xFE\xFF", 2, TextEncoding::utf16BigEndian}}) {
        if (!startsWith(data, mark.bytes))
            continue;
        // A mark whose rest does not decode is read as if it were no mark.
        if (std::optional<QString> text = strictDecode(data.constData() + mark.size, data.size() - mark.size,
                                                       mark.encoding))
            return {*text, mark.encoding, true};
        // No two of the marks can start the same data, so the others need no try.
        break;
    }
    // An empty file is UTF-8, as every other program here reads it.
    for (qsizetype left = 0; left <= (mayBeCut ? 3 : 0) && (left == 0 || left < data.size()); ++left)
        if (std::optional<QString> text = strictDecode(data.constData(), data.size() - left, TextEncoding::utf8))
            return {*text, TextEncoding::utf8, false};
    if (std::optional<Decoded> detected = detectedSingleByte(data))
        return *detected;
    if (std::optional<QString> text = strictDecode(data.constData(), data.size(), TextEncoding::macRoman))
        return {*text, TextEncoding::macRoman, false};
    // Invalid UTF-8 turns into replacement characters here, so this result comes last, after each
    // strict attempt has failed.
    return {QString::fromUtf8(data), TextEncoding::macRoman, false};
}

// Expects "\n" as the only break in `text`, as load leaves it: a "\r\n" still in it would become
// "\r\r\n" under crlf. A file that mixed its breaks comes out with one kind throughout.
std::optional<QByteArray> encode(const QString& text, TextEncoding encoding, LineEnding lineEnding, bool hasBOM)
{
    QString broken = text;
    if (lineEnding == LineEnding::crlf)
        broken.replace(u'\n', QStringLiteral("\r\n"));
    else if (lineEnding == LineEnding::cr)
        broken.replace(u'\n', u'\r');
    // A character the encoding lacks, such as "ł" in Windows-1252, gives no value here, which is
    // passed on to the caller.
    std::optional<QByteArray> bytes = strictlyEncoded(broken, converterName(encoding));
    if (!bytes || !hasBOM)
        return bytes;
    switch (encoding) {
    case TextEncoding::utf8: return QByteArray("\xEF\xBB\xBF") + *bytes;
    case TextEncoding::utf16LittleEndian: return QByteArray("\xFF\xFE") + *bytes;
    case TextEncoding::utf16BigEndian: return QByteArray("\xFE\xFF") + *bytes;
    // The single-byte encodings have no byte-order mark, so `hasBOM` changes nothing for them.
    default: return bytes;
    }
}

// The first break decides: "a\r\nb\n" is crlf. A "\r" that ends the text is cr, and a text without
// breaks is lf.
LineEnding detectLineEnding(const QString& text)
{
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index] == u'\n')
            return LineEnding::lf;
        if (text[index] == u'\r')
            return index + 1 < text.size() && text[index + 1] == u'\n' ? LineEnding::crlf : LineEnding::cr;
    }
    return LineEnding::lf;
}

TextFileContent load(const QUrl& url)
{
    const QByteArray path = nativePath(url);
    QFile file;
    switch (openRegularFile(file, path)) {
    case ContentOpen::opened: break;
    case ContentOpen::notRegular: throw TextFileError(errorReason(EINVAL), false);
    case ContentOpen::failed: throw TextFileError(errorReason(errno), false);
    }
    struct stat status;
    // Asked of the open handle and not of the path, so size, time and inode belong to the file
    // being read even if its name passes to another one meanwhile.
    if (::fstat(file.handle(), &status) != 0)
        throw TextFileError(errorReason(errno), false);
    // A file of exactly 5 MiB is still read whole; with one byte more, only the first 512 KiB are.
    bool cut = status.st_size > kCutThreshold;
    // Read no further than the limit even when the file grows meanwhile (or
    // tells no size, as the kernel's own files do): memory stays bounded.
    QByteArray data = file.read(cut ? kCutLength : kCutThreshold + 1);
    if (file.error() != QFile::NoError)
        throw TextFileError(file.errorString(), false);
    // The one byte requested beyond the threshold shows that there was more than `st_size` told;
    // the text is then cut like that of a large file.
    if (data.size() > kCutThreshold) {
        cut = true;
        data.truncate(kCutLength);
    }
    const QByteArrayView probe = QByteArrayView(data).first(std::min<qsizetype>(data.size(), kBinaryProbe));
    // UTF-16 stores "A" as 41 00 or 00 41, so zero bytes say nothing about marked text. Without a
    // mark, such text is refused as binary.
    const bool utf16Marked = probe.startsWith("\xFF\xFE") || probe.startsWith("\xFE\xFF");
    if (!utf16Marked && probe.contains('\0'))
        throw TextFileError(localized(QStringLiteral("The file isn’t text.")), true);
    const Decoded decoded = decode(data, cut);
    TextFileContent content;
    // Has to look at the decoded text before replacedBreaks, after which each file would seem to
    // be lf.
    content.lineEnding = detectLineEnding(decoded.text);
    content.text = replacedBreaks(decoded.text);
    content.encoding = decoded.encoding;
    content.hasBOM = decoded.hasBOM;
    content.modified = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    content.truncated = cut;
    content.resolvedPath = canonicalPath(path);
    content.device = status.st_dev;
    content.inode = status.st_ino;
    return content;
}

// No value comes back in two cases: when the status can't be had, and when it holds no time.
std::optional<qint64> modificationDate(const QUrl& url)
{
    const std::optional<EntryStatus> status = targetStatus(nativePath(url));
    return status ? status->modified : std::nullopt;
}

// Each check returns before anything is written. A name that no longer exists passes them, as
// there is no entry to compare and stat fails, so a file deleted since loading goes on to the
// write and is no conflict.
SaveResult save(const QString& text, const TextFileContent& content, const QUrl& url, bool overwrite)
{
    const QByteArray path = nativePath(url);
    // Where the bytes go: through every link to the file itself, so a link
    // stays a link. A path that leads elsewhere than the file loaded is a
    // file the user never saw.
    QByteArray target = path;
    const std::optional<EntryStatus> entry = entryStatus(path);
    if (entry && entry->type == EntryStatus::Type::link) {
        // An empty path means the link leads nowhere, which leaves no file to write through to.
        target = canonicalPath(path);
        if (target.isEmpty())
            return failed(ENOENT);
    }
    // Stands outside the `overwrite` test, so agreeing to overwrite does not cover a different
    // file. A content without a resolved path skips the check.
    if (entry && !content.resolvedPath.isEmpty() && canonicalPath(path) != content.resolvedPath)
        return {.kind = SaveResult::Kind::failed,
                .message = localized(QStringLiteral("“%1” now leads to another file, so nothing was written."))
                    .arg(url.fileName())};
    if (!overwrite) {
        struct stat now;
        if (::stat(target.constData(), &now) == 0) {
            const qint64 modified = qint64(now.st_mtim.tv_sec) * 1'000'000'000 + now.st_mtim.tv_nsec;
            // An inode of 0 is the default of a content that names no file; then the time alone
            // decides.
            const bool sameFile = content.inode == 0 || (now.st_dev == content.device && now.st_ino == content.inode);
            // The difference counts both ways, so a file put back with an older time is a conflict
            // too. With the tolerance of 1,000,000 ns, times 400,000 ns apart count as equal and
            // times 2,000,000 ns apart do not.
            if (!sameFile || std::abs(modified - content.modified) > kConflictToleranceNs)
                return {.kind = SaveResult::Kind::conflict};
        }
    }
    // Links were followed above; of the rest, only a regular file may be replaced, not a folder or
    // a pipe.
    if (entry && entry->type != EntryStatus::Type::link && entry->type != EntryStatus::Type::file)
        return failed(EINVAL);
    // The whole text is encoded before the disk is touched, so one character that can't be stored
    // leaves the file as it is.
    const std::optional<QByteArray> bytes = encode(text, content.encoding, content.lineEnding, content.hasBOM);
    if (!bytes)
        return {.kind = SaveResult::Kind::failed,
                .message = QStringLiteral("The text can't be stored in %1 without losing characters.")
                    .arg(encodingName(content.encoding))};
    Ownership kept;
    if (const int error = replaceWholeFile(target, *bytes, &kept))
        return failed(error);
    // The clock's time holds only until stat below gives the file's own. Should that fail, device
    // and inode stay 0, which a later save takes as no identity to compare.
    SaveResult saved{.kind = SaveResult::Kind::saved, .modified = nowNs(), .note = ownershipNote(kept, url.fileName())};
    struct stat written;
    if (::stat(target.constData(), &written) == 0) {
        saved.modified = qint64(written.st_mtim.tv_sec) * 1'000'000'000 + written.st_mtim.tv_nsec;
        saved.device = written.st_dev;
        saved.inode = written.st_ino;
    }
    return saved;
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::utf8: return QStringLiteral("UTF-8");
    case TextEncoding::utf16LittleEndian: return QStringLiteral("UTF-16 LE");
    case TextEncoding::utf16BigEndian: return QStringLiteral("UTF-16 BE");
    case TextEncoding::windows1250: return QStringLiteral("Windows-1250");
    case TextEncoding::windows1252: return QStringLiteral("Windows-1252");
    case TextEncoding::macRoman: return QStringLiteral("Mac Roman");
    }
    return {};
}

bool isCandidate(const FileItem& item)
{
    if (item.isDirectory || item.isParentLink || item.size > kCandidateLimit)
        return false;
    static const QSet<QString> notText{QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("xhtml"), QStringLiteral("rtf"),
                                       QStringLiteral("rtfd"), QStringLiteral("svg"), QStringLiteral("svgz"), QStringLiteral("pdf")};
    const QString ext = item.ext.toLower();
    // Has to come before the tables: they list html, htm and xhtml as languages to colour and
    // would let them through.
    if (notText.contains(ext))
        return false;
    const QString name = item.url.fileName();
    // Tested before the empty extension is turned away, so that a name like "README" still passes.
    if (SyntaxLanguages::fileNameTable().contains(name)
        || SyntaxLanguages::extensionTable().contains(pathExtension(name).toLower()))
        return true;
    if (ext.isEmpty())
        return false;
    // Asked for every file an info panel or a preview shows: the database's
    // answer for an extension is kept.
    static QMutex guard;
    static QHash<QString, bool> plainText;
    {
        // The lock is not held during the MIME lookup below. Two threads may then look up the same
        // extension at once, and the second simply stores its answer over the first.
        const QMutexLocker locked(&guard);
        if (const auto known = plainText.constFind(ext); known != plainText.cend())
            return *known;
    }
    const std::optional<ContentType> type = ContentTypes().forExtension(ext);
    // Source code types inherit plain text in the shared MIME database.
    const bool text = type && QMimeDatabase().mimeTypeForName(type->identifier).inherits(QStringLiteral("text/plain"));
    const QMutexLocker locked(&guard);
    // A "no" is kept as well, so an extension that is not text is looked up just once too.
    plainText.insert(ext, text);
    return text;
}

} // namespace tarnwick::TextFile
