#pragma once

#include <QUrl>

#include <functional>

// Copying a shared file into the Drive folder with a fraction the share
// shelf can show.
namespace tarnwick::ShareService {

// The bytes read and written at a time: 64 KiB below 12.5 MiB, a 200th of
// the size below 200 MiB (about 200 steps), 1 MiB above.
qint64 chunkSize(qint64 size);

// Copies `source` to the new file `destination` (never replacing anything
// there) in chunkSize pieces, calling `progress` with the fraction copied
// whenever it has grown by half a percent, and with 1 at the end. An empty
// or unsized source is copied whole. `isCancelled` is asked before every
// chunk: yes throws ShareError `cancelled`. Other failures throw a
// PosixError with the system's reason. A copy that does not finish removes
// the file it made, and only that: a name taken meanwhile fails the copy.
// Blocking, on the copying thread, where `progress` is called too.
void copy(const QUrl& source, const QUrl& destination, const std::function<bool()>& isCancelled,
          const std::function<void(double)>& progress);

} // namespace tarnwick::ShareService
