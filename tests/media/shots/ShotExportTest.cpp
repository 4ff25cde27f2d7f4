/*
 * Runs the shot export on real three-shot clips and checks the files, their names, the reported
 * progress and the clean-up after a stop or a failure. The export tests put a source clip into the
 * temporary folder, hand its URL and a list of shots to exportShots, directly or through a shorter
 * wrapper, and read the result back from the folder listing or by probing the clips. Failures
 * arrive as exceptions, which a helper turns into their message so that they compare as text.
 * Tests that watch progress or cancel midway pass callbacks of their own.
 */
#include "media/shots/ShotExport.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/MediaProbe.h"
#include "support/ShotFixtures.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <mutex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::ShotDetect {
namespace {

using testing::ElementsAre;
using testing::DoubleNear;

// Each shot begins where the one before it ends, 1.5 s apiece, so every finished clip adds one
// third to the progress.
const QList<Shot> kThree{{0, 1.5}, {1.5, 3.0}, {3.0, 4.5}};

class ShotExportTest : public test::TempFolderTest {
protected:
    // The three-shot clip under `name`.
    QUrl source(const QString& name)
    {
        const QString path = temp / name;
        // EXPECT and not ASSERT, because ASSERT returns nothing and cannot stand in a function
        // with a result.
        EXPECT_TRUE(test::makeThreeShots(path));
        return fileURL(path);
    }

    // Only builds the URL. Nothing is made on disk, so a test can tell whether the export made the
    // folder.
    QUrl folder(const QString& name) const { return fileURL(temp / name); }

