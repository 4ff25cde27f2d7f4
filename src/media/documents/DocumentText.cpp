/*
 * Reads a whole text file of limited size and returns it in the first encoding of a fixed order
 * that decodes without an error.
 */
#include "media/documents/DocumentText.h"

#include "core/files/FolderPaths.h"
#include "media/documents/ConvertError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QStringDecoder>

#include <cerrno>

namespace tarnwick::DocumentConvert {
namespace {

// The decoder is stateful and comes by value, so each attempt starts with a fresh one.
std::optional<QString> decoded(const QByteArray& bytes, QStringDecoder decoder)
{
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString readText(const QUrl& url, TextEncodings encodings)
{
    const WholeFile file = readWholeFile(nativePath(url), kTextLimit);
    if (file.error == EFBIG)
        throw ConvertError::failed(displayName(url), QStringLiteral("the file is larger than 64 MB."));
    if (file.error != 0)
        throw ConvertError::unreadable(displayName(url));
    if (std::optional<QString> text = decoded(file.content, QStringDecoder(QStringDecoder::Utf8)))
        return *text;
    if (encodings == TextEncodings::centralEuropean) {
        if (std::optional<QString> text = decoded(file.content, QStringDecoder("windows-1250")))
            return *text;
    }
    // Must come last: ISO Latin 1 has a character for every byte and cannot fail. The bytes E9 20,
    // an error in UTF-8, become "é" and a space.
    return QString::fromLatin1(file.content);
}

} // namespace tarnwick::DocumentConvert
