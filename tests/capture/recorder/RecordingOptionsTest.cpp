/*
 * Checks how recording settings are read from and written to a JSON-backed store, and how the
 * folder for a new recording is chosen. Each test builds RecordingOptions over the fixture's
 * Defaults, so a value can be planted in the store before a read or looked up there after a
 * setter. The folder tests pass the active folder as the argument and expect Movies whenever the
 * chosen place cannot be used. The last test asks as the user nobody, because root may write
 * anywhere.
 */
#include "capture/recorder/RecordingOptions.h"
#include "support/RealRefusals.h"
#include "support/TempHome.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Flag = RecordingOptions::Flag;

class RecordingOptionsTest : public TempHomeTest {
protected:
    // The base class is constructed first, so temp exists when this path is built. Every test gets
    // its own fixture object and with it its own settings file.
    Defaults defaults{temp / u"settings.json"_s};
};

TEST_F(RecordingOptionsTest, AFreshStoreGivesTheDefaults)
{
    RecordingOptions options(defaults);
    EXPECT_EQ(options.format(), RecordingFormat::mp4H264);
    EXPECT_EQ(options.frameRate(), 30);
    EXPECT_EQ(options.destination(), RecordingDestination::currentFolder);
    EXPECT_EQ(options.customFolder(), std::nullopt);
    // One row for each flag with the value it has when its key is absent from the store.
    const struct {
        Flag flag;
        bool on;
    } flags[] = {{Flag::dimOutside, true},  {Flag::cursorSeparate, false}, {Flag::openStudio, true},
                 {Flag::systemAudio, true}, {Flag::microphone, false},     {Flag::camera, false},
                 {Flag::showBar, true}};
    for (const auto& each : flags)
        EXPECT_EQ(options.flag(each.flag), each.on) << int(each.flag);
}

TEST_F(RecordingOptionsTest, StoredValuesThatMeanNothingReadAsTheDefaults)
{
    // Format names match by exact case, so "MP4HEVC" falls back to mp4H264. A rate of 25 falls
    // back to 30 though it is a number, while 15 and 60 are taken as they are. In the third row
    // both values have the wrong type.
    const struct {
        QVariant format;
        QVariant rate;
        RecordingFormat expectedFormat;
        int expectedRate;
    } cases[] = {
        {u"mp4HEVC"_s, 60, RecordingFormat::mp4HEVC, 60},
        {u"MP4HEVC"_s, 25, RecordingFormat::mp4H264, 30},
        {7, u"fast"_s, RecordingFormat::mp4H264, 30},
        {u"movH264"_s, 15, RecordingFormat::movH264, 15},
    };
    for (const auto& each : cases) {
        defaults.set(u"recordingFormat"_s, each.format);
        defaults.set(u"recordingFrameRate"_s, each.rate);
        // A new object in each round makes the answer come from what the store holds now, not from
        // an earlier round.
        RecordingOptions options(defaults);
        EXPECT_EQ(options.format(), each.expectedFormat) << qPrintable(each.format.toString());
        EXPECT_EQ(options.frameRate(), each.expectedRate) << qPrintable(each.rate.toString());
    }
    // Each value is set against its flag's default so that the result tells which rule applied.
    // Microphone is off by default, so true can come only from the 1, and dimOutside is on by
    // default, so false can come only from the 0. The text and the 2 leave showBar on and camera
    // off, as in a fresh store.
    defaults.set(u"recordingShowBar"_s, u"no"_s);
    defaults.set(u"recordingMicrophone"_s, 1);
    defaults.set(u"recordingDimOutside"_s, 0);
    defaults.set(u"recordingCamera"_s, 2);
    RecordingOptions options(defaults);
    EXPECT_TRUE(options.flag(Flag::showBar)) << "text is no flag";
    EXPECT_TRUE(options.flag(Flag::microphone));
    EXPECT_FALSE(options.flag(Flag::dimOutside));
    EXPECT_FALSE(options.flag(Flag::camera)) << "2 is no flag";
    EXPECT_EQ(defaults.value(u"recordingShowBar"_s), QVariant(u"no"_s)) << "reading never writes";
}

