/*
 * Checks that helper programs are found by name in a list of folders, and that the video download
 * uses the same lookup and the same folders as the converters.
 */
#include "media/convert/MediaTools.h"
#include "media/download/YtDlp.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

class MediaToolsTest : public test::TempFolderTest {
protected:
    // Makes a script that can be run but does nothing. The owner's execute bit is set so that it
    // counts as a program and not just as a file of that name.
    QString program(const QString& relative) const
    {
        const QString path = temp.file(relative, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
};

TEST_F(MediaToolsTest, EachProgramIsLookedForByItsOwnNameInTheSameFolders)
{
    // The two programs lie in different folders, so finding ffmpeg means going on past the first
    // folder, which lacks it.
    const QString ffmpeg = program(u"second/ffmpeg"_s);
    const QString ytDlp = program(u"first/yt-dlp"_s);
    const QStringList folders{temp / u"first"_s, temp / u"second"_s};
    EXPECT_EQ(toolURL(u"ffmpeg"_s, folders), QUrl::fromLocalFile(ffmpeg));
    EXPECT_EQ(toolURL(u"yt-dlp"_s, folders), QUrl::fromLocalFile(ytDlp));
    EXPECT_EQ(VideoDownload::ytDlpURL(folders), QUrl::fromLocalFile(ytDlp));
    EXPECT_FALSE(toolURL(u"lame"_s, folders));
    EXPECT_EQ(VideoDownload::ytDlpFolders(), toolFolders());
}

} // namespace
} // namespace tarnwick::MediaConvert
