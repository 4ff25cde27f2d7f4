/*
 * Makes whole storyboards from real clips and checks the folder that results: the contact sheet,
 * the numbered stills and, when a describer is given, a text file. `board` runs the coroutine to
 * its end, so a test can read the finished files straight away. The cases cover stills chosen by
 * shot, by a requested count and by duration alone, as well as a source without a video, which
 * must leave no folder behind.
 */
#include "media/storyboard/Storyboard.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tarnwick::Storyboard {
namespace {

class StoryboardTest : public test::TempFolderTest {
protected:
    // clip.mov: three shots of four seconds in three colours.
    QUrl clip()
    {
        const QString path = temp / "clip.mov";
        EXPECT_TRUE(test::makeWithFfmpeg(
            path, {"-f", "lavfi", "-i", "color=c=red:s=320x180:r=25:d=4", "-f", "lavfi", "-i",
                   "testsrc=s=320x180:r=25:d=4", "-f", "lavfi", "-i", "color=c=blue:s=320x180:r=25:d=4",
                   "-filter_complex", "concat=n=3:v=1:a=0", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                   "yuv420p"}));
        return fileURL(path);
    }

    // Keeps the order of the list, so comparing names also checks that the sheet comes first and
    // the stills follow by time.
    static QStringList names(const QList<QUrl>& files)
    {
        QStringList made;
        for (const QUrl& file : files)
            made.append(file.fileName());
        return made;
    }

    // A `count` of 0 leaves the number of stills to the shots, and an empty describer means that
    // no descriptions are written.
    static Made board(const QUrl& video, qint64 count, const QUrl& parent, Describer describer = {})
    {
        return test::runTask(make(video, count, parent, std::move(describer)));
    }
};

TEST_F(StoryboardTest, AClipOfThreeShotsGivesThreeStillsAndASheet)
{
    const QUrl video = clip();
    const Made made = board(video, 0, fileURL(temp.path()));
    EXPECT_EQ(made.folder, fileURL(temp / "clip — storyboard"));
    // Each still is taken from the middle of its four-second shot, hence 2, 6 and 10 seconds.
    EXPECT_EQ(names(made.files), (QStringList{"storyboard.jpg", "01 — 00m02s.jpg", "02 — 00m06s.jpg",
                                              "03 — 00m10s.jpg"}));
    EXPECT_EQ(made.shots, 3);
    // Without a describer: no text, the 30-pixel label band.
    EXPECT_FALSE(QFile::exists(temp / "clip — storyboard/storyboard.txt"));
    // Three tiles of 480 with gaps of 24 make the width of 1536. The height is a 270-pixel
    // picture, its label band of 30, the title band of 64 and two margins of 24. The tiles are
    // enlarged for the sheet, while the still files keep the clip's 320 × 180.
    EXPECT_EQ(QImageReader(temp / "clip — storyboard/storyboard.jpg").size(), QSize(24 + 3 * 504, 270 + 30 + 64 + 48));
    const QImage first(temp / "clip — storyboard/01 — 00m02s.jpg");
    EXPECT_EQ(first.size(), QSize(320, 180));
    EXPECT_GT(qRed(first.pixel(160, 90)), 200);

    // A second board never writes into the first.
    EXPECT_EQ(board(video, 0, fileURL(temp.path())).folder, fileURL(temp / "clip — storyboard 2"));
    EXPECT_EQ(QDir(temp / "clip — storyboard").entryList(QDir::Files).size(), 4);
}

TEST_F(StoryboardTest, DescriptionsGoIntoTheTextFileOneLineAStill)
{
    const QUrl video = clip();
    QStringList asked;
    // The lambda refers to `asked` in this function, which works because `board` does not return
    // before the coroutine has finished. The second still gets no description, to show that one
    // missing answer does not end the job.
    Describer describer = [&](QUrl still) -> QCoro::Task<std::optional<QString>> {
        asked.append(still.fileName());
        if (asked.size() == 2)
            co_return std::nullopt;
        co_return QStringLiteral("a frame");
    };
    // The test never creates `boards`, so a missing parent folder has to be made along with the
    // storyboard.
    const Made made = board(video, 0, fileURL(temp / "boards"), describer);
    EXPECT_EQ(made.folder, fileURL(temp / "boards/clip — storyboard"));
    EXPECT_EQ(asked, (QStringList{"01 — 00m02s.jpg", "02 — 00m06s.jpg", "03 — 00m10s.jpg"}));
    // The sheet, three stills and the text file. The checks below rely on the text being last and
    // the sheet first.
    ASSERT_EQ(made.files.size(), 5);
    EXPECT_EQ(made.files.back().fileName(), "storyboard.txt");
    QFile text(made.files.back().toLocalFile());
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The shots' middles lie a little after 2, 6 and 10 s: frames are
    // sampled at 25 fps whenever a quarter second has passed, every 0.28 s.
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(
                                       "01  00:02\\.\\d  a frame\n02  00:06\\.\\d  \n03  00:10\\.\\d  a frame"))
                    .match(QString::fromUtf8(text.readAll()))
                    .hasMatch());
    // With descriptions the label band grows from 30 to 64 pixels, for a height of 446.
    EXPECT_EQ(QImageReader(made.files.front().toLocalFile()).size().height(), 270 + 64 + 64 + 48);
}

