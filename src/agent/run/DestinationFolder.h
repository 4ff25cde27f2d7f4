#pragma once

#include <QCoro/QCoroTask>

#include <QUrl>

namespace tarnwick::Agent {

class AgentRun;

// The folder a move, copy or extract step puts things in, there before its
// first item: when no folder is at `destination` it is made with its
// missing parents (off the main thread) and journaled as one createdFolder,
// the step's first entry. When it cannot be made, the failure "Couldn't
// create “<name>”: <reason>" is added, the next step is handed an empty
// list and the answer is false: the step ends there. So it does too, with
// the preview's link refusal as its failure, when the destination is a
// link to a folder the preview did not see (destinationLinkRefusal).
QCoro::Task<bool> madeDestination(AgentRun& run, QUrl destination, bool previewedLink);

} // namespace tarnwick::Agent
