#pragma once

#include "media/models/ModelConvert.h"

#include <QUrl>

#include <memory>

namespace tarnwick {
class CancelFlag;
}

// Writing a 3-D model or scene as one of the model formats. Blocking; any
// thread but the main one (it reads the source and may run a helper).
namespace tarnwick::ModelConvert {

// Whether this build can write the format: OBJ, STL and PLY through
// assimp's exporters, USDA and USDZ by our own writers; not USDC or
// Alembic, which no library on this system writes.
bool canExport(Format format);

// Writes the model at `source` as `format` into `folder` under the source's
// name with the format's extension, or the next free name by the copy rule
// ("model (copy).obj", "model (copy 2).obj"); answers where it went. Every
// source is read through loadScene, whose failures pass unchanged (an empty
// scene, a damaged file, a format no reader here takes). The file is made
// aside and linked to its name only when whole, so nothing is ever
// replaced and a failure leaves nothing under the output's name. Throws
// Failure::cantWrite with the source's name and the format's title for a
// format this build cannot write (after the source was read) and for every
// failure of the writing itself. `cancel` stops the reading and the
// writing helpers; a stopped conversion leaves nothing and throws
// MediaConvert::ConvertError::cancelled.
QUrl convert(const QUrl& source, Format format, const QUrl& folder,
             const std::shared_ptr<const CancelFlag>& cancel = {});

} // namespace tarnwick::ModelConvert
