#pragma once

#include <QUrl>

namespace tarnwick::FileOps {

// The folder "Recording Tracks" in the application's data folder, where the
// side tracks of recordings are kept. The same on every call; looking it up
// creates nothing, not even the application's data folder.
QUrl trackFolder();

} // namespace tarnwick::FileOps
