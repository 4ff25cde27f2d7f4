/*
 * Maps an EXR file, reads its header once and hands the bytes and the header to one of two
 * decoders, chosen from the header alone.
 */
#include "media/formats/ExrLoad.h"

#include "media/formats/ExrHeader.h"
#include "media/formats/ExrLibrary.h"
#include "media/formats/ExrScanlines.h"
#include "platform/PosixError.h"
#include "platform/files/NativeFile.h"

#include <QFile>

#include <cerrno>

namespace tarnwick::EXR {

namespace {

bool nativelyDecoded(const Header& header)
{
    if (header.tiled || header.deep || header.multipart)
        return false;
    switch (header.compression) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 5:
        return true;
    default:
        return false;
    }
}

} // namespace

EXRImage load(const QByteArray& path)
{
    QFile file;
    if (!openForReading(file, path)) {
        // errno is saved at once, before another call can overwrite it.
        const int code = errno;
        throw PosixError(code, errorReason(code));
    }
    // The file and this buffer must outlive the decoding below, since the view in data may point
    // into either.
    QByteArray copy;
    const std::optional<QByteArrayView> content = mappedContent(file, copy);
    if (!content)
        throw PosixError(EIO, errorReason(EIO));
    const QByteArrayView data = *content;
    const Header header = readHeader(data);
    return nativelyDecoded(header) ? decodeScanlines(data, header) : decodeWithLibrary(data, header);
}

} // namespace tarnwick::EXR
