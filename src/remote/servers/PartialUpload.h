#pragma once

#include <QString>

namespace tarnwick {

// Where a fresh upload to `remote` writes until it is whole: a hidden,
// unique name beside it (".tarnwick-part-<uuid>-<name>"), renamed over the
// name once complete, so a stopped or failed upload never leaves half a file
// under the name and its clean-up removes nothing it did not write.
QString partialUploadPath(const QString& remote);

} // namespace tarnwick
