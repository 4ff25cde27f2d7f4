#include "media/download/DownloadSentences.h"

#include "platform/text/LocalizedFilled.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload::Sentences {

QString cannotReadStreams() { return localized(u"This computer can't read the downloaded streams."_s); }

QString cannotReadFile() { return localized(u"This computer can't read the downloaded file."_s); }

QString cannotOpen() { return localized(u"This computer can't open this file, so the player won't play it."_s); }

QString cannotPlay(const QString& codec, bool picture)
{
    return picture ? localizedFilled(u"The player can't play its %@ video."_s, {codec})
                   : localizedFilled(u"The player can't play its %@ sound."_s, {codec});
}

QString noPicture() { return localized(u"The file has no picture."_s); }

QString noSound() { return localized(u"The file has no sound — the site sent the picture only."_s); }

} // namespace tarnwick::VideoDownload::Sentences
