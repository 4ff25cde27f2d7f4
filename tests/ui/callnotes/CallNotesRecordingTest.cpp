/*
 * Records through the call notes page with the real recorder: a press of the main button starts
 * it, tones are played to both sides, and a second press saves the recording and sets the notes
 * job going. Speech and notes are scripted replies, so the words are known although the sound is
 * really recorded. The recorder keeps its tracks in a work folder while the finished files go to
 * "Saved", and the cases follow which of the two is left after success, cancelling, closing or
 * failure. Recording cases skip where the sound server, sox or the sources are lacking; the last
 * two tests check the level bar and the elapsed time without sound.
 */
#include "ui/callnotes/CallNotesSheet.h"

#include "capture/calls/CallSettings.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "ui/callnotes/CallNotesFooter.h"
#include "ui/callnotes/CallNotesLanguageRow.h"
#include "ui/callnotes/CallNotesLive.h"
#include "ui/callnotes/CallNotesRecordCard.h"
#include "ui/callnotes/CallNotesResults.h"
#include "ui/callnotes/CallNotesSheetFixture.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedPicker.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = CallRecorder::Phase::Kind;
using test::spinUntil;

// The page with the real recorder on a sound server of the test's own: a
// tone into its microphone, another played into its output.
class CallNotesRecordingTest : public test::CallNotesSheetTest {
protected:
    void SetUp() override
    {
        test::CallNotesSheetTest::SetUp();
        sounds = std::make_unique<test::PrivateSoundServer>(test::PrivateSoundServer::Output::speakers);
        // A skip in SetUp keeps the test body from running, so the cases can use `sounds` and sox
        // without asking again.
        if (!sounds->problem().isEmpty())
            GTEST_SKIP() << sounds->problem().toStdString();
        if (QStandardPaths::findExecutable(u"sox"_s).isEmpty())
            GTEST_SKIP() << "sox is not installed (sudo apt install sox)";
        // Recordings are saved below the temporary folder, where saved() looks for them. This has
        // to be set before a case records.
        CallSettings::setFolder(Defaults::standard(), temp.folder(u"Saved"_s));
    }

    // Has sox synthesize a sine tone without an input file, 16 bit at 48000 Hz: tone("me.wav", 1,
    // "2", "300") is two seconds of 300 Hz in one channel. A failing sox is reported as a failed
    // expectation, and the path is returned all the same.
    QString tone(const QString& name, int channels, const char* seconds, const char* pitch)
    {
        const QString path = temp / name;
        EXPECT_EQ(QProcess::execute(u"sox"_s, {"-n", "-r", "48000", "-c", QString::number(channels), "-b", "16", path,
                                              "synth", seconds, "sine", pitch, "vol", "0.4"}),
                  0);
        return path;
    }

    // Starts recording through the main button; false when the private
    // server's sources would not start here.
    bool recording(CallNotesSheet& shown)
    {
        QTest::mouseClick(shown.footer().mainButton(), Qt::LeftButton);
        // Waits for either outcome, so a start that fails ends the wait early. The wait's own
        // result is not needed: after a timeout the phase below is not `recording` either.
        spinUntil([&] { return shown.page().recorderIs(Kind::recording) || shown.page().problem(); });
        return shown.page().recorderIs(Kind::recording);
    }

    // Plays the near side first and the far side after it, and returns when both have been played.
    // A failed assertion in here leaves only this helper, not the test that called it.
    void speakBothSides()
    {
        sounds->play(tone(u"me.wav"_s, 1, "2", "300"));
        ASSERT_TRUE(sounds->playThroughOutput(tone(u"far.wav"_s, 2, "1.5", "600")));
        sounds->waitPlayed();
        // The event loop turns a little longer, so that events still pending from the sound are
        // handled before the caller stops the recording.
        test::runEventLoop(std::chrono::milliseconds(300));
    }

    // Names of files only, sorted so they compare with a sorted list. A folder that does not exist
    // gives an empty list as well, which counts as nothing saved.
    QStringList saved() const
    {
        QStringList names = QDir(temp / u"Saved"_s).entryList(QDir::Files);
        names.sort();
        return names;
    }

