/*
 * Drives the Call Notes page by mouse clicks and direct calls and compares what its cards, footer,
 * head and saved files show. The usual path is to prepare a sound with a cached transcript, script
 * the model server, open the page, wait until it has picked the file, start the job and wait for
 * saved notes, a problem or a phase. The server's script decides the outcome: usable notes,
 * silence that keeps a job working, an unusable reply, or a reply held back until the test lets it
 * go. Callbacks given to the server run on its own thread, so what they need is captured by value.
 */
#include "ui/callnotes/CallNotesSheet.h"

#include "capture/calls/CallSettings.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "ui/callnotes/CallNotesFooter.h"
#include "ui/callnotes/CallNotesLanguageRow.h"
#include "ui/callnotes/CallNotesLive.h"
#include "ui/callnotes/CallNotesRecordCard.h"
#include "ui/callnotes/CallNotesResults.h"
#include "ui/callnotes/CallNotesSheetFixture.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/sheets/SheetRouter.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

#include <chrono>
#include <future>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Phase = CallNotesJob::Phase;
using Status = CallNotesPage::Status;
using test::FakeModelServer;
using test::spinUntil;

// These helpers go through `sheet`, so they can be used once a page is open and they follow the
// page opened last.
class CallNotesSheetTest : public test::CallNotesSheetTest {
protected:
    // The cards' titles as shown.
    QStringList cardTitles() const
    {
        QStringList titles;
        for (const DeckCard* card : sheet->results().cards())
            titles.append(card->caption()->text());
        return titles;
    }
    DeckMainButton& mainButton() const { return *sheet->footer().mainButton(); }
    QString secondaryTitle() const
    {
        // The footer may have no second button; an empty title stands for that.
        return sheet->footer().secondary() ? sheet->footer().secondary()->text() : QString();
    }
    void click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }
    QString contentOf(const QUrl& file) const
    {
        QFile read(file.toLocalFile());
        // A missing file reads as empty text, so a wait can poll for content before the file has
        // been written.
        return read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString();
    }
};

TEST_F(CallNotesSheetTest, TheSheetAndTheTabAreBuiltForTheirKinds)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::callNotes));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::callNotes));
    // The page is not put into a window here, so the unique_ptr is what frees it.
    std::unique_ptr<QWidget> shown(SheetRouter::sheetContent(SheetKind::callNotes, state()));
    auto* page = qobject_cast<CallNotesSheet*>(shown.get());
    ASSERT_NE(page, nullptr);
    // Nothing has shown the page or laid it out, so this is the size it gives itself.
    EXPECT_EQ(page->size(), QSize(720, 680));
}

// The last sound or video among the sources is the page's file; without
// one the page records, with no mode switch.
TEST_F(CallNotesSheetTest, TheFileAmongTheSourcesDecidesBetweenTheFileCardAndRecording)
{
    const QUrl audio = sound(u"a.mp3"_s);
    // Made from the same tone as the mp3, so it has no picture; the page takes it as a source all
    // the same.
    const QUrl video = sound(u"c.mov"_s);
    const QUrl text = fileURL(temp.file(u"calls/b.txt"_s, "words"));
    CallNotesSheet& shown = openTab({audio, text, video});
    // The page picks its file after it has opened, so the test waits. Getting c.mov and not a.mp3
    // shows that the last one wins.
    ASSERT_TRUE(spinUntil([&] { return shown.page().file() == video; }));
    EXPECT_TRUE(shown.modeSwitch().isVisible());
    // Cell 0 of the switch stands for the file and cell 1 for recording.
    EXPECT_EQ(shown.modeSwitch().selection(), 0);
    ASSERT_NE(shown.sourceCard(), nullptr);
    EXPECT_TRUE(shown.sourceCard()->isVisible());
    EXPECT_EQ(shown.sourceCard()->title().text(), u"c.mov"_s);
    EXPECT_EQ(shown.sourceCard()->note().text(), u"A recording to transcribe and sum up"_s);
    EXPECT_FALSE(shown.recordCard().isVisible());
    EXPECT_EQ(mainButton().text(), u"Take notes"_s);
    EXPECT_TRUE(mainButton().actionEnabled());

    // "Record a call", then back.
    QTest::mouseClick(&shown.modeSwitch(), Qt::LeftButton, {}, shown.modeSwitch().cellRect(1).center().toPoint());
    EXPECT_FALSE(shown.page().useFile());
    EXPECT_TRUE(shown.recordCard().isVisible());
    EXPECT_FALSE(shown.sourceCard()->isVisible());
    EXPECT_EQ(mainButton().text(), u"Start recording"_s);
    QTest::mouseClick(&shown.modeSwitch(), Qt::LeftButton, {}, shown.modeSwitch().cellRect(0).center().toPoint());
    EXPECT_TRUE(shown.sourceCard()->isVisible());
    EXPECT_FALSE(shown.recordCard().isVisible());

    // The first host goes before the second opens, so the window holds one page. `shown` refers
    // into the deleted page from here on and must not be used again; mainButton() follows `sheet`
    // to the new one.
    window.layout()->removeWidget(host);
    delete host;
    CallNotesSheet& plain = openTab({text});
    // A file that is not picked gives no event to wait for. The predicate stays false, so this is
    // a plain 200 ms pause in which a wrong pick would show up.
    spinUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(plain.page().file());
    EXPECT_FALSE(plain.modeSwitch().isVisible());
    EXPECT_TRUE(plain.recordCard().isVisible());
    EXPECT_EQ(mainButton().text(), u"Start recording"_s);
}

