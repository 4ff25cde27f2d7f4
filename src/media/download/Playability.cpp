/*
 * Opens a finished file and reports the first obstacle to playing it, or nothing. Streams come
 * from firstTrack and codec names for the message from codecName.
 */
#include "media/download/Playability.h"

#include "media/download/DownloadSentences.h"
#include "media/download/MediaTracks.h"
#include "media/video/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tarnwick::VideoDownload {

std::optional<QString> playbackProblem(const QByteArray& file, bool expectPicture)
{
    const std::optional<MediaInput> input = MediaInput::open(file);
    if (!input)
        return Sentences::cannotOpen();
    const AVFormatContext& format = *input->format();
    // Without an expected picture this part is skipped, so an undecodable picture in a sound
    // download raises no complaint.
    if (expectPicture) {
        const AVStream* picture = firstTrack(format, AVMEDIA_TYPE_VIDEO);
        if (!picture)
            return Sentences::noPicture();
        // This looks a decoder up by codec id without opening it or decoding a packet.
        if (!avcodec_find_decoder(picture->codecpar->codec_id))
            return Sentences::cannotPlay(codecName(*picture), true);
    }
    const AVStream* sound = firstTrack(format, AVMEDIA_TYPE_AUDIO);
    if (!sound)
        return Sentences::noSound();
    if (!avcodec_find_decoder(sound->codecpar->codec_id))
        return Sentences::cannotPlay(codecName(*sound), false);
    return std::nullopt;
}

} // namespace tarnwick::VideoDownload
