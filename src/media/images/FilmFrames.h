#pragma once

#include <QByteArrayView>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

// Film-scan frames (DPX, Cineon) decoded into floating-point RGBA for the
// frame viewer, which shows them like decoded EXR frames. Only the few
// header fields that place and size the samples are read; orientation and
// colour metadata are not. Blocking; any thread.
namespace tarnwick {

struct FilmFrame {
    int width = 0;
    int height = 0;
    // width × height × 4 values in 0…1, row after row as stored, red, green,
    // blue and alpha; alpha is 1 where the file has none.
    std::vector<float> rgba;
};

// Nothing when the file is not for this reader (its extension is neither
// "dpx" nor "cin" in any case, it has 2,048 bytes or fewer, or its magic is
// unknown), so the caller tries the general picture decoder. Throws a
// PosixError when the file cannot be read (a folder, pipe or device
// included) and an EXR::EXRError for a frame that is damaged or of a kind
// not decoded. Nothing is allocated for the pixels before the header's
// claims are checked against the file's length.
std::optional<FilmFrame> readDPXOrCineon(const QUrl& url);

// The frames of a DPX and a Cineon file held in `data`. Throw EXR::EXRError.
FilmFrame readDPXHeader(QByteArrayView data, bool bigEndian);
FilmFrame readCineonHeader(QByteArrayView data, bool bigEndian);

// The samples from `offset` on, `channels` (1, 3 or 4) per pixel with no
// padding between lines, at `bits` (8, 10, 12 or 16) in the layout
// `packing` names. Throws EXR::EXRError: unsupported for another bit size,
// corrupt "dpx data" when `data` ends before the last sample.
FilmFrame decodeDPXPixels(QByteArrayView data, std::uint64_t offset, std::uint32_t width,
                          std::uint32_t height, int channels, int bits, int packing, bool bigEndian);

} // namespace tarnwick