TEST_F(CallNotesSheetTest, TheRecordCardKeepsItsHintAndFolderWithBothSourcesOff)
{
    // Nothing is selected, so the page opens on its record card.
    CallNotesSheet& shown = openSheet();
    CallNotesRecordCard& card = shown.recordCard();
    EXPECT_EQ(card.folderText().text(), u"Saves to “Call Notes” in Documents"_s);
    EXPECT_TRUE(card.changeButton().isVisible());
    EXPECT_TRUE(mainButton().actionEnabled());
    // Both sources start switched on, so one click on each turns everything off. The clicks are
    // written to the settings at once, as the next two checks show.
    click(card.micRow().toggle());
    click(card.systemRow().toggle());
    EXPECT_FALSE(CallSettings::recordsMic(Defaults::standard()));
    EXPECT_FALSE(CallSettings::recordsSystem(Defaults::standard()));
    EXPECT_EQ(mainButton().text(), u"Start recording"_s);
    // With neither source there is nothing to record; the title stays and just the action is
    // blocked.
    EXPECT_FALSE(mainButton().actionEnabled());
    EXPECT_TRUE(card.consentHint().isVisible());
    EXPECT_EQ(card.consentHint().text(), u"Let everyone on the call know you're recording."_s);
    EXPECT_TRUE(card.folderText().isVisible());
    // One source of the two is enough to record.
    click(card.systemRow().toggle());
    EXPECT_TRUE(mainButton().actionEnabled());

    // The line is built from the last two names of the path, so /home/x/Calls reads “Calls” in x.
    // The test doesn't create that folder.
    CallSettings::setFolder(Defaults::standard(), u"/home/x/Calls"_s);
    // The first sheet stays in the window; the new one is added to the same layout and is the one
    // checked.
    CallNotesSheet& again = openSheet();
    EXPECT_EQ(again.recordCard().folderText().text(), u"Saves to “Calls” in x"_s);
}

TEST_F(CallNotesSheetTest, TheNotesLanguageCodeIsTheJobsElseTheSpokenOnesTwoLettersElseEnglish)
{
    struct Case {
        QString job;
        std::optional<QString> spoken;
        QString expected;
    };
    // A fixed choice wins over what was spoken: "de" with "en" gives "de". For "auto" the spoken
    // code is cut, not mapped, so "yue" gives "yu", and an unknown language falls back to "en".
    for (const Case& c : {Case{u"de"_s, u"en"_s, u"de"_s}, Case{u"auto"_s, u"pt"_s, u"pt"_s},
                          Case{u"auto"_s, std::nullopt, u"en"_s}, Case{u"auto"_s, u"yue"_s, u"yu"_s}})
        EXPECT_EQ(CallNotesPage::languageCode(c.job, c.spoken), c.expected) << c.job.toStdString();
}

