#pragma once

#include "media/formats/FBXNode.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

// The one entry to reading an FBX file, whichever of its two forms it is in.
namespace tarnwick::FBXReader {

// "Kaydara FBX Binary  " and the bytes 0, 0x1A, 0: how a binary file begins.
QByteArrayView binaryMagic();

// UTF-8 with each invalid sequence replaced; never fails.
QString string(QByteArrayView bytes);

// The top-level nodes of an FBX file's content: binary when it begins with
// binaryMagic, text otherwise. Throws FBXError.
std::vector<FBXNode> parse(QByteArrayView data);

} // namespace tarnwick::FBXReader