    std::unique_ptr<test::PrivateSoundServer> sounds;
};

TEST_F(CallNotesRecordingTest, ARecordedCallIsSavedTakenNotesOfAndItsTracksGo)
{
    server.answer(u"You take notes"_s, answer(notes(u"The contract goes out on Friday."_s)));
    // The microphone's track is heard first, then the call's.
    speaking->say = [](int call, double offset) {
        // One segment of 1.2 seconds for each track, with words that depend on the call's number,
        // so each line can be traced to its track.
        return SpeechEngine::Result{{{offset, offset + 1.2,
                                      call == 0 ? u"I will send the contract."_s : u"Thanks, talk on Friday."_s}},
                                    u"en"_s};
    };
    CallNotesSheet& shown = openSheet();
    QStringList heads;
    std::vector<CallNotesPage::MainButton> whileStarting;
    // Connected before the button is pressed, because the starting phase is over by the time
    // recording() returns.
    QObject::connect(&shown.page(), &CallNotesPage::changed, [&] {
        const std::optional<QString> state = shown.page().head().state;
        // Changes that leave the head's state as it was are not repeated, and a head without a
        // state counts as an empty string.
        if (heads.isEmpty() || heads.back() != state.value_or(QString()))
            heads.append(state.value_or(QString()));
        if (shown.page().recorderIs(Kind::starting) || shown.page().recorderIs(Kind::saving))
            whileStarting.push_back(shown.page().mainButton());
    });
    if (!recording(shown))
        GTEST_SKIP() << "the private server's sources did not start: "
                     << shown.page().problem().value_or(QString()).toStdString();
    // Taken while the recorder still has the folder, as the path is needed at the end to see that
    // the folder is gone.
    const QString work = shown.page().recorder().workFolder().value_or(QString());
    ASSERT_FALSE(work.isEmpty());
    // The head reads SAVING already while the recorder starts, before it turns to RECORDING.
    EXPECT_EQ(heads.mid(0, 2), (QStringList{u"SAVING"_s, u"RECORDING"_s}));
    // Starting: the same button, not to be pressed twice.
    ASSERT_FALSE(whileStarting.empty());
    for (const CallNotesPage::MainButton& button : whileStarting) {
        EXPECT_EQ(button.title, u"Start recording"_s);
        EXPECT_FALSE(button.enabled);
    }
    // Emptied so that the check after the stop sees only the buttons of the saving phase.
    whileStarting.clear();
    EXPECT_EQ(shown.scaffold().head().stateColor, Theme::danger());
    EXPECT_EQ(shown.footer().mainButton()->text(), u"Stop & take notes"_s);
    EXPECT_EQ(shown.footer().statusText()->text(), u"Recording — stop when the call ends"_s);
    EXPECT_EQ(shown.footer().secondary()->text(), u"Cancel"_s);
    CallNotesLive* live = shown.recordCard().live();
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(spinUntil([&] { return live->isVisible(); }));
    EXPECT_NE(live->micRow(), nullptr);
    EXPECT_NE(live->systemRow(), nullptr);
    EXPECT_FALSE(shown.recordCard().micRow().isVisible());
    EXPECT_FALSE(shown.recordCard().changeButton().isVisible());
    EXPECT_FALSE(shown.languageRow().picker().isEnabled());
    EXPECT_TRUE(shown.recordCard().consentHint().isVisible());
    const QDateTime started = *shown.page().recorder().startedAt();
    // Either side of the hour: 3599 seconds are 59 minutes and 59 seconds, and one second more
    // brings in the hours field.
    EXPECT_EQ(live->elapsedText(started.addSecs(3599)), u"59:59"_s);
    EXPECT_EQ(live->elapsedText(started.addSecs(3600)), u"1:00:00"_s);

    speakBothSides();
    EXPECT_GT(live->micRow()->level(), 0.0);
    QTest::mouseClick(shown.footer().mainButton(), Qt::LeftButton);
    // One press leads through saving, listening to both tracks and writing the notes, hence the
    // longer wait. When it runs out, the message gives the page's problem or else the job's
    // failure.
    ASSERT_TRUE(spinUntil([&] { return shown.page().savedNotes().has_value(); }, std::chrono::seconds(30)))
        << shown.page().problem().value_or(shown.page().job().failure()).toStdString();
    ASSERT_TRUE(shown.page().recording());
    const QUrl combined = shown.page().recording()->combined;
    // The notes take the recording's name without its extension, so the two files stay
    // recognizable as a pair.
    EXPECT_EQ(shown.page().savedNotes()->file.fileName(), nameWithoutExtension(combined) + u" notes.md"_s);
    QStringList expected{combined.fileName(), nameWithoutExtension(combined) + u" notes.md"_s};
    expected.sort();
    EXPECT_EQ(saved(), expected);
    EXPECT_TRUE(heads.contains(u"LISTENING"_s));
    // Saving the recording showed the same disabled button.
    ASSERT_FALSE(whileStarting.empty());
    for (const CallNotesPage::MainButton& button : whileStarting) {
        EXPECT_EQ(button.title, u"Start recording"_s);
        EXPECT_FALSE(button.enabled);
    }
    EXPECT_EQ(heads.back(), u"NOTES READY"_s);
    std::vector<std::optional<QString>> speakers;
    for (const CallNotes::Line& line : shown.page().job().lines())
        speakers.push_back(line.speaker);
    // The first track heard was the microphone's, so its line belongs to "Me" and the line of the
    // call's track to "Them".
    EXPECT_EQ(speakers, (std::vector<std::optional<QString>>{u"Me"_s, u"Them"_s}));
    // The separate tracks served the notes; the combined recording stays.
    EXPECT_TRUE(spinUntil([&] { return !QFileInfo::exists(work); }));
    EXPECT_FALSE(shown.recordedRow().isVisible());
}