// A file with a known transcript: the notes are taken, shown as cards and
// saved beside it; a second run makes a copy; the notes are copied without
// their transcript.
TEST_F(CallNotesSheetTest, NotesOfAFileAreShownSavedBesideItAndCopiedWithoutTheTranscript)
{
    server.answer(u"You take notes"_s, answer(notes(u"The contract goes out this week."_s)));
    const QUrl standup = heard(u"Standup.m4a"_s, english());
    CallNotesSheet& shown = openTab({standup});
    // Without a file the main button means "Start recording", so the click below has to wait until
    // the file is picked.
    ASSERT_TRUE(spinUntil([&] { return shown.page().file() == standup; }));
    click(mainButton());
    ASSERT_TRUE(spinUntil([&] { return shown.page().savedNotes().has_value(); }));
    EXPECT_EQ(shown.scaffold().head().state, u"NOTES READY"_s);
    EXPECT_EQ(shown.scaffold().head().stateColor, doneGreen());
    EXPECT_EQ(cardTitles(), (QStringList{u"SUMMARY"_s, u"KEY POINTS"_s, u"ACTION ITEMS"_s}));
    // The parts of a row are two spaces apart and the due day follows a dot. The second item has
    // no owner and no day, so its row is the task alone.
    EXPECT_EQ(CallNotesResults::rowTexts(*shown.results().cards()[2]),
              (QStringList{u"Me  Send the contract  · Friday"_s, u"Book the room"_s}));
    const QUrl saved = shown.page().savedNotes()->file;
    EXPECT_EQ(saved, fileURL(temp / u"calls/Standup notes.md"_s));
    // The saved file does hold the transcript, unlike the copied text further down.
    EXPECT_TRUE(contentOf(saved).contains(u"We will send the contract by Friday"_s));
    EXPECT_EQ(shown.footer().statusText()->text(), u"Saved “Standup notes.md”"_s);
    EXPECT_EQ(mainButton().text(), u"Show files"_s);
    EXPECT_EQ(secondaryTitle(), u"Copy notes"_s);
    EXPECT_TRUE(shown.modeSwitch().isVisible());
    EXPECT_TRUE(shown.modeSwitch().isEnabled());
    EXPECT_TRUE(shown.sourceCard()->isVisible());
    ASSERT_NE(shown.results().transcriptRow(), nullptr);
    const QList<ThemeText*> heading = shown.results().transcriptRow()->header().findChildren<ThemeText*>();
    ASSERT_FALSE(heading.isEmpty());
    // The count comes from the three segments english() makes by default. The first text inside
    // the header is taken to be its title.
    EXPECT_EQ(heading.front()->text(), u"Transcript · 3 lines"_s);

    // The copy leaves the transcript out, even with its row open.
    click(shown.results().transcriptRow()->header());
    EXPECT_TRUE(shown.page().showTranscript());
    click(*shown.footer().secondary());
    const QString copied = QGuiApplication::clipboard()->text();
    // The heading is the recording's name without its extension.
    EXPECT_TRUE(copied.startsWith(u"# Standup"_s)) << copied.toStdString();
    EXPECT_TRUE(copied.contains(u"Send the contract"_s));
    // This sentence stands in the transcript lines alone; the notes word it as "Send the
    // contract". Finding one and not the other shows what was left out.
    EXPECT_FALSE(copied.contains(u"We will send the contract by Friday"_s));
    EXPECT_EQ(secondaryTitle(), u"Copied"_s);
    EXPECT_TRUE(spinUntil([&] { return secondaryTitle() == u"Copy notes"_s; }));
    // services() doesn't set this field, so the page above ran with the default: "Copied" gives
    // way after 1.6 seconds, which the wait before this line has to outlast.
    EXPECT_EQ(CallNotesPage::Services{}.copiedMilliseconds, 1600);

    // Show files lists the folder in the tab the tool came from and closes
    // the tool's tab.
    TabModel* source = tool->sourceTab();
    ASSERT_NE(source, nullptr);
    // The source tab is already on "calls", so the last check would pass without any navigation.
    // Moving it away first makes the return visible.
    source->navigate(fileURL(temp.folder(u"elsewhere"_s)));
    PaneModel& pane = state().pane(PaneSide::left);
    // Counted before the click, as the tool's tab may close at any moment after it.
    const qsizetype tabs = pane.tabs().size();
    click(mainButton());
    EXPECT_TRUE(spinUntil([&] { return pane.tabs().size() == tabs - 1; }));
    // Read through `source`, because `tool` belongs to the tab that has just closed.
    EXPECT_EQ(source->url(), fileURL(temp / u"calls"_s));
}

TEST_F(CallNotesSheetTest, CopiedNotesWithoutAFileOrRecordingAreTitledNotes)
{
    CallNotesSheet& shown = openSheet();
    // The line break is part of the check: the heading has to be "Notes" alone and not the start
    // of a longer name.
    EXPECT_TRUE(shown.page().copiedText().startsWith(u"# Notes\n"_s)) << shown.page().copiedText().toStdString();
}