TEST_F(RecordingOptionsTest, SettersWriteAtOnceAndAnnounceOnlyChanges)
{
    RecordingOptions options(defaults);
    QSignalSpy changes(&options, &RecordingOptions::changed);
    // The flag is already true by default, so its value stays the same while its key goes from
    // absent to stored. That separates the write from the signal.
    options.setFlag(Flag::showBar, true);
    EXPECT_EQ(defaults.boolean(u"recordingShowBar"_s), true) << "written though unchanged";
    EXPECT_EQ(changes.count(), 0);
    options.setMicDevice(u"mic-1"_s);
    options.setCustomFolder(fileURL(temp.folder(u"out"_s)));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(defaults.text(u"recordingFolder"_s), temp / u"out"_s);
    // Clearing an optional setting removes its key instead of storing an empty value, so a later
    // read finds it unset.
    options.setMicDevice(std::nullopt);
    options.setCustomFolder(std::nullopt);
    EXPECT_FALSE(defaults.contains(u"recordingMicDevice"_s));
    EXPECT_FALSE(defaults.contains(u"recordingFolder"_s));
    options.setFrameRate(24);
    // A second object over the same store sees the rate at once, with no save step in between.
    EXPECT_EQ(RecordingOptions(defaults).frameRate(), 24);
}

TEST_F(RecordingOptionsTest, AnUnusableDestinationSavesIntoMovies)
{
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // The fallback folder is created first, so the checks below do not depend on whether the test
    // home already has it.
    QDir().mkpath(movies);
    const QString pane = temp.folder(u"pane"_s);
    const QString plainFile = temp.file(u"plain"_s);
    RecordingOptions options(defaults);
    // The destination is still the default, currentFolder, so the folder passed in is the one
    // returned.
    EXPECT_EQ(options.folder(fileURL(pane)), fileURL(pane));
    EXPECT_EQ(options.folder(std::nullopt), fileURL(movies)) << "search results and archives";
    options.setDestination(RecordingDestination::custom);
    EXPECT_EQ(options.folder(fileURL(pane)), fileURL(movies)) << "custom without a folder";
    // Two ways for a custom folder to be unusable: the path exists but is a file, or nothing is
    // there.
    for (const QString& folder : {plainFile, temp / u"gone"_s}) {
        options.setCustomFolder(fileURL(folder));
        EXPECT_EQ(options.folder(fileURL(pane)), fileURL(movies)) << qPrintable(folder);
        // The fallback is worked out for each call and leaves the stored choice alone, so the
        // custom folder counts again once it can be used.
        EXPECT_EQ(options.destination(), RecordingDestination::custom) << "the setting stays";
    }
}

TEST_F(RecordingOptionsTest, AFolderTheUserCannotWriteInSavesIntoMovies)
{
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(movies);
    QDir().mkpath(desktop);
    // Mode 0755 lets nobody enter this folder but not write in it. The folder own is handed over
    // to nobody below and is the one place here where a write is allowed.
    const QString locked = temp.folder(u"locked"_s);
    const QString own = temp.folder(u"own"_s);
    // Permissions never refuse root: the folders are looked at as nobody,
    // who may pass through every folder above them.
    for (const QString& path : {temp.path(), home.path(), locked, desktop, movies})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0) << qPrintable(path);
    test::giveToNobody(own);
    RecordingOptions options(defaults);
    // The answer comes back as UTF-8 bytes and is turned into a string again here. An empty string
    // means that the call could not be run as nobody, which the first use below relies on.
    auto chosenByNobody = [&](const std::optional<QUrl>& active) {
        const std::optional<QByteArray> answer =
            test::runAsNobody([&] { return localPath(options.folder(active)).toUtf8(); });
        return answer ? QString::fromUtf8(*answer) : QString();
    };
    options.setDestination(RecordingDestination::custom);
    options.setCustomFolder(fileURL(own));
    const QString ownChosen = chosenByNobody(std::nullopt);
    // The first question also tests whether the switch of user works. Without it the permission
    // checks would prove nothing, so the test is skipped rather than failed.
    if (ownChosen.isEmpty())
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(ownChosen, own) << "a folder nobody may write in is taken";
    options.setCustomFolder(fileURL(locked));
    EXPECT_EQ(chosenByNobody(std::nullopt), movies) << "read-only custom folder";
    // The Desktop got mode 0755 above, so nobody can enter it but not write there.
    options.setDestination(RecordingDestination::desktop);
    EXPECT_EQ(chosenByNobody(std::nullopt), movies) << "unwritable Desktop";
    options.setDestination(RecordingDestination::currentFolder);
    EXPECT_EQ(chosenByNobody(fileURL(locked)), movies) << "read-only active folder";
    // The same destination with a writable folder is honoured, so the fallback just before came
    // from the permissions and not from the setting.
    EXPECT_EQ(chosenByNobody(fileURL(own)), own);
    EXPECT_EQ(options.destination(), RecordingDestination::currentFolder);
}

} // namespace
} // namespace tarnwick::test
