#include "ui/settings/SettingsFixture.h"

#include "capture/recorder/RecordingOptions.h"
#include "platform/files/NativePath.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallSwitch.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/RecordingPage.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Flag = RecordingOptions::Flag;

// The page over options of the test's own store, devices the test lists and
// a chooser that answers what the test says.
class RecordingPageTest : public SettingsWindowTest {
protected:
    RecordingPage& make()
    {
        options = std::make_unique<RecordingOptions>(defaults);
        shown = std::make_unique<RecordingPage>(
            *options,
            CaptureDevices{[this] { return microphones; }, [] { return QList<CaptureDevices::Device>{}; },
                           [](CaptureDevices::Media) { return CaptureDevices::Access::granted; },
                           [](CaptureDevices::Media) -> QCoro::Task<bool> { co_return true; }},
            [this](const QUrl& start, QWidget*) -> QCoro::Task<std::optional<QUrl>> {
                starts << start;
                std::optional<QUrl> answer = chosen;
                co_return answer;
            });
        shown->resize(700, 1400);
        shown->show();
        settle();
        return *shown;
    }
    bool isOn(const QString& title) { return control<SmallSwitch>(*shown, title)->isOn(); }

    QList<CaptureDevices::Device> microphones{{u"mic-usb"_s, u"USB Microphone"_s}, {u"mic-in"_s, u"Built-in"_s}};
    std::optional<QUrl> chosen;
    QList<QUrl> starts;
    std::unique_ptr<RecordingOptions> options;
    std::unique_ptr<RecordingPage> shown;
};

TEST_F(RecordingPageTest, AFreshInstallationShowsTheDefaults)
{
    RecordingPage& page = make();
    EXPECT_EQ(page.formatPicker().shownTitle(), u"MP4 · H.264"_s);
    EXPECT_TRUE(row(page, u"Format"_s)->note().text().startsWith(u"Plays everywhere"_s));
    EXPECT_EQ(page.frameRate().chosen(), 2);
    EXPECT_EQ(page.folderPicker().shownTitle(), u"Folder in the active pane"_s);
    EXPECT_FALSE(page.customFolderRow().isVisibleTo(&page));
    EXPECT_FALSE(page.micDeviceRow().isVisibleTo(&page));
    EXPECT_FALSE(page.cameraDeviceRow().isVisibleTo(&page));
    const struct {
        const char* title;
        bool on;
    } switches[] = {{"Sound from this computer", true},       {"Microphone", false},
                    {"Camera", false},                        {"Show the recording bar", true},
                    {"Dim outside the region", true},         {"Open in Studio after recording", true},
                    {"Record the cursor separately", false}};
    for (const auto& each : switches)
        EXPECT_EQ(isOn(QString::fromUtf8(each.title)), each.on) << each.title;
    EXPECT_TRUE(row(page, u"Dim outside the region"_s)->note().text().contains(u"15% darker"_s));
}

TEST_F(RecordingPageTest, OtherFolderWithoutAFolderAsksAndACancelChangesNothing)
{
    RecordingPage& page = make();
    choose(page.folderPicker(), u"Other folder"_s);
    EXPECT_EQ(starts.size(), 1);
    EXPECT_EQ(options->destination(), RecordingDestination::currentFolder);
    EXPECT_EQ(page.folderPicker().shownTitle(), u"Folder in the active pane"_s);
    EXPECT_FALSE(page.customFolderRow().isVisibleTo(&page));

    chosen = fileURL(temp.folder(u"Clips"_s));
    choose(page.folderPicker(), u"Other folder"_s);
    EXPECT_EQ(options->destination(), RecordingDestination::custom);
    EXPECT_EQ(defaults.text(u"recordingFolder"_s), temp / u"Clips"_s);
    EXPECT_TRUE(page.customFolderRow().isVisibleTo(&page));
    EXPECT_EQ(page.customFolderRow().title().text(), u"Clips"_s);
}

TEST_F(RecordingPageTest, AStoredFolderSwitchesAtOnceAndShowsItUnderHome)
{
    const QString folder = QDir::homePath() + u"/Screen casts"_s;
    defaults.set(u"recordingFolder"_s, folder);
    RecordingPage& page = make();
    choose(page.folderPicker(), u"Other folder"_s);
    EXPECT_TRUE(starts.isEmpty()) << "no chooser";
    EXPECT_EQ(options->destination(), RecordingDestination::custom);
    EXPECT_EQ(page.customFolderRow().title().text(), u"Screen casts"_s);
    EXPECT_TRUE(page.customFolderRow().title().isVisibleTo(&page));
    EXPECT_EQ(page.customFolderRow().note().text(), u"~/Screen casts"_s);
    click(page.chooseButton());
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts.first(), fileURL(folder)) << "the chooser starts in the stored folder";
}

TEST_F(RecordingPageTest, ACustomDestinationWithoutAFolderSaysSoAndChoosesFromMovies)
{
    defaults.set(u"recordingDestination"_s, u"custom"_s);
    RecordingPage& page = make();
    EXPECT_EQ(page.customFolderRow().title().text(), u"No folder chosen"_s);
    EXPECT_FALSE(page.customFolderRow().note().isVisibleTo(&page));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
    click(page.chooseButton());
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts.first(), fileURL(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)));
}

TEST_F(RecordingPageTest, TheMicrophoneDeviceRowFollowsTheSwitchAndKeepsTheDevice)
{
    defaults.set(u"recordingMicDevice"_s, u"mic-in"_s);
    RecordingPage& page = make();
    click(*control<SmallSwitch>(page, u"Microphone"_s));
    ASSERT_TRUE(page.micDeviceRow().isVisibleTo(&page));
    EXPECT_EQ(page.micPicker()->shownTitle(), u"Built-in"_s);
    click(*control<SmallSwitch>(page, u"Microphone"_s));
    EXPECT_FALSE(page.micDeviceRow().isVisibleTo(&page));
    EXPECT_EQ(defaults.text(u"recordingMicDevice"_s), u"mic-in"_s) << "kept while hidden";
}

TEST_F(RecordingPageTest, AnUnknownDeviceStaysStoredUntilSystemDefaultIsChosen)
{
    defaults.set(u"recordingMicrophone"_s, true);
    defaults.set(u"recordingMicDevice"_s, u"unplugged"_s);
    RecordingPage& page = make();
    EXPECT_TRUE(page.micPicker()->shownTitle().isEmpty());
    EXPECT_EQ(options->micDevice(), u"unplugged"_s);
    choose(*page.micPicker(), u"USB Microphone"_s);
    EXPECT_EQ(defaults.text(u"recordingMicDevice"_s), u"mic-usb"_s);
    choose(*page.micPicker(), u"System default"_s);
    EXPECT_FALSE(defaults.contains(u"recordingMicDevice"_s));
}

TEST_F(RecordingPageTest, AFrameRateOutsideTheListShowsAsThirtyAndAChoiceIsStored)
{
    defaults.set(u"recordingFrameRate"_s, 25);
    RecordingPage& page = make();
    EXPECT_EQ(page.frameRate().chosen(), 2);
    click(page.frameRate(), 1);
    EXPECT_EQ(defaults.storedInteger(u"recordingFrameRate"_s), 24);
}

} // namespace
} // namespace tarnwick::test
