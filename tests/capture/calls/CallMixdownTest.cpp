/*
 * Runs the mixdown on tones made by ffmpeg and checks the saved file by probing its streams and
 * length and by decoding it to measure loudness over stretches of time. The tracks go in as an
 * optional microphone, an optional call audio file and the offset in seconds at which the call
 * audio begins. The rest covers naming, folders, and what is thrown and left on disk when there is
 * nothing to save or the job is cancelled.
 */
#include "capture/calls/CallMixdown.h"
#include "capture/calls/CallFailure.h"
#include "CallFixtures.h"
#include "core/jobs/CancelFlag.h"
#include "media/convert/MediaProbe.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>

namespace tarnwick {
namespace {

using CallMixdown::Tracks;

// The base name without extension. The naming test expects it from a date, and the other tests
// pass it to mixDown, which adds the number and ".m4a".
const QString kName = QStringLiteral("Call 2025-03-07 09.05");

QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

std::optional<MediaProbe::Media> probed(const QUrl& file) { return MediaProbe::probe(nativePath(file)); }

// The message of what `mixDown` throws, empty when it throws nothing.
QString failureOf(const Tracks& tracks, const QUrl& folder, const CancelFlag& cancel = CancelFlag())
{
    // Only Error is turned into text. Another exception would go on to the caller, and out of the
    // thread in the cancel test it would end the whole program.
    try {
        (void)CallMixdown::mixDown(tracks, folder, kName, cancel);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

TEST(CallMixdownTest, TheNameIsTheStartInTheLocalTimeZone)
{
    // The 42 seconds are dropped, not rounded up, so calls begun within the same minute get the
    // same name.
    EXPECT_EQ(CallMixdown::recordingName(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 42))), kName);
    EXPECT_EQ(CallMixdown::recordingName(QDateTime(QDate(2025, 12, 31), QTime(23, 59))), "Call 2025-12-31 23.59");
}

// Taken names are counted on from 2: "Call … 2.m4a", then 3.
TEST(CallMixdownTest, ASecondAndThirdCallOfTheSameMinuteAreNumbered)
{
    test::TempFolder temp;
    const QString mic = temp / QStringLiteral("mic.m4a");
    ASSERT_TRUE(test::makeTone(mic, 1));
    const QUrl folder = url(temp.folder(QStringLiteral("Calls")));
    const CancelFlag cancel;
    QStringList names;
    for (int at = 0; at < 3; ++at)
        names << CallMixdown::mixDown({url(mic), std::nullopt, 0}, folder, kName, cancel).fileName();
    EXPECT_EQ(names, QStringList({kName + ".m4a", kName + " 2.m4a", kName + " 3.m4a"}));
    // Hidden files are counted too, so a working file left behind under a dot name would push the
    // count past 3.
    EXPECT_EQ(QDir(folder.toLocalFile()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(CallMixdownTest, TheMicrophoneAloneIsSavedAsIt)
{
    test::TempFolder temp;
    const QString mic = temp / QStringLiteral("mic.m4a");
    ASSERT_TRUE(test::makeTone(mic, 1.5));
    const QUrl saved = CallMixdown::mixDown({url(mic), std::nullopt, 0}, url(temp / QStringLiteral("Calls")), kName,
                                            CancelFlag());
    const std::optional<MediaProbe::Media> media = probed(saved);
    ASSERT_TRUE(media);
    ASSERT_EQ(media->streams.size(), 1);
    EXPECT_EQ(media->streams.first().codec, "aac");
    // AAC is coded in whole frames with padding, so the length only comes out near 1.5 s.
    EXPECT_NEAR(media->duration, 1.5, 0.1);
    EXPECT_NEAR(CallMixdown::duration(saved), media->duration, 1e-9);
    // The track is left as it was.
    EXPECT_TRUE(QFileInfo::exists(mic));
}

// The call audio starts 2.5 s in: silence between the microphone's end and
// then, and the length is the later of the two ends.
TEST(CallMixdownTest, TheCallAudioStartsAtItsOffset)
{
    test::TempFolder temp;
    const QString mic = temp / QStringLiteral("mic.m4a");
    const QString system = temp / QStringLiteral("system.m4a");
    ASSERT_TRUE(test::makeTone(mic, 1));
    ASSERT_TRUE(test::makeTone(system, 2, 2));
    const QUrl saved =
        CallMixdown::mixDown({url(mic), url(system), 2.5}, url(temp / QStringLiteral("Calls")), kName, CancelFlag());
    const std::optional<MediaProbe::Media> media = probed(saved);
    ASSERT_TRUE(media);
    ASSERT_EQ(media->streams.size(), 1);
    // The call audio ends at 2.5 + 2 = 4.5 s, well after the microphone's end at 1 s.
    EXPECT_NEAR(media->duration, 4.5, 0.1);
    const std::vector<float> samples = test::decoded(saved.toLocalFile());
    // A sine of amplitude 0.5 has a root mean square of about 0.35, so 0.2 leaves room for coding
    // and mixing. The windows keep clear of the edges of each tone, where coding may smear the
    // sound.
    EXPECT_GT(test::loudness(samples, 0.1, 0.9), 0.2);
    EXPECT_LT(test::loudness(samples, 1.2, 2.4), 0.01);
    EXPECT_GT(test::loudness(samples, 2.7, 4.3), 0.2);
}

TEST(CallMixdownTest, TheCallAudioAloneKeepsItsPlaceToo)
{
    test::TempFolder temp;
    const QString system = temp / QStringLiteral("system.m4a");
    ASSERT_TRUE(test::makeTone(system, 1, 2));
    const QUrl saved = CallMixdown::mixDown({std::nullopt, url(system), 1}, url(temp / QStringLiteral("Calls")),
                                            kName, CancelFlag());
    const std::vector<float> samples = test::decoded(saved.toLocalFile());
    // One second of offset plus one second of tone. The decoder gives 48000 mono samples a second,
    // so the count divides straight into seconds.
    EXPECT_NEAR(double(samples.size()) / 48000, 2, 0.1);
    EXPECT_LT(test::loudness(samples, 0.05, 0.9), 0.01);
    EXPECT_GT(test::loudness(samples, 1.1, 1.9), 0.2);
}

TEST(CallMixdownTest, TracksTooShortOrMissingGiveNothingWasRecorded)
{
    test::TempFolder temp;
    const QString blip = temp / QStringLiteral("mic.m4a");
    ASSERT_TRUE(test::makeTone(blip, 0.05));
    const QString folder = temp / QStringLiteral("Calls");
    const QString nothing = CallFailure::nothingRecorded().message();
    EXPECT_EQ(failureOf({url(blip), std::nullopt, 0}, url(folder)), nothing);
    EXPECT_EQ(failureOf({std::nullopt, std::nullopt, 0}, url(folder)), nothing);
    // The path names a file that was never made, which must end in the same message as having no
    // track, not in a different error.
    EXPECT_EQ(failureOf({url(temp / QStringLiteral("gone.m4a")), std::nullopt, 0}, url(folder)), nothing);
    EXPECT_TRUE(nothing.endsWith("Check that the microphone and the sound output are on and not muted, then record "
                                 "again."));
    // None of the three failures may leave an empty target folder behind.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(CallMixdownTest, AnUnreadableCallAudioFileIsLeftOut)
{
    test::TempFolder temp;
    const QString mic = temp / QStringLiteral("mic.m4a");
    ASSERT_TRUE(test::makeTone(mic, 1));
    // The file exists and has a size but holds no media, so it passes a check for existence and
    // fails only when it is read.
    const QString system = temp.file(QStringLiteral("system.m4a"), QByteArray(4096, 'x'));
    const QUrl saved =
        CallMixdown::mixDown({url(mic), url(system), 3}, url(temp / QStringLiteral("Calls")), kName, CancelFlag());
    const std::optional<MediaProbe::Media> media = probed(saved);
    ASSERT_TRUE(media);
    // The offset of 3 goes with the track that is left out. Were it still applied, the file would
    // run past the microphone's single second.
    EXPECT_NEAR(media->duration, 1, 0.1);
    EXPECT_EQ(CallMixdown::duration(url(system)), 0);
}

TEST(CallMixdownTest, AMissingFolderIsMadeWithItsParents)
{
    test::TempFolder temp;
    const QString mic = temp / QStringLiteral("mic.m4a");
    ASSERT_TRUE(test::makeTone(mic, 1));
    const QString folder = temp / QStringLiteral("Documents/Call Notes");
    const QUrl saved = CallMixdown::mixDown({url(mic), std::nullopt, 0}, url(folder), kName, CancelFlag());
    EXPECT_EQ(saved, url(folder + "/" + kName + ".m4a"));
    EXPECT_TRUE(QFileInfo(saved.toLocalFile()).isFile());
}

// Cancelled while ffmpeg runs: the save fails and leaves nothing behind.
TEST(CallMixdownTest, ACancelDuringTheExportLeavesNoFile)
{
    test::TempFolder temp;
    const QString mic = temp / QStringLiteral("mic.m4a");
    // Fifteen minutes of sound keep the export busy long enough for the cancel to land in the
    // middle of it.
    ASSERT_TRUE(test::makeTone(mic, 900, 1, 8000));
    const QString folder = temp.folder(QStringLiteral("Calls"));
    CancelFlag cancel;
    QString failure;
    // mixDown blocks until it is done, so it runs on its own thread while this one watches the
    // folder and cancels. The string is written there and read here only after the join, so it
    // needs no lock.
    std::thread mixing([&] { failure = failureOf({url(mic), std::nullopt, 0}, url(folder), cancel); });
    // The first entry in the folder, hidden or not, is the sign that the export has begun.
    // Cancelling earlier would test the same case as the next test.
    const bool exporting = test::spinUntil([&] { return !QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty(); });
    cancel.cancel();
    mixing.join();
    // Checked only after the join: leaving the test with the thread still joinable would terminate
    // the program.
    EXPECT_TRUE(exporting);
    EXPECT_EQ(failure, CallFailure::couldNotSave().message());
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(CallMixdownTest, ACancelBeforeTheExportSavesNothing)
{
    test::TempFolder temp;
    const QString mic = temp / QStringLiteral("mic.m4a");
    ASSERT_TRUE(test::makeTone(mic, 1));
    const QString folder = temp.folder(QStringLiteral("Calls"));
    CancelFlag cancel;
    cancel.cancel();
    // A cancel is reported with the same message as a save that failed, whether it comes before or
    // during the export.
    EXPECT_EQ(failureOf({url(mic), std::nullopt, 0}, url(folder), cancel), CallFailure::couldNotSave().message());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
} // namespace tarnwick
