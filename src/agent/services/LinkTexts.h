#pragma once

#include "agent/planner/AgentStep.h"
#include "agent/services/LinkLines.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The words the plan preview shows for a copy-link step: one summary
// sentence, and notes that warn what the chosen links mean for the people
// who receive them. Built from the step's link lines; pure text work, except
// that the LucidLink misses are matched by path key. Any thread.
namespace tarnwick::Agent {

// The summary sentence. `previousStep` says the step works on what an
// earlier step hands on, still unknown: with no files yet it says so,
// whatever the lines. One line for one file names the file and where its
// link comes from; otherwise it counts the files and the lines of each
// source ("1 Google Drive link, 1 path").
QString linkPreviewTitle(const Step& step, const QList<QUrl>& files, const QList<LinkLine>& lines,
                         bool previousStep);

// The notes joined by single spaces, in this order: that paths are copied
// (only for path lines that are not LucidLink misses), that Lucid gave no
// link for the misses, that an earlier upload's link is reused. None when
// there is nothing to warn of.
std::optional<QString> linkNotes(const QList<LinkLine>& lines, const QList<QUrl>& lucidMissing);

} // namespace tarnwick::Agent
