#pragma once

#include "agent/preview/PreviewRun.h"
#include "remote/sharing/ShareDestination.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QStringList>

namespace tarnwick::Agent {

// The short name of each destination, in order; how a question offers them.
QStringList shareDestinationNames(const QList<ShareDestination>& destinations);

// The preview of a share step: the storage it uses (the one named; else the
// share shelf's unless the command rejected it; none when the command left
// several open), written into the preview's copy of the step, the sentence
// saying what goes where, and the question or refusal that stops it: which
// storage when several were offered, no sharing service, the shelf's
// storage rejected, no file. Never suspends, reads nothing, uploads
// nothing; hands on the targets, known now.
QCoro::Task<HandedOn> previewShare(ToolStage& stage);

} // namespace tarnwick::Agent