    // Hidden entries count too, so a leftover dot file would fail a comparison. A missing folder
    // gives an empty list.
    static QStringList namesIn(const QUrl& folder)
    {
        return QDir(folder.toLocalFile()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static QStringList fileNames(const QList<QUrl>& files)
    {
        QStringList names;
        for (const QUrl& file : files)
            names.append(file.fileName());
        return names;
    }

    // The length of a clip in seconds, or -1 for a file that cannot be probed or has no video,
    // which matches no expected length.
    static double lengthOf(const QUrl& file)
    {
        const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(file));
        return media && media->hasVideo() ? media->duration : -1;
    }

    // The export without a progress callback and, unless a test passes its own check, without a
    // stop.
    static QList<QUrl> exported(const QUrl& video, const QList<Shot>& shots, bool reencode, const QUrl& into,
                                const std::optional<QStringList>& names = std::nullopt,
                                const std::function<bool()>& isCancelled = [] { return false; })
    {
        return exportShots(video, shots, reencode, into, names, {}, isCancelled);
    }

    // A call that throws nothing gives "no failure", so a test that expects a message fails
    // instead of passing by accident. Exceptions other than Error are not caught here.
    template <typename Call>
    static std::string failureOf(Call call)
    {
        try {
            call();
        } catch (const Error& error) {
            return error.message().toStdString();
        }
        return "no failure";
    }
};

TEST_F(ShotExportTest, NoShotsMakeTheFolderAndReportDone)
{
    std::vector<double> reported;
    const QUrl into = folder("a/b");
    // Even without shots the folder is made, along with its missing parent "a", and the progress
    // goes straight to 1.0, once.
    EXPECT_TRUE(exportShots(source("clip.mp4"), {}, false, into, std::nullopt,
                            [&](double value) { reported.push_back(value); }, [] { return false; })
                    .isEmpty());
    EXPECT_TRUE(QFileInfo(into.toLocalFile()).isDir());
    EXPECT_EQ(reported, std::vector<double>{1.0});
}

TEST_F(ShotExportTest, ClipsAreNumberedAfterTheSourceInItsContainerOrInMpeg4WhenReEncoded)
{
    struct Case {
        QString source;
        bool reencode;
        QString extension;
    };
    // Without re-encoding mov, mp4 and m4v stay what they are, with the ending in lower case,
    // while mkv becomes mp4. Re-encoding makes mp4 even from a mov.
    const Case cases[] = {
        {"Interview.MOV", false, "mov"}, {"film.mkv", false, "mp4"}, {"clip.mp4", false, "mp4"},
        {"phone.m4v", false, "m4v"},     {"Interview.MOV", true, "mp4"},
    };
    for (const Case& c : cases) {
        const QUrl video = source(c.source);
        // Interview.MOV comes twice. In one shared folder the second listing would also hold the
        // clips of the first run.
        const QUrl into = folder(c.source + (c.reencode ? " exact" : " kept"));
        const QList<QUrl> clips = exported(video, kThree, c.reencode, into);
        const QString base = QFileInfo(c.source).completeBaseName();
        EXPECT_EQ(fileNames(clips), (QStringList{base + " 001." + c.extension, base + " 002." + c.extension,
                                                 base + " 003." + c.extension}))
            << c.source.toStdString();
        // The listing is sorted by name, which is also the order of the numbers. Equality shows
        // that no working file stays behind beside the clips.
        EXPECT_EQ(namesIn(into), fileNames(clips));
        for (const QUrl& clip : clips) {
            // Cut without re-encoding a clip may start on the key frame
            // before its shot; re-encoded it is the shot to the frame.
            const double length = lengthOf(clip);
            // A 1.5 s shot may thus measure 0.9 to 2.1 s when it is copied, but only 1.45 to 1.55
            // s when it is re-encoded.
            EXPECT_NEAR(length, 1.5, c.reencode ? 0.05 : 0.6) << clip.fileName().toStdString();
        }
    }
}

TEST(ShotClipNames, NumbersHaveThreeDigitsOrAsManyAsTheCount)
{
    struct Case {
        qsizetype k, count;
        const char* name;
    };
    // k counts from 0 and the name from 1. The width comes from the count, not from the number
    // itself: the first of 1000 is 0001, while the last of 999 still fits three digits.
    for (const Case c : {Case{0, 1, "Holiday 001"}, Case{11, 12, "Holiday 012"}, Case{0, 1000, "Holiday 0001"},
                         Case{999, 1000, "Holiday 1000"}, Case{998, 999, "Holiday 999"}})
        EXPECT_EQ(clipName(u"Holiday"_s, c.k, c.count), QString::fromUtf8(c.name)) << c.k << " of " << c.count;
}

TEST_F(ShotExportTest, NamesGivenForSomeShotsLeaveTheOthersNumbered)
{
    const QList<Shot> four{{0, 1}, {1, 2}, {2, 3}, {3, 4.5}};
    // Names go to the shots by position. The shots without one keep the number of their own place,
    // so the third is 003 and not 001.
    const QList<QUrl> clips = exported(source("clip.mp4"), four, false, folder("best"), QStringList{"opening", "the chase"});
    EXPECT_EQ(fileNames(clips), (QStringList{"opening.mp4", "the chase.mp4", "clip 003.mp4", "clip 004.mp4"}));
}

TEST_F(ShotExportTest, ANameThatIsNoSinglePathComponentFailsBeforeAnythingIsWritten)
{
    const QUrl video = source("clip.mp4");
    // The last name has 252 characters; with ".mp4" it comes to 256, one more than the 255 bytes
    // that common file systems allow for a name.
    for (const QString& name : {u"../escape"_s, u"."_s, u".."_s, u""_s, u"a/b"_s, QString(252, u'x')}) {
        const QUrl into = folder("named");
        const std::string failure = failureOf([&] { exported(video, kThree, false, into, QStringList{name}); });
        // The message opens with the file name of the source, not with the refused name.
        EXPECT_THAT(failure, testing::StartsWith("clip.mp4: ")) << name.toStdString();
        // All the names share this one folder, so it has to be absent again after each turn.
        EXPECT_FALSE(QFileInfo::exists(into.toLocalFile()));
        // Where "../escape" would land if it were joined to the folder unchecked.
        EXPECT_FALSE(QFileInfo::exists(temp / "escape.mp4"));
    }
}

TEST_F(ShotExportTest, AClipNeverReplacesAFileOfTheSameName)
{
    const QUrl video = source("clip.mov");
    const QUrl into = folder("shots");
    QDir().mkpath(into.toLocalFile());
    // The very name that the first clip would take.
    const QString mine = into.toLocalFile() + "/clip 001.mov";
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the user's own clip");
    file.close();

    const QList<QUrl> clips = exported(video, kThree, false, into);
    // Only the clip that clashes gets the suffix, set before the extension. The numbers of the
    // others do not move.
    EXPECT_EQ(fileNames(clips), (QStringList{"clip 001 (copy).mov", "clip 002.mov", "clip 003.mov"}));
    QFile kept(mine);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's own clip");
}

TEST_F(ShotExportTest, AStopDuringTheThirdShotTakesBackEveryClipAndTheFolderItMade)
{
    const QUrl video = source("clip.mp4");
    for (const bool folderExisted : {false, true}) {
        const QUrl into = folder(folderExisted ? "old" : "new");
        if (folderExisted) {
            QDir().mkpath(into.toLocalFile());
            QFile(into.toLocalFile() + "/notes.txt").open(QIODevice::WriteOnly);
        }
        // What the folder holds before the export: notes.txt in the old one, nothing in the new
        // one. The stop check needs it, because three entries mean a third clip only in the new
        // folder; in the old one it takes four.
        const qsizetype before = folderExisted ? 1 : 0;
        // Once the third shot is under way, its work shows in the folder
        // beside the two finished clips.
        const auto thirdStarted = [&] { return namesIn(into).size() > before + 2; };
        // Guards the list in case progress is reported from another thread than the test's.
        std::mutex lock;
        std::vector<double> reported;
        try {
            exportShots(video, kThree, false, into, std::nullopt,
                        [&](double value) {
                            const std::lock_guard hold(lock);
                            reported.push_back(value);
                        },
                        thirdStarted);
            // Reached only when the export returns normally, which means that the stop was missed.
            ADD_FAILURE() << "not stopped";
        } catch (const ShotError& error) {
            EXPECT_EQ(error.kind(), ShotError::Kind::cancelled);
            EXPECT_EQ(error.message(), "Stopped.");
        }
        // A folder that was there before keeps its own file and loses just the clips; one that the
        // export made goes as a whole.
        if (folderExisted)
            EXPECT_EQ(namesIn(into), QStringList{"notes.txt"});
        else
            EXPECT_FALSE(QFileInfo::exists(into.toLocalFile()));
        // Two of the three shots were finished before the stop, so 2/3 has been reported. 1.0
        // would announce a finished export and must not appear.
        EXPECT_THAT(reported, testing::Contains(DoubleNear(2.0 / 3, 1e-9)));
        EXPECT_THAT(reported, testing::Each(testing::Lt(1.0)));
    }
}

TEST_F(ShotExportTest, ASetFlagStopsTheExportBeforeItsFirstClip)
{
    CancelFlag flag;
    flag.cancel();
    const QUrl into = folder("stopped");
    // The flag itself serves as the stop check. It is set before the call, so not even the folder
    // may remain.
    EXPECT_EQ(failureOf([&] { exportShots(source("clip.mp4"), kThree, false, into, std::nullopt, {}, flag); }),
              "Stopped.");
    EXPECT_FALSE(QFileInfo::exists(into.toLocalFile()));
}

TEST_F(ShotExportTest, ProgressCountsShotsAndReachesOneOnlyAtTheEnd)
{
    std::mutex lock;
    std::vector<double> reported;
    const QList<QUrl> clips = exportShots(source("clip.mp4"), kThree, false, folder("shots"), std::nullopt,
                                          [&](double value) {
                                              const std::lock_guard hold(lock);
                                              reported.push_back(value);
                                          },
                                          [] { return false; });
    ASSERT_EQ(clips.size(), 3);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 1.0);
    // 1.0 comes exactly once, so a listener may take it as the sign that the export is done.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), 1.0), 1);
    // Equal neighbours still count as sorted: a value may repeat, but the progress may not step
    // back.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_THAT(reported, testing::Contains(DoubleNear(1.0 / 3, 1e-9)));
    EXPECT_THAT(reported, testing::Contains(DoubleNear(2.0 / 3, 1e-9)));
}

TEST_F(ShotExportTest, AFailedClipTakesBackTheOthersAndSaysWhy)
{
    // Once the first clip is written the source turns into words, which
    // ffmpeg cannot read.
    const QUrl video = source("clip.mp4");
    const QUrl into = folder("failed");
    const std::string failure = failureOf([&] {
        exportShots(video, kThree, false, into, std::nullopt,
                    [&](double value) {
                        // The comparison is exact. Should this value never come, the source would
                        // stay a video and the test would end with "no failure".
                        if (value == 1.0 / 3) {
                            QFile words(video.toLocalFile());
                            words.open(QIODevice::WriteOnly | QIODevice::Truncate);
                            words.write("only words now");
                        }
                    },
                    [] { return false; });
    });
    EXPECT_THAT(failure, testing::StartsWith("clip.mp4: "));
    // The reason given by ffmpeg has to reach the message.
    EXPECT_THAT(failure, testing::HasSubstr("Invalid data"));
    EXPECT_FALSE(QFileInfo::exists(into.toLocalFile()));

    // A folder that cannot be made.
    temp.file("plain", "a file");
    // A plain file stands where the parent folder would be. The source holds only words by now,
    // yet the failure reported is that of the folder.
    EXPECT_THAT(failureOf([&] { exported(video, kThree, false, folder("plain/shots")); }),
                testing::HasSubstr("Couldn't make the folder"));
}

} // namespace
} // namespace tarnwick::ShotDetect