TEST_F(CallNotesSheetTest, ASecondRunOnTheSameFileSavesACopy)
{
    server.answer(u"You take notes"_s, answer(notes(u"First."_s)));
    // The capital extension is deliberate: the file must still count as a sound, and the extension
    // must still be dropped, giving "Talk notes.md".
    const QUrl talk = heard(u"Talk.M4A"_s, english());
    CallNotesSheet& shown = openTab({talk});
    ASSERT_TRUE(spinUntil([&] { return shown.page().file() == talk; }));
    // Called directly, because after the first save the main button reads "Show files" and can't
    // start a second run.
    shown.page().takeNotes();
    ASSERT_TRUE(spinUntil([&] { return shown.page().savedNotes().has_value(); }));
    shown.page().takeNotes();  // as "Take notes" would after a failure
    // Saved notes may still be there from the first run, so their presence proves nothing; the
    // file name tells the second result from the first.
    ASSERT_TRUE(spinUntil([&] {
        return shown.page().savedNotes() && shown.page().savedNotes()->file.fileName() == u"Talk notes (copy).md"_s;
    }));
    // The first file is still there, so the second run didn't replace or rename it.
    EXPECT_TRUE(QFile::exists(temp / u"calls/Talk notes.md"_s));
}

// A new language retakes the notes on screen and writes the same file
// again; the old cards stay while the job works, with Show files enabled.
TEST_F(CallNotesSheetTest, ALanguageChangeRewritesTheSavedFileAndKeepsTheCardsMeanwhile)
{
    server.answer(u"You take notes"_s, answer(notes(u"English notes."_s)));
    const QUrl weekly = heard(u"Weekly.m4a"_s, english());
    CallNotesSheet& shown = openTab({weekly});
    ASSERT_TRUE(spinUntil([&] { return shown.page().file() == weekly; }));
    // Without notes a choice only changes the setting.
    shown.languageRow().picker().setSelection(u"fr"_s);
    shown.page().chooseLanguage(u"fr"_s);
    EXPECT_EQ(CallSettings::notesLanguage(Defaults::standard()), u"fr"_s);
    EXPECT_TRUE(server.chatBodies().isEmpty());
    // Back to "auto", so that the first notes follow the language of the call, which the checks
    // below read as English.
    shown.page().chooseLanguage(u"auto"_s);
    click(mainButton());
    ASSERT_TRUE(spinUntil([&] { return shown.page().savedNotes().has_value(); }));
    const QUrl saved = shown.page().savedNotes()->file;
    EXPECT_EQ(shown.languageRow().spokenLine().text(), u"Spoken: English"_s);
    EXPECT_EQ(shown.languageRow().picker().shownTitle(), u"Same as the call (English)"_s);

    // The request is taken but gets no reply, so the job keeps working while the page is looked
    // at.
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::silence(); });
    // With notes on screen the choice starts the job by itself; no button is clicked.
    shown.page().chooseLanguage(u"de"_s);
    ASSERT_TRUE(spinUntil([&] { return shown.page().job().works(); }));
    EXPECT_EQ(cardTitles().size(), 3);
    EXPECT_TRUE(shown.progressCard().isVisible());
    // The retake has a title of its own, while the head further down still shows the same word as
    // for a first reading.
    EXPECT_EQ(shown.progressCard().title().text(), u"Qwen is translating the notes…"_s);
    EXPECT_EQ(mainButton().text(), u"Show files"_s);
    EXPECT_TRUE(mainButton().actionEnabled());
    EXPECT_EQ(secondaryTitle(), u"Stop"_s);
    // The choice is locked until the job ends, so a second change can't overlap this one.
    EXPECT_FALSE(shown.languageRow().picker().isEnabled());
    EXPECT_EQ(shown.scaffold().head().state, u"READING"_s);
    // Stopping keeps the old notes.
    click(*shown.footer().secondary());
    ASSERT_TRUE(spinUntil([&] { return !shown.page().job().works(); }));
    EXPECT_EQ(shown.page().job().notes()->summary, u"English notes."_s);

    CallNotes::Notes german = notes(u"Deutsche Notizen."_s);
    server.answerChatsBy([german](int, const QByteArray&) { return FakeModelServer::reply(answer(german)); });
    // The same language as before the Stop, and it still starts a job: the stopped run didn't
    // count as done.
    shown.page().chooseLanguage(u"de"_s);
    // Saved notes exist since the first run, so the wait looks into the file for the new text.
    ASSERT_TRUE(spinUntil([&] { return contentOf(saved).contains(u"Deutsche Notizen."_s); }));
    EXPECT_EQ(shown.page().savedNotes()->file, saved);
    // One notes file in the folder: the retake wrote over its own file, where a second "Take
    // notes" would have made a copy.
    EXPECT_EQ(QDir(temp / u"calls"_s).entryList({u"*.md"_s}), QStringList{u"Weekly notes.md"_s});
    // The server's reply still says "Me"; the page turns that owner into "Ich" for German notes.
    // The task and the day appear as the model sent them.
    EXPECT_EQ(CallNotesResults::rowTexts(*shown.results().cards()[2]).front(), u"Ich  Send the contract  · Friday"_s);
}

