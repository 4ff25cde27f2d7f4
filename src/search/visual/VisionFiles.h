#pragma once

#include <QUrl>

// Which files the local vision model describes. Judged by the extension
// alone; nothing reads the disk. Any thread.
namespace tarnwick::VisionLM {

// Whether the model can describe the file: the kind of its lower-cased
// extension is a picture (image, EXR, PSD), a video or a PDF, or the
// extension is "ai", or it is one of the visual tools' picture, video or
// document extensions.
bool canDescribe(const QUrl& file);

// Whether the model is shown the file as a video: the kind of its
// lower-cased extension is a video, or the extension is one of the visual
// tools' video extensions.
bool isVideo(const QUrl& file);

} // namespace tarnwick::VisionLM
