#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/planner/AgentStep.h"

#include <QString>
#include <QUrl>

#include <optional>

// Where a step's results go or which folder it opens: its place and the
// folder its `inside` names there, as the preview of every tool resolves
// them, and how the step texts word such a folder.
namespace tarnwick::Agent {

// The folder a step's `place` and `inside` name. The place gives the base
// (`current`: the simulated open folder; `otherPane`: the other pane;
// Desktop, Downloads and Documents under home, whether or not they exist;
// home; the last destination, else the other pane); none without a base.
// An `inside` is looked for among the base's entries on disk, in the order
// the file system lists them, then among the items earlier steps create
// directly in it: first equal ignoring case and diacritics, then by the
// lexicon's loose name match; a name found keeps its own spelling, and one
// found nowhere is taken as said. Reads one folder listing; never fails.
std::optional<QUrl> destination(const Context& context, const Step& step, const Simulation& simulation);

// How step texts word a folder: "Desktop", "Downloads" or "Documents" for
// those right under home, "your home folder" for home, else the folder's
// name in curly quotes. Paths compare exactly. Pure.
QString placeName(const Context& context, const QUrl& folder);

// The problem of a step whose destination() is none.
QString noDestinationMessage(const Step& step);

// " into " and the folder's wording: where results go.
QString intoPhrase(const Context& context, const QUrl& folder);
// " into new folders in " and the folder's wording: where unpacked folders go.
QString intoNewFoldersPhrase(const Context& context, const QUrl& folder);

} // namespace tarnwick::Agent
