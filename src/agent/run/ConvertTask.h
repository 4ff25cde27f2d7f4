#pragma once

#include "agent/formats/ConvertTarget.h"
#include "agent/run/StepResult.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

namespace tarnwick {
class CancelFlag;
}

namespace tarnwick::Agent {

// The converters a run's convert steps reach (RunEngines), one per family
// of ConvertTarget. Each writes next to the source, never over anything,
// and throws an Error whose message is the sentence for the user. Each is
// handed the run's cancel (none: nobody stops it) and, once it is set,
// stops the file under way, leaves nothing of it and throws the
// "Cancelled." error.
struct ConvertEngine {
    using Cancel = std::shared_ptr<const CancelFlag>;

    // The files written: one, or one per page of a TIFF.
    std::function<QList<QUrl>(const QUrl& source, ImageFormat format, const Cancel& cancel)> picture;
    // The file written, or for a frame sequence the folder filled.
    std::function<QUrl(const QUrl& source, MediaConvert::VideoFormat format, const Cancel& cancel)> video;
    // Writes `output`, which the task has chosen free.
    std::function<void(const QUrl& source, const QUrl& output, MediaConvert::AudioFormat format,
                       const Cancel& cancel)>
        sound;
    // Every file written (a PDF as pictures: one per page).
    std::function<QList<QUrl>(const QUrl& source, DocumentConvert::Format format, const Cancel& cancel)> document;
    std::function<QUrl(const QUrl& source, SubtitleConvert::Format format, const QUrl& folder)> subtitle;
    std::function<QUrl(const QUrl& source, ModelConvert::Format format, const QUrl& folder, const Cancel& cancel)>
        model;

    // Pictures through the image converter at quality 0.9, sounds through
    // MediaConvert::convertAudio at 256 kbit/s and the source's depth,
    // videos through MediaConvert::convertVideo at the source's size (GIFs
    // at 12 frames a second and half size) into the source's folder,
    // documents through the document converter at 0.9 and 150 DPI,
    // subtitle files through SubtitleConvert::convert, models through
    // ModelConvert::convert. A video's subtitle target writes its text
    // tracks as SubRip files through MediaConvert::convertVideo too.
    static ConvertEngine standard();
};

// The background work of one file of a convert step: the engine of the
// target's family. A sound goes to MediaConvert::outputURL for the
// source's name and the format's extension in the source's folder
// ("song copy.mp3" where "song.mp3" is taken); subtitles and models get the
// source's folder. ok with every file the engine reports written (the step
// looks which are there), else the engine's sentence alone. `cancel`, the
// run's, reaches the engine. Blocking; never throws.
StepResult<QList<QUrl>> convertTask(const QUrl& source, const ConvertTarget& target, const ConvertEngine& engine,
                                    const ConvertEngine::Cancel& cancel = {});

} // namespace tarnwick::Agent
