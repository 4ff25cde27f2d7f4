#pragma once

#include "agent/pipeline/ExampleTable.h"

#include <QList>
#include <QSet>
#include <QString>

// Picks the examples of the table closest to a command, so the prompt shows
// the model plans for wordings its fixed examples leave out. Closeness is
// the overlap of crude five-character stems, which lets Russian and Czech
// inflections of one word ("выделенные", "выделенных") meet. Pure; any
// thread.
namespace tarnwick::AgentPipeline {

// The stems of a text: its words lower-cased (runs of letters and numbers),
// stop words and one-character words dropped, each cut to its first five
// user-perceived characters.
QSet<QString> tokens(const QString& text);

// At most `limit` examples that share a stem with the command, closest
// first: the cosine of the two stem sets; equally close ones keep the
// table's order.
QList<Example> examples(const QString& command, qsizetype limit);

} // namespace tarnwick::AgentPipeline
