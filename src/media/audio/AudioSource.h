#pragma once

#include "media/convert/MediaProbe.h"

#include <QSet>
#include <QString>
#include <QUrl>

// The sound a conversion reads: a sound file or a movie's first sound track.
namespace tarnwick::MediaConvert {

// The extensions, lower case, of sound files whose containers are told to
// be re-saved elsewhere when they cannot be read: wma, ape, dsf, dff, mka,
// ra. Built once; any thread.
const QSet<QString>& foreignAudioExtensions();

struct AudioSource {
    MediaProbe::Stream stream;  // the first sound track
    double duration = 0;        // seconds: the track's, else the file's; 0 when unknown
};

// The source's sound: no entry throws ConvertError::missing; a file the
// probe cannot read throws foreignContainer (extension in upper case) for
// a foreign sound container, else `failed` saying it cannot be read as
// sound (an AVI as readableMedia tells); a file without sound throws
// `failed` saying so. Blocking; not on the main thread.
AudioSource openAudio(const QUrl& source);

} // namespace tarnwick::MediaConvert
