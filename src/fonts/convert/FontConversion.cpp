/*
 * Turns a font file of one container into new files of another. The source is read whole and its
 * first bytes choose a reader; the reader yields a Font in memory, encoded serialises that for the
 * target, and writeNew stores the bytes under a free name. A collection is split first and its
 * members go through the same encode and write steps one by one, named after their PostScript
 * names. Failures surface as ConvertError, or as Partial once a member is on disk, so files
 * already written are reported and not removed.
 */
#include "fonts/convert/FontConversion.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "fonts/convert/CollectionSplit.h"
#include "fonts/convert/PostScriptName.h"
#include "fonts/convert/Sfnt.h"
#include "fonts/convert/SfntBytes.h"
#include "fonts/convert/Woff.h"
#include "fonts/convert/Woff2Writer.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <woff2/decode.h>
#include <woff2/output.h>

#include <algorithm>
#include <cerrno>
#include <string>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {
namespace {

// How often a free name may be taken by someone else between finding it
// and creating the file before the conversion gives up.
constexpr int kMostNameRaces = 16;

// Any read error becomes the one "not readable" sentence; the system's reason is dropped.
QByteArray readSource(const QUrl& source, const QString& name)
{
    WholeFile file = readWholeFile(nativePath(source), kMostFontBytes);
    if (file.error != 0)
        throw ConvertError::unreadable(name);
    return std::move(file.content);
}

struct Encoded {
    QByteArray bytes;
    QString extension;
};

// Pairs the bytes with the extension they need. Only desktop has two: a font that isCFF accepts
// becomes "otf", any other "ttf".
Encoded encoded(const Font& font, Format target, const QString& name)
{
    switch (target) {
    case Format::desktop: return {writeSFNT(font, name), isCFF(font) ? u"otf"_s : u"ttf"_s};
    case Format::woff2: return {encodeWOFF2(font, true), u"woff2"_s};
    case Format::woff: return {writeWOFF(font, name), u"woff"_s};
    }
    Q_UNREACHABLE();
}

// Writes `bytes` as a new file under the first free name the copy rule
// gives `base` and `extension` in `folder`; a name taken meanwhile makes
// it look again.
QUrl writeNew(const QByteArray& bytes, const QString& base, const QString& extension, const QUrl& folder,
              const QString& name)
{
    for (int attempt = 0; attempt < kMostNameRaces; ++attempt) {
        QUrl output;
        try {
            // Looked up afresh on each attempt, because the name found last time now exists.
            output = FileOps::duplicateURL(childURL(folder, base + u'.' + extension));
        } catch (const FileOps::NoFreeName& noName) {
            throw ConvertError::failed(name, noName.message());
        }
        const int error = createWholeFile(nativePath(output), bytes);
        if (error == 0)
            return output;
        // Only a name taken in the meantime is worth another try; a full disk or a denied folder
        // would fail again.
        if (error != EEXIST)
            throw ConvertError::failed(name, errorReason(error));
    }
    throw ConvertError::failed(name, errorReason(EEXIST));
}

QUrl folderFor(const QUrl& source, const std::optional<QUrl>& destination)
{
    return destination ? *destination : fileURL(parentPath(source));
}

QUrl convertBytes(const QByteArray& bytes, const QUrl& source, Format target, const std::optional<QUrl>& destination)
{
    const QString name = lastPathComponent(source);
    const Container container = sniff(bytes);
    // Checked before decoding, so a file already in the target format is refused without being
    // parsed. A collection has no format and therefore passes on to the switch, which refuses it.
    if (formatOf(container) == target)
        throw ConvertError::same(name, label(target));
    Font font;
    switch (container) {
    case Container::sfnt: font = readSFNT(bytes, name); break;
    case Container::woff: font = readWOFF(bytes, name); break;
    // The WOFF2 header holds its flavor at byte 4; sniff has already required 12 bytes.
    case Container::woff2: font = readWOFF2(bytes, u32(bytes, 4), name); break;
    case Container::collection: throw ConvertError::collection(name);
    case Container::unrecognized: throw ConvertError::unreadable(name);
    }
    const Encoded output = encoded(font, target, name);
    return writeNew(output.bytes, nameWithoutExtension(source), output.extension, folderFor(source, destination),
                    name);
}

} // namespace

