#pragma once

#include <QList>
#include <QUrl>

namespace tarnwick::FileOps {

// Flips the hidden flag of each item on its own, in order, so a mixed
// selection ends with every item's state reversed. Here the flag is the
// item's line in its folder's ".hidden" list: hiding adds it, showing
// removes it. An item whose flag cannot be read is hidden; one whose flag
// cannot be written (gone, not a local file, a list that cannot be read or
// written) stays as it was. A name that starts with "." is hidden by the
// name itself and stays hidden. Nothing is reported; the caller reloads its
// listing afterwards.
void toggleHidden(const QList<QUrl>& urls);

} // namespace tarnwick::FileOps
