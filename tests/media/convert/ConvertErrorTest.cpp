/*
 * Checks the sentence, and for two cases the reason, that ConvertError gives when a conversion
 * can't be done. The errors come from static factory functions and their whole text is compared,
 * so a change of wording has to be made here as well.
 */
#include "media/convert/ConvertError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

TEST(ConvertErrorTest, EveryCaseReadsAsItsSentence)
{
    const std::pair<ConvertError, QString> cases[] = {
        {ConvertError::unreadable(u"clip.mov"_s),
         u"Tarnwick can’t open clip.mov — the file is damaged or still being written."_s},
        {ConvertError::unsupported(u"clip.mov"_s),
         u"clip.mov can’t be saved in this format — ffmpeg refused this combination of codec and size."_s},
        {ConvertError::failed(u"clip.mov"_s, u"no frames could be read"_s), u"clip.mov: no frames could be read"_s},
        {ConvertError::noEncoder(u"EXR"_s), u"Tarnwick has no EXR encoder."_s},
        {ConvertError::noTool(u"lame"_s), u"lame is not installed — sudo apt install lame"_s},
        {ConvertError::foreignContainer(u"clip.MKV"_s, u"MKV"_s),
         u"clip.MKV: Tarnwick has no reader for MKV files like this one, so it can’t be converted here. Open it in "
         "VLC and save it as MP4 (video) or WAV (sound) first."_s},
        {ConvertError::missing(u"clip.mov"_s), u"clip.mov isn’t there any more — it was moved, renamed or deleted."_s},
        {ConvertError::cancelled(), u"Cancelled."_s},
    };
    for (const auto& [error, message] : cases)
        EXPECT_EQ(error.message(), message);
    // Picked by position: 4 is noTool and 5 is foreignContainer. A case inserted before them
    // shifts both checks.
    EXPECT_EQ(cases[4].first.reason(), ConvertError::Reason::noTool);
    EXPECT_EQ(cases[5].first.reason(), ConvertError::Reason::foreignContainer);
}

TEST(ConvertErrorTest, NamesWithPlaceholdersAreInsertedAsTheyAre)
{
    // Filling in the values one after another would take the %2 in the file name for the second
    // placeholder and put WEBM there. The name has to come through unchanged.
    EXPECT_EQ(ConvertError::foreignContainer(u"%2 take.webm"_s, u"WEBM"_s).message().left(28),
              u"%2 take.webm: Tarnwick has n"_s);
    EXPECT_EQ(ConvertError::failed(u"%1.mov"_s, u"%1 stays"_s).message(), u"%1.mov: %1 stays"_s);
}

} // namespace
} // namespace tarnwick::MediaConvert
