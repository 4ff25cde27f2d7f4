/*
 * Checks how an output file gets its name: the first free one in the folder, with the extension
 * that belongs to the format.
 */
#include "media/convert/MediaOutput.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

// The plain TEST below needs another suite name, because GoogleTest does not let TEST and TEST_F
// share one.
class MediaOutputTest : public test::TempFolderTest {};

TEST_F(MediaOutputTest, ATakenNameGetsCopyThenANumber)
{
    const QUrl folder = fileURL(temp.path());
    EXPECT_EQ(outputURL(u"song"_s, u"mp3"_s, folder).fileName(), u"song.mp3"_s);
    temp.file(u"song.mp3"_s);
    EXPECT_EQ(outputURL(u"song"_s, u"mp3"_s, folder).fileName(), u"song (copy).mp3"_s);
    // A link to nothing takes its name as well.
    ASSERT_EQ(::symlink("gone", QFile::encodeName(temp / u"song (copy).mp3"_s).constData()), 0);
    // QFile::exists follows links and would call the dangling one's name free. The counting starts
    // at 2, since the plain "(copy)" stands for the first.
    EXPECT_EQ(outputURL(u"song"_s, u"mp3"_s, folder).fileName(), u"song (copy 2).mp3"_s);
}

TEST(MediaOutput, AacAndAlacAreM4aAndTheRestTheirOwnWord)
{
    EXPECT_EQ(fileExtension(AudioFormat::aac), u"m4a"_s);
    EXPECT_EQ(fileExtension(AudioFormat::alac), u"m4a"_s);
    EXPECT_EQ(fileExtension(AudioFormat::mp3), u"mp3"_s);
    EXPECT_EQ(fileExtension(AudioFormat::opus), u"opus"_s);
    EXPECT_EQ(fileExtension(AudioFormat::aiff), u"aiff"_s);
}

} // namespace
} // namespace tarnwick::MediaConvert
