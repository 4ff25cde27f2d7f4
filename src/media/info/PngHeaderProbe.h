#pragma once

#include <QImage>

#include <optional>

class QIODevice;

namespace tarnwick {

// A one-pixel picture that carries the resolution and the colour space of
// the PNG in `file`, made from the file's chunks before its pixel data
// alone: the colour and resolution chunks are copied into a PNG of one
// pixel, which Qt's reader decodes with its own rules for them. So a PNG's
// facts cost its head, never a decode of its pixels. None when `file` is no
// PNG, its head is damaged, or the chunks before the pixels pass 16 MiB.
// Reads from the start of `file`; blocking.
std::optional<QImage> pngHeaderProbe(QIODevice& file);

} // namespace tarnwick
