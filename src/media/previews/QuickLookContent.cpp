#include "media/previews/QuickLookContent.h"

#include "core/files/FileKind.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QMimeDatabase>
#include <QStringDecoder>

namespace tarnwick {
namespace {

bool isText(const FileItem& item)
{
    const FileKind kind = FileKind::fromExtension(item.ext);
    if (kind == FileKind::code)
        return true;
    // The document kind holds office packages (docx, odt, pages) beside
    // plain text: only a type the content types call plain text is read.
    if (kind != FileKind::file && kind != FileKind::text)
        return false;
    static const QMimeDatabase types;
    return types.mimeTypeForFile(item.name, QMimeDatabase::MatchExtension).inherits(QStringLiteral("text/plain"));
}

bool hasPicture(const FileItem& item)
{
    if (item.isImage || item.isVideo)
        return true;
    switch (FileKind::fromExtension(item.ext)) {
    case FileKind::image: case FileKind::video: case FileKind::psd: case FileKind::pdf: case FileKind::exr:
        return true;
    default: return false;
    }
}

// The first kTextLimit bytes; none when the entry is no regular file or
// cannot be read.
std::optional<QuickLookContent> readText(QuickLookContent content)
{
    QFile file;
    if (!openForReading(file, nativePath(content.item.url)))
        return std::nullopt;
    const QByteArray bytes = file.read(QuickLookContent::kTextLimit + 1);
    if (file.error() != QFile::NoError)
        return std::nullopt;
    content.textCut = bytes.size() > QuickLookContent::kTextLimit;
    // A stateful decoder keeps a character cut at the limit back instead
    // of showing a replacement for it.
    QStringDecoder decoder(QStringDecoder::Utf8);
    content.text = decoder.decode(QByteArrayView(bytes).first(std::min<qint64>(bytes.size(), QuickLookContent::kTextLimit)));
    content.kind = QuickLookContent::Kind::text;
    return content;
}

} // namespace

QuickLookContent QuickLookContent::read(const QUrl& url, int edge, const ThumbnailGenerator& generator)
{
    QuickLookContent content;
    content.item = FileItem(url);
    if (content.item.isDirectory || content.item.isPackage)
        return content;
    if (isText(content.item)) {
        if (std::optional<QuickLookContent> text = readText(content))
            return *text;
        return content;
    }
    if (hasPicture(content.item)) {
        ThumbnailGenerator::Result result = generator.generate(localPath(url), edge);
        if (result.outcome == ThumbnailGenerator::Outcome::thumbnail) {
            content.kind = Kind::picture;
            content.picture = std::move(result.image);
        }
    }
    return content;
}

} // namespace tarnwick