TEST_F(CallNotesRecordingTest, TheMicrophoneAloneShowsOneLevelRowAndCancelLeavesNothing)
{
    // Set before the sheet opens, so that the recording starts without the system's sound.
    CallSettings::setRecordsSystem(Defaults::standard(), false);
    CallNotesSheet& shown = openSheet();
    if (!recording(shown))
        GTEST_SKIP() << "the private server's sources did not start";
    const QString work = shown.page().recorder().workFolder().value_or(QString());
    CallNotesLive* live = shown.recordCard().live();
    ASSERT_NE(live, nullptr);
    ASSERT_NE(live->micRow(), nullptr);
    EXPECT_EQ(live->micRow()->label().text(), u"Me"_s);
    EXPECT_EQ(live->systemRow(), nullptr);
    QTest::mouseClick(shown.footer().secondary(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return shown.page().recorderIs(Kind::idle); }));
    // Checked without waiting: once the recorder is idle after a cancel, its folder must already
    // be gone.
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_FALSE(shown.page().recording());
    EXPECT_EQ(shown.footer().mainButton()->text(), u"Start recording"_s);
    EXPECT_EQ(shown.footer().secondary()->text(), u"Close"_s);
}

// Nobody could stop a recording once its page is gone: closing the sheet
// or stopping the tab discards it with its work folder.
TEST_F(CallNotesRecordingTest, ClosingTheSheetOrTheTabWhileRecordingStopsTheRecorder)
{
    // Two ways to lose the page: the sheet is deleted outright, while the tab is asked to stop and
    // stays.
    for (const bool inTab : {false, true}) {
        SCOPED_TRACE(inTab);
        CallNotesSheet& shown = inTab ? openTab({}) : openSheet();
        if (!recording(shown))
            GTEST_SKIP() << "the private server's sources did not start";
        const QString work = shown.page().recorder().workFolder().value_or(QString());
        ASSERT_TRUE(QFileInfo::exists(work));
        if (inTab) {
            EXPECT_TRUE(tool->busy());
            // The stop handler is a function that may be empty, so it is checked before the next
            // line fetches and calls it.
            ASSERT_TRUE(tool->onStop());
            tool->onStop()();
            // The page outlives the stop in a tab, so its recorder can still be asked. After the
            // sheet's deletion only the work folder on disk can tell.
            ASSERT_TRUE(spinUntil([&] { return shown.page().recorderIs(Kind::idle); }));
            EXPECT_FALSE(tool->busy());
        } else {
            window.layout()->removeWidget(sheet);
            delete sheet;
            // Cleared so that the fixture's pointer does not refer to the deleted sheet. From here
            // on `shown` must not be used in this round either.
            sheet = nullptr;
        }
        EXPECT_TRUE(spinUntil([&] { return !QFileInfo::exists(work); }));
        EXPECT_TRUE(saved().isEmpty());
    }
}

