#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

namespace tarnwick::Agent {

// The most pictures an organize step by content embeds.
inline constexpr qsizetype kMostContentPictures = 400;

// The group name of each picture of `files` that an organize step by
// content puts in a group. The describable pictures (describablePictures),
// at most the first kMostContentPictures, are embedded one after another
// by the context's `embedder` (present: the caller checks), each after the
// progress line "Looking at i of n: name"; the embeddings are clustered
// at the tools' `contentThreshold`, and each cluster of two or more, largest
// first, is named after the line "Naming group N of M…" by `groupNamer` in
// the language for names: "Group N" without a namer or a usable answer, the
// answer and " N" when an earlier group has that name ignoring case. A
// picture without an embedding, one alone, and every other file have no
// entry. Requests are awaited strictly in turn on the caller's thread.
QCoro::Task<QHash<QUrl, QString>> contentGroups(QList<QUrl> files, const Context& context,
                                                const ProgressReporter& progress);

} // namespace tarnwick::Agent
