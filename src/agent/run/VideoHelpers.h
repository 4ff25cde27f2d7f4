#pragma once

#include "agent/planner/AgentTools.h"
#include "search/visual/VisionLanguages.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The small operations the run's video steps use around their engines. Plain
// functions without state; main thread unless said otherwise.
namespace tarnwick::Agent {

// A storyboard's caption of one frame picture: its text, or none.
using FrameCaptioner = std::function<QCoro::Task<std::optional<QString>>(QUrl)>;

// " — " and the note, as it is (not trimmed): the end of a finished
// download's line.
QString noteSuffix(const QString& note);

// A progress function that may be called from any thread and returns at
// once: each call queues its own call of `progress` on the main thread
// (through the application object), never waited for; calls made after the
// application ended are dropped.
std::function<void(QString)> mainThreadProgress(std::function<void(const QString&)> progress);

// " in “<folder>”": the name of the folder that holds `file`; "/" for a file
// directly in the root folder.
QString inFolderPhrase(const QUrl& file);

// The describer a storyboard gets when captions are asked for: each call
// asks `seer` (kept with `languages` as they are now) about one frame and
// gives its description, an empty one included; none when the seer has
// none. Runs wherever the storyboard maker calls it.
FrameCaptioner frameCaptioner(Tools::Describer seer, VisionLM::Languages languages);

// The frame pictures among a storyboard's written files, in order: names
// ending exactly in ".jpg" other than "storyboard.jpg" (letter case counts,
// so "JPG" and ".jpeg" are no frames).
QList<QUrl> storyboardFramePictures(const QList<QUrl>& files);

// " (1 shot)", " (12 shots)".
QString shotsRemark(qint64 shots);

} // namespace tarnwick::Agent
