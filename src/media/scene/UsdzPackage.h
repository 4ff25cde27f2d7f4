#pragma once

#include <QByteArray>

namespace tarnwick {

// A USDZ package of one layer: a zip archive whose single member `name`
// (the ".usda" layer) is stored uncompressed, its data starting at a
// multiple of 64 bytes from the start of the file, as USD readers map it in
// place. Any thread.
QByteArray usdzPackage(const QByteArray& name, const QByteArray& layer);

} // namespace tarnwick