TEST_F(CallNotesRecordingTest, AStoppedRecordingWaitsForNotesInTheRecordedFileRow)
{
    // No speech heard: the job fails, and the recorded file stays chosen.
    speaking->say = [](int, double) { return SpeechEngine::Result{{}, u"auto"_s}; };
    CallNotesSheet& shown = openSheet();
    if (!recording(shown))
        GTEST_SKIP() << "the private server's sources did not start";
    speakBothSides();
    QTest::mouseClick(shown.footer().mainButton(), Qt::LeftButton);
    // Failure is the awaited end here: with no segments from the speech engine there is nothing to
    // take notes of.
    ASSERT_TRUE(spinUntil([&] { return shown.page().job().phase() == CallNotesJob::Phase::failed; },
                          std::chrono::seconds(30)));
    const QUrl combined = shown.page().recording()->combined;
    // The recorded file's row takes the place of the card and the mode switch, so the next press
    // works on this file instead of recording anew.
    EXPECT_TRUE(shown.recordedRow().isVisible());
    EXPECT_FALSE(shown.recordCard().isVisible());
    EXPECT_FALSE(shown.modeSwitch().isVisible());
    EXPECT_EQ(shown.recordedName().text(), combined.fileName());
    // Only the end is compared, as the part before the dot depends on the recording.
    EXPECT_TRUE(shown.recordedNote().text().endsWith(u" · saved in “Saved”"_s)) << shown.recordedNote().text().toStdString();
    EXPECT_EQ(shown.footer().mainButton()->text(), u"Take notes"_s);
    EXPECT_TRUE(shown.footer().mainButton()->actionEnabled());
    // The tracks stay for another try.
    EXPECT_TRUE(shown.page().recorder().workFolder().has_value());
    // The combined recording alone: a failed job leaves no notes file beside it.
    EXPECT_EQ(saved(), QStringList{combined.fileName()});
}

TEST(CallNotesLevelRow, ALevelOfNothingStillDrawsASliverAndAFullOneTheWholeBar)
{
    struct Case {
        double level;
        double width;
    };
    CallNotesLevelRow row(u"Me"_s, signalOrange());
    row.resize(246, 20);
    // At this row width the track is 200 wide, so 0.5 fills 100. A level of 0 keeps a width of 4,
    // and 3 is held at the full 200.
    for (const Case& c : {Case{0, 4}, Case{0.5, 100}, Case{1, 200}, Case{3, 200}}) {
        row.setLevel(c.level, false);
        EXPECT_DOUBLE_EQ(row.filled().width(), c.width) << c.level;
        EXPECT_EQ(row.filled().left(), row.track().left());
    }
    // Moving, the bar gets there.
    row.setLevel(0.25);
    // A quarter of the 200 is 50. Without `false` the bar moves over time, so its width is waited
    // for rather than read at once.
    EXPECT_TRUE(spinUntil([&] { return row.filled().width() == 50; }));
}

TEST(CallNotesLive, TheTimeIsZeroBeforeTheRecorderHasAStart)
{
    // Never started, so it has no start time to count from; both the computed text and the one on
    // show must fall back to zero.
    CallRecorder idle;
    CallNotesLive live(idle, true, false);
    EXPECT_EQ(live.elapsedText(QDateTime::currentDateTime()), u"0:00"_s);
    EXPECT_EQ(live.elapsed().value(), u"0:00"_s);
}

} // namespace
} // namespace tarnwick