TEST_F(CallNotesSheetTest, AFailedSaveShowsItsSentenceAndShowFilesStaysPut)
{
    const QUrl call = heard(u"Weekly.m4a"_s, english());
    const QString folder = temp / u"calls"_s;
    // The folder goes while the model answers: nothing can be written.
    server.answerChatsBy([folder](int, const QByteArray&) {
        QDir(folder).removeRecursively();
        return FakeModelServer::reply(answer(notes(u"Notes."_s)));
    });
    CallNotesSheet& shown = openTab({call});
    ASSERT_TRUE(spinUntil([&] { return shown.page().file() == call; }));
    click(mainButton());
    // A failed save is the page's own problem and not a failed job: the notes exist, which is why
    // "Copy notes" is still offered below.
    ASSERT_TRUE(spinUntil([&] { return shown.page().problem().has_value(); }));
    EXPECT_EQ(shown.problemText().text(),
              u"The notes are ready, but couldn't be saved next to “Weekly.m4a”. Use Copy notes, or move the file to a "
              u"folder that can be written to."_s);
    EXPECT_TRUE(shown.problemLine().isVisible());
    EXPECT_FALSE(shown.page().savedNotes());
    EXPECT_EQ(shown.footer().statusText()->text(), QString());
    EXPECT_EQ(secondaryTitle(), u"Copy notes"_s);
    // No file was saved, so there is nothing to show and the page must not ask to be closed.
    click(mainButton());
    EXPECT_EQ(dismissed, 0);
}

TEST_F(CallNotesSheetTest, AJobStoppedWhileReadingKeepsTheTranscriptAndOffersTakeNotesAgain)
{
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::silence(); });
    const QUrl call = heard(u"Weekly.m4a"_s, english());
    CallNotesSheet& shown = openTab({call});
    ASSERT_TRUE(spinUntil([&] { return shown.page().file() == call; }));
    click(mainButton());
    // One request at the server means the job is past the transcript and now waits for the model.
    ASSERT_TRUE(spinUntil([&] { return server.chatBodies().size() == 1; }));
    EXPECT_TRUE(tool->busy());
    EXPECT_EQ(shown.progressCard().title().text(), u"Qwen is reading the conversation…"_s);
    // One half can be held exactly in binary, so comparing for equality is sound here.
    EXPECT_EQ(shown.progressCard().fraction(), 0.5);
    EXPECT_FALSE(mainButton().actionEnabled());
    // The switch stays in sight but is locked, so the page can't change to recording under a
    // working job.
    EXPECT_FALSE(shown.modeSwitch().isEnabled());
    EXPECT_TRUE(shown.modeSwitch().isVisible());
    click(*shown.footer().secondary());
    ASSERT_TRUE(spinUntil([&] { return !shown.page().job().works(); }));
    EXPECT_FALSE(tool->busy());
    EXPECT_TRUE(cardTitles().isEmpty());
    // There are no cards without notes, yet the transcript row is offered, so the lines are not
    // lost with the stopped job.
    ASSERT_NE(shown.results().transcriptRow(), nullptr);
    EXPECT_TRUE(shown.results().transcriptRow()->isVisible());
    EXPECT_EQ(secondaryTitle(), u"Close"_s);
    EXPECT_EQ(mainButton().text(), u"Take notes"_s);
    EXPECT_TRUE(mainButton().actionEnabled());
    // A Stop is the user's choice and is not reported as a failure.
    EXPECT_FALSE(shown.failureLine().isVisible());
}