// The base gets the member failure's own sentence, so a handler that knows only Error shows the
// same text.
Partial::Partial(QList<QUrl> written, const ConvertError& error)
    : Error(error.message()), written_(std::move(written)), error_(error)
{
}

Font readWOFF2(const QByteArray& bytes, std::uint32_t flavor, const QString& name)
{
    if (flavor == tag("ttcf"))
        throw ConvertError::collection(name);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // The header's size is a first guess the output may grow past (glyphs
    // come back padded), never past the cap.
    const std::size_t claimed = woff2::ComputeWOFF2FinalSize(data, std::size_t(bytes.size()));
    if (claimed == 0 || claimed > std::size_t(kMostFontBytes))
        throw ConvertError::unreadable(name);
    std::string decoded;
    // Reserving is bounded by the real input as well as by the header's claim: a 1,000-byte file
    // claiming 200 MB reserves 4,000 bytes, and the string grows from there if the data really is
    // larger.
    decoded.reserve(std::min(claimed, std::size_t(bytes.size()) * 4));
    woff2::WOFF2StringOut out(&decoded);
    out.SetMaxSize(std::size_t(kMostFontBytes));
    if (!woff2::ConvertWOFF2ToTTF(data, std::size_t(bytes.size()), &out))
        throw ConvertError::unreadable(name);
    const QByteArray plain(decoded.data(), qsizetype(out.Size()));
    Font font = readSFNT(plain, name);
    // readSFNT took the flavor from the decoded bytes; the header's value replaces it.
    font.flavor = flavor;
    return font;
}

QString memberBaseName(const std::optional<QString>& postScriptName, const QString& sourceBase, qsizetype number)
{
    QString cleaned = postScriptName.value_or(QString());
    while (cleaned.startsWith(u'.'))
        cleaned.remove(0, 1);
    while (cleaned.endsWith(u'.'))
        cleaned.chop(1);
    // Runs after the trimming, so ".A/B." becomes "A-B", while "..." is left empty and falls back
    // to the source name, such as "Fonts 3" for the third member.
    cleaned.replace(u'/', u'-').replace(u':', u'-');
    return cleaned.isEmpty() ? sourceBase + u' ' + QString::number(number) : cleaned;
}

QUrl convertFile(const QUrl& source, Format target, const std::optional<QUrl>& destination)
{
    return convertBytes(readSource(source, lastPathComponent(source)), source, target, destination);
}

QList<QUrl> convert(const QUrl& source, Format target, const std::optional<QUrl>& destination)
{
    const QString name = lastPathComponent(source);
    const QByteArray bytes = readSource(source, name);
    if (sniff(bytes) != Container::collection)
        return {convertBytes(bytes, source, target, destination)};
    // Outside the try block: a collection that cannot be split has written nothing, so its
    // ConvertError passes through unchanged.
    const QList<Font> members = splitCollection(bytes, name);
    const QUrl folder = folderFor(source, destination);
    QList<QUrl> written;
    try {
        for (qsizetype index = 0; index < members.size(); ++index) {
            // The name is read from a plain sfnt built for the purpose, whatever the target is.
            // Members with equal names do not collide, since writeNew looks for a free name each
            // time.
            const QString base =
                memberBaseName(postScriptName(writeSFNT(members[index], name)), nameWithoutExtension(source), index + 1);
            const Encoded output = encoded(members[index], target, name);
            written.append(writeNew(output.bytes, base, output.extension, folder, name));
        }
    } catch (const ConvertError& error) {
        // With nothing on disk the plain error tells the whole story; otherwise the caller must
        // also learn which files exist.
        if (written.isEmpty())
            throw;
        throw Partial(written, error);
    }
    return written;
}

} // namespace tarnwick::FontConvert
