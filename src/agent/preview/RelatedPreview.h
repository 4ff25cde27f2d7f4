#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a related step. It searches the files under the folder
// (the open one as the plan leaves it, else the first target's) among
// which it finds, starting from the step's files: those of the selection
// when a match narrows nothing by name, description, date, text or colour
// and the relation is all, exports or sources; else the targets that are
// files here; else, for a match, every file under the folder when the
// match is empty or those it keeps (its sentence, when it can keep none,
// becomes the problem). By the relation it finds similarly named files,
// the exports of the sources among them or the sources of the exports
// (pairing by names, then by the tools' `looks`, except for exports that
// lack a source), or the extra copies of identical files. Writes targets
// (what it found), pairs, summary, the no-source warning and the match's
// problem, and hands on what it found, known now. Reads names, folders and,
// for duplicates, the contents of files of a shared size, off the main
// thread; the duplicate search calls the progress reporter from there.
QCoro::Task<HandedOn> previewRelated(ToolStage& stage);

} // namespace tarnwick::Agent
