/*
 * Holds the wording that depends on this computer's player and system, each function looking its
 * sentence up afresh through localized() when called and keeping no state.
 */
#include "media/download/DownloadSentences.h"

#include "platform/text/LocalizedFilled.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload::Sentences {

QString cannotReadStreams() { return localized(u"This computer can't read the downloaded streams."_s); }

QString cannotReadFile() { return localized(u"This computer can't read the downloaded file."_s); }

QString cannotOpen() { return localized(u"This computer can't open this file, so the player won't play it."_s); }

// The codec name goes into the sentence as given, untranslated. Picture and sound have separate
// full sentences, so a translation can order each one freely.
QString cannotPlay(const QString& codec, bool picture)
{
    return picture ? localizedFilled(u"The player can't play its %@ video."_s, {codec})
                   : localizedFilled(u"The player can't play its %@ sound."_s, {codec});
}

QString noPicture() { return localized(u"The file has no picture."_s); }

QString noSound() { return localized(u"The file has no sound — the site sent the picture only."_s); }

QString formatNote()
{
    // The adjacent literals join into one string before _s applies, so localized() receives the
    // full text in one call; an edit to either half changes that text.
    return localized(u"Video: MP4 with H.264 and AAC — plays in every common player; on YouTube up to 1080p. "
                     u"Audio: the sound track alone — AAC in .m4a as the site gives it, or MP3 320."_s);
}

QString videoFormatLine() { return localized(u"MP4 · H.264 + AAC · plays in every common player"_s); }

QString m4aNote()
{
    return localized(u"AAC in .m4a exactly as the site gives it — no re-encode, plays on every common device."_s);
}

QString signInHint()
{
    return localized(u"yt-dlp reads the saved sign-ins from the browser's profile on this computer; a locked "
                     u"keyring may ask once for its password."_s);
}

} // namespace tarnwick::VideoDownload::Sentences
