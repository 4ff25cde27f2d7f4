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
        const int code = errno;
        throw PosixError(code, errorReason(code));
    }
    const qint64 size = file.size();
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    QByteArray copy;
    if (mapped == nullptr) {
        // A file system that cannot map gets read instead.
        copy = file.readAll();
        if (copy.size() != size)
            throw PosixError(EIO, errorReason(EIO));
    }
    const QByteArrayView data = mapped != nullptr
                                    ? QByteArrayView(reinterpret_cast<const char*>(mapped), size)
                                    : QByteArrayView(copy);
    const Header header = readHeader(data);
    return nativelyDecoded(header) ? decodeScanlines(data, header) : decodeWithLibrary(data, header);
}

} // namespace tarnwick::EXR
