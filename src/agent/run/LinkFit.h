#pragma once

#include "agent/services/LinkLines.h"

#include <QList>
#include <QUrl>

namespace tarnwick::Agent {

// Whether link lines chosen earlier still do for the files: no line is a
// bare path (a link may have come since), and the lines' files and the
// files are the same set by path key, whatever their order, repetitions
// and, on volumes that fold it, letter case. Asks the volumes only when
// the path texts differ; any thread.
bool linesStillFit(const QList<LinkLine>& lines, const QList<QUrl>& files);

} // namespace tarnwick::Agent
