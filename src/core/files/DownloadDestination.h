#pragma once

#include "platform/Error.h"

#include <QString>
#include <QUrl>

// Where a download from a page goes: a plain file name in the download
// folder that nothing holds yet, made there at once so that nothing made
// meanwhile is replaced.
namespace tarnwick::DownloadDestination {

// The suggested name reduced to one plain file name: what follows its last
// "/", without NUL, cut to at most 255 bytes (keeping the extension where
// it fits); "Download" for an empty result, "." or "..".
QString plainFileName(const QString& suggested);

// "report.pdf", else "report 2.pdf", "report 3.pdf" ... (a name without an
// extension gets no dot): the first that no entry of `folder` holds, made
// there as an empty file with exclusive creation (a name taken in between
// moves on to the next). Blocking; any thread. Throws FileOps::NoFreeName
// when the numbers run out, or Error with the reason when the folder
// refuses the file.
QUrl reserve(const QString& folder, const QString& suggested);

} // namespace tarnwick::DownloadDestination
