/*
 * Supplies the words the settings show for formats and save destinations, and the file extension
 * of a format. Each text is chosen by a switch over the enumerators, and a value outside them
 * gives an empty string. A new enumerator therefore needs its own case in each switch, or its
 * entry appears blank.
 */
#include "capture/recorder/RecordingFormat.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

// Not localized: container and codec names read the same in every language.
QString RecordingFormat::label() const
{
    switch (value_) {
    case mp4H264: return u"MP4 · H.264"_s;
    case mp4HEVC: return u"MP4 · HEVC"_s;
    case movH264: return u"MOV · H.264"_s;
    }
    return {};
}

QString RecordingFormat::detail() const
{
    switch (value_) {
    case mp4H264:
        return localized(u"Plays everywhere: browsers, Windows, messengers. Screens wider than 4096 pixels are scaled "
                         "down to 4096 so the recording stays smooth."_s);
    case mp4HEVC:
        return localized(u"About half the size at the same quality and keeps 5K screens at full sharpness. Older "
                         "Windows PCs may need an extra codec to play it."_s);
    case movH264:
        return localized(u"The QuickTime container, as in earlier versions. The picture is the same as MP4 · H.264."_s);
    }
    return {};
}

// Follows the container, not the codec, so both MP4 formats share one extension.
QString RecordingFormat::fileExtension() const { return value_ == movH264 ? u"mov"_s : u"mp4"_s; }

QString RecordingDestination::title() const
{
    switch (value_) {
    case currentFolder: return localized(u"Folder in the active pane"_s);
    case movies: return localized(u"Movies"_s);
    case desktop: return localized(u"Desktop"_s);
    case custom: return localized(u"Other folder"_s);
    }
    return {};
}

} // namespace tarnwick