TEST_F(CallNotesSheetTest, AFailedJobShowsItsLineAndTheHeadSaysSo)
{
    // This reply is plain words and not the JSON that answer() builds, so no notes can be read
    // from it.
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(u"no notes here"_s); });
    const QUrl call = heard(u"Weekly.m4a"_s, english());
    // Here the file comes from the pane's selection and not from a tool tab's sources.
    CallNotesSheet& shown = openSheet({u"Weekly.m4a"_s});
    ASSERT_TRUE(spinUntil([&] { return shown.page().file() == call; }));
    click(mainButton());
    ASSERT_TRUE(spinUntil([&] { return shown.page().job().phase() == Phase::failed; }));
    EXPECT_EQ(shown.scaffold().head().state, u"FAILED"_s);
    EXPECT_EQ(shown.scaffold().head().stateColor, Theme::danger());
    EXPECT_TRUE(shown.failureLine().isVisible());
    EXPECT_EQ(shown.failureText().text(), u"Qwen returned no usable notes. Try again."_s);
    EXPECT_EQ(mainButton().text(), u"Take notes"_s);
    EXPECT_EQ(secondaryTitle(), u"Close"_s);
    // In a sheet, "Close" goes through the dismiss action that SetUp put into the window, so the
    // count rises to one.
    click(*shown.footer().secondary());
    EXPECT_EQ(dismissed, 1);
}

TEST_F(CallNotesSheetTest, ThePrivacyLineFollowsTheSpeechEngine)
{
    for (const bool far : {false, true}) {
        // Set before opening, because services() copies the flag into the page's services.
        remote = far;
        CallNotesSheet& shown = openSheet();
        ASSERT_TRUE(spinUntil([&] { return shown.page().remote() == far; }));
        // The engine is called PocketSphinx in both rounds, so the remote flag alone changes the
        // name shown.
        EXPECT_EQ(shown.progressCard().note().text(),
                  (far ? u"OpenAI"_s : u"PocketSphinx"_s) + u" writes the speech down, then Qwen pulls out the gist."_s);
        EXPECT_EQ(shown.privacyText().text(), far ? u"Audio sent to OpenAI for transcription · Notes by Qwen on this "
                                                    u"computer"_s
                                                  : u"On this computer · PocketSphinx and Qwen · No uploads"_s);
    }
}

TEST_F(CallNotesSheetTest, AnEndedJobInAnotherLanguageTakesTheSettingAlong)
{
    // The summary is held until the setting has changed, so the change
    // surely falls while the job works: with a cached transcript and a warm
    // language guesser the whole job can otherwise end between two looks.
    std::promise<void> gate;
    // Shared, because the callback has to be copyable and may run more than once; a plain future
    // can be neither copied nor waited on again after its value is taken.
    const std::shared_future<void> opened = gate.get_future().share();
    const QString summary = answer(notes(u"Notes."_s));
    server.answerChatsBy([opened, summary](int, const QByteArray&) {
        // The wait has a limit, so a test that hangs can't hold the server's thread for good.
        opened.wait_for(std::chrono::seconds(60));
        return FakeModelServer::reply(summary);
    });
    bool released = false;
    const auto release = [&] {
        // Setting a promise twice throws. release() runs once in the test and again from the guard
        // at the end, so the second call has to do nothing.
        if (!std::exchange(released, true))
            gate.set_value();
    };
    // Also on a failed assertion, so the server's thread is not kept waiting.
    const auto releaseAtEnd = qScopeGuard(release);
    CallSettings::setNotesLanguage(Defaults::standard(), u"de"_s);
    const QUrl call = heard(u"Weekly.m4a"_s, english());
    CallNotesSheet& shown = openTab({call});
    ASSERT_TRUE(spinUntil([&] { return shown.page().file() == call; }));
    click(mainButton());
    // The setting may change from here on, since the job has begun with "de".
    ASSERT_TRUE(spinUntil([&] { return shown.page().job().works(); }));
    // Another page changes the setting meanwhile.
    CallSettings::setNotesLanguage(Defaults::standard(), u"fr"_s);
    release();
    ASSERT_TRUE(spinUntil([&] { return shown.page().savedNotes().has_value(); }));
    // The notes on screen are German, so the setting goes back from "fr" to "de" and the picker
    // agrees with what is shown.
    EXPECT_EQ(CallSettings::notesLanguage(Defaults::standard()), u"de"_s);
    EXPECT_EQ(shown.languageRow().picker().shownTitle(), u"Deutsch"_s);
}

} // namespace
} // namespace tarnwick
