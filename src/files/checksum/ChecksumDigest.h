#pragma once

#include "files/checksum/Checksum.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace tarnwick::Checksum {

// The digest of the file's whole content as lower-case hexadecimal, two
// digits a byte. Follows a link to its file; reads only a regular file
// (a folder, a FIFO or a device is refused without waiting on it), in
// chunks of 4 MiB, so memory stays bounded whatever the size. After each
// chunk `progress` gets the share read (when the size is above 0) and
// `isCancelled` is asked; it is asked once before reading too. `progress`
// gets 1 at the end. Throws PosixError with the user's sentence when the
// file cannot be opened or read, or ECANCELED when asked to stop. Blocking.
QString digest(const QUrl& file, Algorithm algorithm, const std::function<void(double)>& progress,
               const std::function<bool()>& isCancelled);

} // namespace tarnwick::Checksum
