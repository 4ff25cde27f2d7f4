#pragma once

#include "media/formats/ExrImage.h"

#include <QByteArrayView>
#include <QMap>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The head of an OpenEXR file: magic number, version flags and the
// attribute list, each attribute also shown as text. Every read is bounded
// by the bytes given: a header that lies about its own sizes is an
// EXR::EXRError, never a read past the end.
namespace tarnwick::EXR {

struct Header {
    std::vector<EXRImage::Channel> channels;
    int compression = 0;  // the code, 0–255; names by compressionName
    EXRWindow dataWindow;
    EXRWindow displayWindow;
    int lineOrder = 0;
    double pixelAspect = 1.0;
    std::optional<double> fps;
    QMap<QString, QString> attributes;
    // The tile size of a tiled file's "tiles" attribute, 0 when absent.
    std::uint32_t tileWidth = 0;
    std::uint32_t tileHeight = 0;
    bool tiled = false;
    bool deep = false;
    bool multipart = false;
    // The offset just past the header's closing zero byte, where the
    // chunks' offset table starts.
    std::uint64_t end = 0;
};

// The header of the file held in `data`. Throws EXRError: notEXR for fewer
// than 9 bytes or another magic, corrupt ("string", "attr size",
// "attr data", "header") for a header cut short.
Header readHeader(QByteArrayView data);

// The text from `position` to the next zero byte, as UTF-8 with bad
// sequences replaced; `position` moves past the zero. Throws corrupt
// ("string") when no zero byte follows.
QString readCString(QByteArrayView data, std::uint64_t& position);

// "NONE", "RLE", "ZIPS", "ZIP", "PIZ", "PXR24", "B44", "B44A", "DWAA",
// "DWAB" for codes 0–9; a higher code is named as 9.
QString compressionName(int code);

// True when the file at native `path` starts with the OpenEXR magic; any
// failure to open or read is false.
bool isOpenEXR(const QByteArray& path);

// The lower-case extensions of OpenEXR files: exr, sxr, mxr.
const QSet<QString>& extensions();

} // namespace tarnwick::EXR