TEST_F(StoryboardTest, ACountTakesThatManyStills)
{
    const Made made = board(clip(), 5, fileURL(temp.path()));
    // Five stills and the sheet. The shots found are still reported as 3, whatever count was asked
    // for.
    EXPECT_EQ(names(made.files).size(), 6);
    EXPECT_EQ(made.shots, 3);
}

TEST_F(StoryboardTest, WithoutShotsTheStillsAreSpreadOverTheDuration)
{
    // Half a second past what the detector examines: no shot list.
    const QString path = temp / "long.mp4";
    // The tiny picture and low frame rate keep half an hour of video quick to encode.
    ASSERT_TRUE(test::makeWithFfmpeg(path, {"-f", "lavfi", "-i", "testsrc=s=32x18:r=10:d=1800.5", "-c:v", "libx264",
                                            "-preset", "ultrafast", "-pix_fmt", "yuv420p"}));
    const Made made = board(fileURL(path), 4, fileURL(temp.path()));
    // 12.5 %, 37.5 %, 62.5 % and 87.5 % of 1800.5 s.
    EXPECT_EQ(names(made.files), (QStringList{"storyboard.jpg", "01 — 03m45s.jpg", "02 — 11m15s.jpg",
                                              "03 — 18m45s.jpg", "04 — 26m15s.jpg"}));
    // Empty and not 0: the shots were not looked for, which differs from finding none.
    EXPECT_FALSE(made.shots);
}

TEST_F(StoryboardTest, AFileWithoutAVideoFailsAndMakesNoFolder)
{
    const QUrl words = fileURL(temp.file("notes.mov", "only words"));
    try {
        board(words, 0, fileURL(temp.path()));
        ADD_FAILURE() << "no failure";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.message(), "Couldn't take frames from “notes.mov”.");
    }
    // The source is the only entry left, so not even an empty storyboard folder may remain after
    // the failure.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notes.mov"});
}

TEST_F(StoryboardTest, TheTitleCountsShotsOrFrames)
{
    // The arguments are the name, the requested count, the shots and the stills made. Shots are
    // named only in automatic mode and when there are no fewer stills than shots: 3 and 5 name
    // both, while 400 shots cut to 150 stills name only the frames. A requested count always gives
    // frames.
    EXPECT_EQ(title("clip.mov", 0, 3, 3), "clip.mov · 3 shots");
    EXPECT_EQ(title("clip.mov", 0, 3, 5), "clip.mov · 3 shots, 5 frames");
    EXPECT_EQ(title("clip.mov", 0, 400, 150), "clip.mov · 150 frames");
    EXPECT_EQ(title("clip.mov", 4, std::nullopt, 4), "clip.mov · 4 frames");
    EXPECT_EQ(title("clip.mov", 5, 3, 5), "clip.mov · 5 frames");
    EXPECT_EQ(title("clip.mov", 0, 0, 10), "clip.mov · 10 frames");
}

} // namespace
} // namespace tarnwick::Storyboard
