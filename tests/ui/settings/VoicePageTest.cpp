/*
 * Drives the voice page of the settings window as a user would and checks its notes, buttons,
 * stored values and requests. Loopback servers play the model download site, Ollama and OpenAI,
 * and slowed answers hold a transfer open long enough to look at it or stop it. The page is a
 * view: downloads, pulls and checks run in the model behind it, which outlives any single page. A
 * test therefore prepares servers, environment and defaults first, builds the page, waits on the
 * model's state with spinUntil, and calls settle before it reads most labels. The key tests also
 * need a running Secret Service.
 */
#include "ui/settings/SettingsFixture.h"

#include "agent/backends/VoiceCommand.h"
#include "llm/clients/OllamaClient.h"
#include "llm/clients/OpenAIClient.h"
#include "platform/files/NativePath.h"
#include "state/settings/VoiceSettings.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/TerminalCommandField.h"
#include "ui/kit/TerminalStep.h"
#include "ui/settings/StatusLabel.h"
#include "ui/settings/VoicePage.h"
#include "ui/strips/ProgressTrack.h"

#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/ScopedEnvironment.h"
#include "support/SecretServiceSession.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tarnwick::test {
namespace {

using Answer = LoopbackHttpServer::Answer;
using namespace std::chrono_literals;

// Serves as the last part of the download address, as the name of the installed file and as the
// name in the download notes, so all three must agree.
const QString kModelName = QString::fromLatin1(SettingsWindow::kWhisperModelName);

// The body is set before tune runs, so tune can change anything in the answer, such as its status,
// its pace or whether it announces a length.
Answer plain(const QByteArray& body, const std::function<void(Answer&)>& tune = {})
{
    Answer answer;
    answer.body = body;
    if (tune)
        tune(answer);
    return answer;
}

// The page is declared last and so destroyed first, while the servers it may still be talking to
// exist.
class VoicePageTest : public SettingsWindowTest {
protected:
    LoopbackHttpServer hub;
    LoopbackHttpServer ollama;
    ScopedEnvironment environment;
    std::unique_ptr<VoicePage> shown;

    void SetUp() override
    {
        // The path must match the one serveModel answers, or the hub has nothing for the download.
        defaults.set(QString::fromLatin1(VoiceSettings::kWhisperSourceKey),
                     hub.base().toString() + QStringLiteral("/whisper.cpp/resolve/main/") + kModelName);
        defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), ollama.base().toString());
        // Fixes the memory budget, so the recommended model is qwen3-vl:8b on every machine unless
        // a test sets another value.
        environment.set("VL_MEMORY_GB", "16");
    }

    // Replaces the page from an earlier call, whose references are then dead. The model stays, so
    // a download started under one page is still known to the next.
    VoicePage& page(const QStringList& preferred = {QStringLiteral("en-US")})
    {
        shown = std::make_unique<VoicePage>(model(), preferred);
        shown->resize(760, shown->sizeHint().height());
        shown->show();
        settle();
        return *shown;
    }
    VoiceSettings& voice() { return model().voice(); }

    QString whisperFolder() const { return localPath(VoiceCommand::whisperFolder()); }
    QString destination() const { return whisperFolder() + u'/' + kModelName; }
    // Writes straight to the disk behind the model's back. Call readSnapshots afterwards if the
    // model should notice the file. A failed assertion in here leaves this helper but does not end
    // the calling test.
    void installModel(const QByteArray& contents)
    {
        QDir().mkpath(whisperFolder());
        QFile file(destination());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QByteArray installed() const
    {
        QFile file(destination());
        // A missing file and an empty one both read as empty bytes; use whisperFolderEntries to
        // tell them apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList whisperFolderEntries() const
    {
        // Hidden entries are included, so a partial download with a leading dot would be seen too.
        return QDir(whisperFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Reads the disk and the keyring as a new window does.
    void readSnapshots()
    {
        model().refreshSnapshots();
        // The reading goes on in the background. Without this wait the page could still show what
        // was read before.
        ASSERT_TRUE(spinUntil([&] { return !model().isReadingSnapshots(); }, 30s));
    }
    void serveModel(const Answer& answer) { hub.answer("/whisper.cpp/resolve/main/" + kModelName.toLatin1(), answer); }

    // Takes the model list as a finished JSON array. The page's status needs both addresses: one
    // for the models, the other for the version in the note.
    void answerStatus(const QByteArray& models)
    {
        ollama.answer("/api/tags", Answer::json(R"({"models":)" + models + "}"));
        ollama.answer("/api/version", Answer::json(R"({"version":"0.9.1"})"));
    }
    void waitForStatus()
    {
        // Both conditions are needed. No refresh is running before the first one starts either, so
        // the count alone could pass before any status has arrived.
        ASSERT_TRUE(spinUntil([&] { return voice().refreshesRunning() == 0 && voice().ollamaStatus(); }))
            << voice().refreshesRunning() << " " << voice().ollamaStatus().has_value() << " "
            << ollama.requests().size();
        settle();
    }
    // Asks whether the widget would show if the page did, so the answer does not depend on the
    // window really being on the screen.
    static bool shownIn(const QWidget& page, const QWidget& widget) { return widget.isVisibleTo(&page); }
};

TEST_F(VoicePageTest, TheLanguageInEffectComesFromTheStoredValueOrTheSystemsLanguages)
{
    // The last field is the segment: 0 Auto, 1 Russian, 2 English, 3 Czech. With nothing usable
    // stored, the system's languages decide, and a list with neither Russian nor English, such as
    // French alone, ends at English. A usable stored value wins: Czech stays chosen on a Russian
    // system.
    const struct {
        const char* stored;
        QStringList preferred;
        int shown;
    } cases[] = {
        {nullptr, {"ru-RU", "en-US"}, 1},
        {nullptr, {"de-DE", "en-GB"}, 2},
        {"de-DE", {"ru-RU"}, 1}, // a value outside the four is as nothing stored
        {"de-DE", {"fr-FR"}, 2},
        {"cs-CZ", {"ru-RU"}, 3},
        {"auto", {}, 0},
    };
    for (const auto& each : cases) {
        if (each.stored)
            defaults.set(QString::fromLatin1(VoiceCommand::kLanguageKey), QString::fromLatin1(each.stored));
        else
            defaults.remove(QString::fromLatin1(VoiceCommand::kLanguageKey));
        // The preferred languages are handed over when the page is built, so each case needs a
        // page of its own.
        EXPECT_EQ(page(each.preferred).language().chosen(), each.shown) << (each.stored ? each.stored : "nothing");
    }
    VoicePage& shownPage = page({QStringLiteral("ru-RU")});
    click(shownPage.language(), 0);
    EXPECT_EQ(defaults.text(QString::fromLatin1(VoiceCommand::kLanguageKey)), QStringLiteral("auto"));
    EXPECT_EQ(shownPage.language().labels(), (QStringList{"Auto", "Русский", "English", "Čeština"}));
}

TEST_F(VoicePageTest, WithNothingStoredTheEngineIsWhisperWithoutWritingTheStore)
{
    VoicePage& shownPage = page();
    EXPECT_EQ(shownPage.engine().chosen(), 0) << "Whisper, with its model still to download";
    EXPECT_TRUE(shownIn(shownPage, shownPage.whisperDownload()));

    // Filler bytes pass for an installed model here, so being ready does not depend on parsing the
    // contents.
    installModel(QByteArray(1000001, 'w'));
    // The model keeps what it last read from the disk, so the new file counts only after another
    // reading.
    readSnapshots();
    settle();
    EXPECT_EQ(shownPage.engine().chosen(), 0) << "Whisper once the model is there";
    EXPECT_EQ(shownPage.engineRow().note().text(),
              QStringLiteral("PocketSphinx recognizes English speech on this computer — the recording never leaves it."));
    // Showing a default must not turn it into a stored choice, or a later change of the default
    // would not reach this user.
    EXPECT_FALSE(defaults.text(QString::fromLatin1(SettingsWindow::kVoiceEngineKey)).has_value());
    EXPECT_TRUE(shownIn(shownPage, shownPage.whisperShow()));
    EXPECT_FALSE(shownIn(shownPage, shownPage.whisperDownload()));
}

TEST_F(VoicePageTest, EachStoredEngineShowsItsOwnNote)
{
    // An unknown value such as siri falls back to the first segment and its note. Apple keeps its
    // own segment and explains why it cannot be used.
    const struct {
        const char* stored;
        int shown;
        const char* note;
    } cases[] = {
        {"whisper", 0, "PocketSphinx recognizes English speech on this computer — the recording never leaves it."},
        {"openai", 1, "Add the OpenAI API key under Planner below — until then PocketSphinx on this computer is used."},
        {"apple", 2, "Apple’s speech recognition is not available on Linux — choose Whisper, which works on this "
                     "computer, or OpenAI."},
        {"siri", 0, "PocketSphinx recognizes English speech on this computer — the recording never leaves it."},
    };
    for (const auto& each : cases) {
        defaults.set(QString::fromLatin1(SettingsWindow::kVoiceEngineKey), QString::fromLatin1(each.stored));
        VoicePage& shownPage = page();
        EXPECT_EQ(shownPage.engine().chosen(), each.shown) << each.stored;
        EXPECT_EQ(shownPage.engineRow().note().text(), QString::fromUtf8(each.note)) << each.stored;
        EXPECT_TRUE(shownIn(shownPage, shownPage.whisperDownload())) << "the model file is missing";
    }
    // The store still holds siri from the last case, so finding openai afterwards proves that the
    // click wrote it.
    click(page().engine(), 1);
    EXPECT_EQ(defaults.text(QString::fromLatin1(SettingsWindow::kVoiceEngineKey)), QStringLiteral("openai"));
}

TEST_F(VoicePageTest, ThePercentIsCutNeverRounded)
{
    // 0.0999 is 9.99 percent and shows as 9, and 0.999 shows as 99. Cutting keeps 100% for a
    // transfer that is really complete.
    const std::pair<double, const char*> cases[] = {
        {0, " — 0%"}, {0.5, " — 50%"}, {0.999, " — 99%"}, {0.0999, " — 9%"}, {1, " — 100%"}};
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(VoiceSettings::percentSuffix(fraction), QString::fromUtf8(text)) << fraction;
}

TEST_F(VoicePageTest, ADownloadReplacesADamagedModelInOneStepAndShowsTheModelReady)
{
    // A file already stands at the destination, so the download has to replace it and not merely
    // create one.
    installModel("damaged");
    const QByteArray fresh(1200000, 'q');
    serveModel(plain(fresh));
    VoicePage& shownPage = page();
    EXPECT_TRUE(shownPage.whisperRow().note().text().startsWith(QStringLiteral("large-v3-turbo (574 MB) from Hugging Face")));
    click(shownPage.whisperDownload());
    ASSERT_TRUE(spinUntil([&] { return !voice().whisperDownloading(); }));
    settle();
    EXPECT_EQ(installed(), fresh);
    // The exact list also proves that nothing is left under a temporary name, hidden or not.
    EXPECT_EQ(whisperFolderEntries(), QStringList{kModelName}) << "no partial file beside it";
    EXPECT_TRUE(model().whisperReady());
    EXPECT_EQ(shownPage.whisperRow().note().text(), QStringLiteral("large-v3-turbo is ready — good with Russian and fast."));
    EXPECT_TRUE(shownIn(shownPage, shownPage.whisperShow()));
}

TEST_F(VoicePageTest, WithoutALengthTheBarIsIndeterminateAndTheNoteHasNoPercent)
{
    // Without an announced length there is no total to divide by, hence no percent. The pace
    // stretches the body so that the test can look at the page in the middle of the transfer.
    serveModel(plain(QByteArray(4000, 'n'), [](Answer& a) {
        a.announcesLength = false;
        a.pace = 2ms;
    }));
    VoicePage& shownPage = page();
    click(shownPage.whisperDownload());
    ASSERT_TRUE(spinUntil([&] { return hub.bodyBytesSent() > 100; }));
    settle();
    EXPECT_EQ(shownPage.whisperRow().note().text(), QStringLiteral("Downloading ") + kModelName + QStringLiteral("…"));
    EXPECT_TRUE(shownPage.whisperProgress().indefinite());
    EXPECT_TRUE(shownIn(shownPage, shownPage.whisperStop()));
    EXPECT_FALSE(shownIn(shownPage, shownPage.whisperDownload())) << "one download at a time";
    // Ends the slow transfer here, so it is not left running into the teardown.
    click(shownPage.whisperStop());
}

TEST_F(VoicePageTest, StopLeavesTheWorkingModelAndNoPartialFile)
{
    installModel(QByteArray(1000001, 'o'));
    readSnapshots();
    serveModel(plain(QByteArray(3000, 'p'), [](Answer& a) { a.pace = 2ms; }));
    VoicePage& shownPage = page();
    // Started through the model because the page offers Show in Folder, not Download, while a
    // working model is installed.
    voice().startWhisperDownload();
    // The fraction is empty until it is known, and that counts as 0 here. Waiting for more than 0
    // makes sure that some of the body has arrived before Stop.
    ASSERT_TRUE(spinUntil([&] { return voice().whisperFraction().value_or(0) > 0; }));
    settle();
    static const QRegularExpression percent(QStringLiteral("^Downloading ggml-large-v3-turbo-q5_0.bin — \\d+%…$"));
    EXPECT_TRUE(percent.match(shownPage.whisperRow().note().text()).hasMatch())
        << qPrintable(shownPage.whisperRow().note().text());
    EXPECT_EQ(installed().size(), 1000001) << "the old model stays whole while the new one comes";
    click(shownPage.whisperStop());
    EXPECT_FALSE(voice().whisperDownloading()) << "Stop clears the task at once";
    // The task is cleared at once, but its partial file goes a little later, so the folder has to
    // be polled.
    ASSERT_TRUE(spinUntil([&] { return whisperFolderEntries().size() == 1; }));
    // Gives the stopped task time for a late write; the checks that follow would catch a file that
    // came back or a model that was replaced.
    runEventLoop(100ms);
    EXPECT_EQ(whisperFolderEntries(), QStringList{kModelName});
    EXPECT_EQ(installed(), QByteArray(1000001, 'o'));
    // Stopping is the user's choice and must not be shown as a failed download.
    EXPECT_FALSE(voice().whisperError());
    EXPECT_TRUE(shownIn(shownPage, shownPage.whisperShow()));
}

TEST_F(VoicePageTest, AFailureAfterAnEarlierSuccessKeepsShowInFolder)
{
    installModel(QByteArray(1000001, 'o'));
    readSnapshots();
    // The status decides, not the body: the four bytes of the error answer must never end up as
    // the model.
    serveModel(plain("gone", [](Answer& a) { a.status = 404; }));
    VoicePage& shownPage = page();
    click(shownPage.whisperDownload());
    ASSERT_TRUE(spinUntil([&] { return !voice().whisperDownloading(); }));
    settle();
    EXPECT_EQ(shownPage.whisperRow().note().text(),
              QStringLiteral("Download failed: Could not download ") + kModelName + QStringLiteral(" (HTTP 404)."));
    // A failed download leaves the old model usable, so the button that leads to it stays beside
    // the failure note.
    EXPECT_TRUE(shownIn(shownPage, shownPage.whisperShow()));
    EXPECT_EQ(installed().size(), 1000001);
    // The next start clears the failure.
    serveModel(plain(QByteArray(1000002, 'r')));
    voice().startWhisperDownload();
    // Checked before the event loop runs again, so the error has to be cleared by the start itself
    // and not by the later success.
    EXPECT_FALSE(voice().whisperError());
    ASSERT_TRUE(spinUntil([&] { return !voice().whisperDownloading(); }));
    // The new body is one byte longer than the old file, so the size alone shows that the
    // replacement took place.
    EXPECT_EQ(installed().size(), 1000002);
}

TEST_F(VoicePageTest, AStoppedDownloadEndingLateLeavesTheNewDownloadRunning)
{
    serveModel(plain(QByteArray(1500, 's'), [](Answer& a) { a.pace = 2ms; }));
    page();
    voice().startWhisperDownload();
    ASSERT_TRUE(spinUntil([&] { return hub.bodyBytesSent() > 10; }));
    // Changes the answer for the next request. The first request has already been answered and
    // keeps its own body.
    serveModel(plain(QByteArray(3000, 'l'), [](Answer& a) { a.pace = 3ms; }));
    voice().stopWhisperDownload();
    // Follows the stop without running the event loop between them, so the first task is still
    // winding down when the second starts. This is the overlap the test needs.
    voice().startWhisperDownload();
    // The stopped task ends first; the new one must still be running then.
    runEventLoop(300ms);
    EXPECT_TRUE(voice().whisperDownloading()) << "the old task cleared the new one";
    voice().stopWhisperDownload();
    // No model was installed in this test, so a clean stop leaves the folder empty.
    ASSERT_TRUE(spinUntil([&] { return whisperFolderEntries().isEmpty(); }));
}

} // namespace
} // namespace tarnwick::test

namespace tarnwick::test {
namespace {

// Builds the array answerStatus expects; no names give an empty array. Names go in unescaped, so
// they must not contain quotes or backslashes.
QByteArray modelList(const QStringList& names)
{
    QStringList entries;
    for (const QString& name : names)
        entries << QStringLiteral(R"({"name":"%1"})").arg(name);
    return '[' + entries.join(u',').toUtf8() + ']';
}

TEST_F(VoicePageTest, TheRecommendedModelFollowsTheMemoryBudget)
{
    // The step lies between 11 and 12 GB: up to 11 the 4B model is recommended, from 12 on the 8B
    // model.
    const struct {
        const char* memory;
        const char* recommended;
    } cases[] = {{"8", "qwen3-vl:4b"}, {"11", "qwen3-vl:4b"}, {"12", "qwen3-vl:8b"}, {"64", "qwen3-vl:8b"}};
    for (const auto& each : cases) {
        environment.set("VL_MEMORY_GB", each.memory);
        EXPECT_EQ(VoiceSettings::recommendedModel(), QString::fromLatin1(each.recommended)) << each.memory;
    }
    // Zero, empty or no number: the machine's memory counts, as with nothing set.
    environment.unset("VL_MEMORY_GB");
    // Read with the variable unset, because the memory of the test machine is unknown. The ignored
    // values are then compared with this baseline.
    const QString physical = VoiceSettings::recommendedModel();
    const qint64 physicalGB = VoiceSettings::memoryGB();
    for (const char* ignored : {"0", "", "lots"}) {
        environment.set("VL_MEMORY_GB", ignored);
        EXPECT_EQ(VoiceSettings::recommendedModel(), physical) << ignored;
        EXPECT_EQ(VoiceSettings::memoryGB(), physicalGB) << ignored;
    }
}

TEST_F(VoicePageTest, TheModelNoteSuggestsTheRecommendedModelOrSaysTheInstalledOneIsReady)
{
    // The cases cover a smaller model than recommended, the small model where memory allows no
    // more, the recommended model in place, and no model at all. The command names the recommended
    // model in every case, even when there is nothing left to download.
    const struct {
        const char* memory;
        QStringList installed;
        const char* note;
        bool download;
        const char* command;
    } cases[] = {
        {"16", {"qwen3-vl:4b"},
         "Using qwen3-vl:4b, which is already in Ollama. On this computer (16 GB of memory) qwen3-vl:8b (about 6.1 GB) "
         "answers several times faster — download it and Tarnwick switches to it.",
         true, "ollama pull qwen3-vl:8b"},
        {"8", {"qwen3-vl:4b"},
         "qwen3-vl:4b is ready. Chosen for this computer’s 8 GB of memory: the 8B version wouldn’t fit next to other "
         "apps and would answer several times slower.",
         false, "ollama pull qwen3-vl:4b"},
        {"12", {"qwen3-vl:8b"}, "qwen3-vl:8b is ready.", false, "ollama pull qwen3-vl:8b"},
        {"12", {},
         "Download qwen3-vl:8b (about 6.1 GB) once — it stays in Ollama. Qwen3-VL understands Russian and can also "
         "look at pictures.",
         true, "ollama pull qwen3-vl:8b"},
    };
    for (const auto& each : cases) {
        // Memory and server answers are set before the page is built, so its first refresh already
        // works with them.
        environment.set("VL_MEMORY_GB", each.memory);
        answerStatus(modelList(each.installed));
        VoicePage& shownPage = page();
        waitForStatus();
        EXPECT_EQ(shownPage.modelRow().note().text(), QString::fromUtf8(each.note)) << each.memory;
        EXPECT_EQ(shownIn(shownPage, shownPage.pullDownload()), each.download) << each.memory;
        EXPECT_EQ(shownPage.pullStep().field().command(), QString::fromLatin1(each.command)) << each.memory;
        EXPECT_EQ(shownPage.ollamaRow().note().text(),
                  QStringLiteral("Running (version 0.9.1) · ")
                      + (each.installed.isEmpty() ? QStringLiteral("no models yet")
                                                  : QStringLiteral("models: ") + each.installed.join(u", ")));
    }
}

TEST_F(VoicePageTest, AServerThatDoesNotRunOffersTheCommandsButNoDownload)
{
    {
        // The server lives just for this block. Its address stays in the defaults after the port
        // has closed, which gives an address where nothing answers.
        LoopbackHttpServer gone;
        defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), gone.base().toString());
    }
    // A temporary page, read before the event loop has run, so no refresh can have finished and
    // the waiting text is still there.
    EXPECT_EQ(VoicePage(model(), {}).ollamaRow().note().text(), QStringLiteral("Checking…")) << "until one answers";
    VoicePage& shownPage = page();
    waitForStatus();
    EXPECT_TRUE(shownPage.ollamaRow().note().text().startsWith(QStringLiteral("Not running. Start it with “ollama serve” (or its system service), or install it from ")));
    // No list of installed models can be had, so the note falls back to the recommendation for the
    // 16 GB from SetUp.
    EXPECT_TRUE(shownPage.modelRow().note().text().startsWith(QStringLiteral("Download qwen3-vl:8b (about 6.1 GB) once")));
    // The app can only pull through a running server. The command stays on offer, since the user
    // can run it after starting one.
    EXPECT_FALSE(shownIn(shownPage, shownPage.pullDownload()));
    EXPECT_EQ(shownPage.pullStep().field().command(), QStringLiteral("ollama pull qwen3-vl:8b"));
    for (TerminalStep* step : shownPage.findChildren<TerminalStep*>())
        EXPECT_FALSE(step->field().command().contains(QStringLiteral("| sh"))) << "no script piped into a shell";
}

TEST_F(VoicePageTest, ATypedNameCountsWithItsLatestTagAndIsQuotedInTheCommand)
{
    // Ollama lists the model with its tag, while the test types the bare name. A name without a
    // tag means latest, so both are the same model.
    answerStatus(modelList({"llava:latest"}));
    VoicePage& shownPage = page();
    waitForStatus();
    shownPage.modelField().setFocus();
    // Selecting everything makes the typed text replace the model name the field already shows.
    shownPage.modelField().selectAll();
    QTest::keyClicks(&shownPage.modelField(), QStringLiteral("llava"));
    settle();
    EXPECT_EQ(defaults.text(QString::fromLatin1(VoiceCommand::kModelKey)), QStringLiteral("llava"));
    EXPECT_EQ(shownPage.modelRow().note().text(), QStringLiteral("llava is ready."));
    EXPECT_FALSE(shownIn(shownPage, shownPage.pullDownload()));

    shownPage.modelField().selectAll();
    // The name holds a quote and shell characters. In the command it stands in single quotes, and
    // its own quote becomes a closing quote, an escaped quote and an opening quote, so a shell
    // reads one argument. The note shows the name as typed.
    QTest::keyClicks(&shownPage.modelField(), QStringLiteral("x'; rm -rf ~"));
    settle();
    EXPECT_EQ(shownPage.pullStep().field().command(), QStringLiteral("ollama pull 'x'\\''; rm -rf ~'"));
    EXPECT_EQ(shownPage.modelRow().note().text(),
              QStringLiteral("Download x'; rm -rf ~ once — it stays in Ollama. Qwen3-VL understands Russian and can "
                             "also look at pictures."));
}

TEST_F(VoicePageTest, SpacesOnlyAreTheAutomaticChoiceShownAtOnce)
{
    answerStatus(modelList({}));
    VoicePage& shownPage = page();
    waitForStatus();
    shownPage.modelField().setFocus();
    shownPage.modelField().selectAll();
    // Pasting brings the three spaces in as one edit, where typing them would make three.
    QGuiApplication::clipboard()->setText(QStringLiteral("   "));
    QTest::keyClick(&shownPage.modelField(), Qt::Key_V, Qt::ControlModifier);
    settle();
    // The store keeps the spaces exactly, yet they count as no choice, so the field shows the
    // recommended model in their place.
    EXPECT_EQ(defaults.text(QString::fromLatin1(VoiceCommand::kModelKey)), QStringLiteral("   "));
    EXPECT_TRUE(voice().choiceIsBlank());
    EXPECT_EQ(shownPage.modelField().text(), QStringLiteral("qwen3-vl:8b"));
}

TEST_F(VoicePageTest, APullShowsTheServersStatusAndItsFailure)
{
    answerStatus(modelList({}));
    // One JSON object per line, as Ollama streams a pull. The error comes after 999 of 1000 bytes
    // and still decides the outcome.
    ollama.answer("/api/pull", Answer::lines({R"({"status":"pulling manifest"})",
                                              R"({"status":"pulling 4f2a","total":1000,"completed":999})",
                                              R"({"error":"disk full"})"}));
    VoicePage& shownPage = page();
    waitForStatus();
    click(shownPage.pullDownload());
    // The end of the pull is followed by a status refresh, and the Download button depends on that
    // status, so both must be over before the page is read.
    ASSERT_TRUE(spinUntil([&] { return !voice().pulling() && voice().refreshesRunning() == 0; }));
    settle();
    EXPECT_TRUE(shownPage.modelRow().note().text().startsWith(QStringLiteral("Download failed: ")))
        << qPrintable(shownPage.modelRow().note().text());
    EXPECT_TRUE(shownPage.modelRow().note().text().contains(QStringLiteral("disk full")));
    EXPECT_TRUE(shownIn(shownPage, shownPage.pullDownload())) << "the server still lacks the model";
    // If no pull was sent, value(0) gives an empty request, so the comparison fails without
    // reading past the end of the list.
    const auto pulled = QJsonDocument::fromJson(ollama.requests("/api/pull").value(0).body).object();
    // Accepts the model under either key: name is the fallback when model is absent.
    EXPECT_EQ(pulled.value(u"model").toString(pulled.value(u"name").toString()), QStringLiteral("qwen3-vl:8b"));
}

TEST_F(VoicePageTest, StopDuringAPullShowsNoFailureAndRefreshesTheStatus)
{
    answerStatus(modelList({}));
    Answer slow = Answer::lines({R"({"status":"pulling manifest"})", R"({"status":"pulling 4f2a","total":100,"completed":1})",
                                 R"({"status":"pulling 4f2a","total":100,"completed":2})", R"({"status":"success"})"});
    // Spreads the lines out, so the first status stands long enough to be read and the pull is
    // still running when Stop is clicked.
    slow.pace = 400ms;
    ollama.answer("/api/pull", slow);
    VoicePage& shownPage = page();
    waitForStatus();
    // Counted before the pull, so a higher number later proves that Stop asked the server again.
    const qsizetype statusRequests = ollama.requests("/api/tags").size();
    click(shownPage.pullDownload());
    ASSERT_TRUE(spinUntil([&] { return !voice().pullStatus().isEmpty(); }));
    settle();
    EXPECT_EQ(shownPage.modelRow().note().text(), QStringLiteral("pulling manifest"));
    click(shownPage.pullStop());
    EXPECT_FALSE(voice().pulling());
    // Must come before waitForStatus, which could otherwise be satisfied by the status from before
    // the pull.
    ASSERT_TRUE(spinUntil([&] { return ollama.requests("/api/tags").size() > statusRequests; }));
    waitForStatus();
    EXPECT_FALSE(voice().pullError());
    EXPECT_FALSE(shownPage.modelRow().note().text().startsWith(QStringLiteral("Download failed")));
}

} // namespace
} // namespace tarnwick::test

namespace tarnwick::test {
namespace {

const QString kService = QString::fromLatin1(OpenAIClient::kKeyService);
const QString kAccount = QString::fromLatin1(OpenAIClient::kKeyAccount);
// Its 24 characters are enough for the Save button, which needs twenty.
const QString kKey = QStringLiteral("sk-test-0123456789abcdef");

// Adds a third server and the keyring. The tests use the same keyring entry as the client itself,
// so it is removed before and after each test.
class VoicePageKeyTest : public VoicePageTest {
protected:
    LoopbackHttpServer openAI;

    void SetUp() override
    {
        VoicePageTest::SetUp();
        // Skipping returns from SetUp at this point and the test body does not run. GoogleTest
        // still calls TearDown.
        if (!SecretServiceSession::shared().isRunning())
            GTEST_SKIP() << SecretServiceSession::shared().problem().toStdString();
        // An entry left behind by an aborted run would make the page start with a saved key.
        runTask(OpenAIClient::deleteKey(kService, kAccount));
        defaults.set(QString::fromLatin1(OpenAIClient::kBaseKey), openAI.base().toString() + QStringLiteral("/v1"));
    }
    // The keyring outlives the test, unlike the defaults, so the entry has to be deleted by hand.
    void TearDown() override { runTask(OpenAIClient::deleteKey(kService, kAccount)); }

    void answerModels(const QStringList& ids, const std::function<void(Answer&)>& tune = {})
    {
        QStringList entries;
        for (const QString& id : ids)
            entries << QStringLiteral(R"({"id":"%1"})").arg(id);
        // The ids go in unescaped and in the given order, which the message about a missing model
        // keeps.
        Answer answer = Answer::json(R"({"data":[)" + entries.join(u',').toUtf8() + "]}");
        if (tune)
            tune(answer);
        openAI.answer("/v1/models", answer);
    }
    void answerChat()
    {
        // The content is itself JSON inside a string, with an empty list of steps. That is enough
        // for the check to report that the model answered.
        openAI.answer("/v1/chat/completions",
                      Answer::json(R"({"choices":[{"message":{"content":"{\"steps\":[]}"}}]})"));
    }
    // Pastes the key instead of typing it, so that a trailing line break arrives as it would from
    // a copied key. Selecting first replaces an earlier draft.
    void typeKey(VoicePage& shownPage, const QString& key)
    {
        shownPage.keyField().setFocus();
        shownPage.keyField().selectAll();
        QGuiApplication::clipboard()->setText(key);
        QTest::keyClick(&shownPage.keyField(), Qt::Key_V, Qt::ControlModifier);
        settle();
    }
    // The message is empty before a check and reads Checking… during it, so a result is whatever
    // differs from both.
    bool checkDone() { return !model().openAICheck().isEmpty() && model().openAICheck() != u"Checking…"; }
};

TEST_F(VoicePageKeyTest, SaveNeedsTwentyCharactersAndStoresThePastedKeyWithoutItsLineBreak)
{
    // Both answers must be in place before Save is clicked, because saving starts the check
    // without a further click.
    answerModels({QStringLiteral("gpt-5-mini")});
    answerChat();
    defaults.set(QString::fromLatin1(SettingsWindow::kVoiceEngineKey), QStringLiteral("openai"));
    VoicePage& shownPage = page();
    EXPECT_FALSE(shownPage.check().isEnabled()) << "no key saved";
    // Three characters of prefix and sixteen more make 19, one short of the limit.
    typeKey(shownPage, QStringLiteral("sk-0123456789abcdef"));
    EXPECT_FALSE(shownPage.keySave().isEnabled()) << "19 characters";
    typeKey(shownPage, kKey + QStringLiteral("\n"));
    EXPECT_TRUE(shownPage.keySave().isEnabled());
    click(shownPage.keySave());
    // Saving goes through the keyring and finishes later, hence the long limit.
    ASSERT_TRUE(spinUntil([&] { return model().openAIKeySaved(); }, 30s));
    settle();
    EXPECT_EQ(runTask(OpenAIClient::readKey(kService, kAccount)), kKey);
    EXPECT_TRUE(model().openAIKeyDraft().isEmpty());
    EXPECT_TRUE(shownIn(shownPage, shownPage.keySaved()));
    EXPECT_FALSE(shownIn(shownPage, shownPage.keyField()));
    EXPECT_EQ(shownPage.keyRow().note().text(), QStringLiteral("Saved in the keyring on this computer."));
    EXPECT_TRUE(shownPage.engineRow().note().text().startsWith(QStringLiteral("OpenAI gpt-4o-transcribe — better")))
        << "saving changes the engine's note at once";

    // Saving runs the check with the model in effect.
    ASSERT_TRUE(spinUntil([&] { return checkDone(); }, 30s));
    settle();
    EXPECT_TRUE(shownPage.openAIModelRow().note().text().startsWith(QStringLiteral("Works — gpt-5-mini answered in ")))
        << qPrintable(shownPage.openAIModelRow().note().text());
    const auto chat = QJsonDocument::fromJson(openAI.requests("/v1/chat/completions").value(0).body).object();
    EXPECT_EQ(chat.value(u"model").toString(), QStringLiteral("gpt-5-mini"));
    EXPECT_EQ(openAI.requests("/v1/models").value(0).headers.value("authorization"), "Bearer " + kKey.toUtf8());

    // Searches the raw bytes of the settings file, so the key would be found under any name it
    // might have been stored.
    QFile settingsFile(temp / "defaults.json");
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settingsFile.readAll().contains(kKey.toUtf8())) << "the key never reaches the settings";
}

TEST_F(VoicePageKeyTest, TheServerAddressIsStoredAsTypedAndBlankMeansOpenAI)
{
    // Takes back the loopback address that SetUp stored, so the field starts empty and the client
    // uses its default.
    defaults.remove(QString::fromLatin1(OpenAIClient::kBaseKey));
    VoicePage& shownPage = page();
    EXPECT_TRUE(shownPage.openAIBaseField().text().isEmpty());
    EXPECT_EQ(OpenAIClient::base(defaults), QUrl(QStringLiteral("https://api.openai.com/v1")));
    const QString address = openAI.base().toString() + QStringLiteral("/v1");
    shownPage.openAIBaseField().setFocus();
    // The leading space is typed on purpose. The stored address lacks it, so it is trimmed before
    // storing.
    QTest::keyClicks(&shownPage.openAIBaseField(), QStringLiteral(" ") + address);
    settle();
    EXPECT_EQ(defaults.text(QString::fromLatin1(OpenAIClient::kBaseKey)), address);
    EXPECT_EQ(OpenAIClient::base(defaults), QUrl(address));
    EXPECT_TRUE(shownPage.openAIBaseRow().note().text().contains(QStringLiteral("llama-server")));

    // Emptied, the field means OpenAI again.
    shownPage.openAIBaseField().selectAll();
    QTest::keyClick(&shownPage.openAIBaseField(), Qt::Key_Backspace);
    settle();
    EXPECT_EQ(OpenAIClient::base(defaults), QUrl(QStringLiteral("https://api.openai.com/v1")));
}

TEST_F(VoicePageKeyTest, AModelStoredWithALeadingSpaceIsCheckedAsStored)
{
    // Saved directly in the keyring, past the page, so the snapshots must be read before the page
    // knows of a key.
    ASSERT_TRUE(runTask(OpenAIClient::saveKey(kKey, kService, kAccount)));
    readSnapshots();
    // Unlike the server address, the model name keeps its space. It then matches nothing in the
    // list, although the name without the space is there.
    defaults.set(QString::fromLatin1(SettingsWindow::kOpenAIModelKey), QStringLiteral(" gpt-4.1-mini"));
    answerModels({QStringLiteral("gpt-4.1-mini"), QStringLiteral("gpt-4o"), QStringLiteral("o3-mini")});
    VoicePage& shownPage = page();
    EXPECT_EQ(shownPage.openAIModelField().text(), QStringLiteral(" gpt-4.1-mini"));
    click(shownPage.check());
    ASSERT_TRUE(spinUntil([&] { return checkDone(); }, 30s));
    settle();
    EXPECT_EQ(shownPage.openAIModelRow().note().text(),
              QStringLiteral("This key has no “ gpt-4.1-mini”. Available: gpt-4.1-mini, o3-mini"));
    // A model missing from the list ends the check early, so no chat request is spent on it.
    EXPECT_TRUE(openAI.requests("/v1/chat/completions").isEmpty());

    // Remove brings the default note back.
    click(shownPage.keyRemove());
    // Read without waiting: the page changes at once, while the keyring entry goes later and is
    // polled for below.
    EXPECT_EQ(shownPage.openAIModelRow().note().text(),
              QStringLiteral("Fast and inexpensive models are enough for commands: gpt-5-mini, gpt-4.1-mini."));
    EXPECT_TRUE(shownIn(shownPage, shownPage.keyField()));
    ASSERT_TRUE(spinUntil([&] { return !runTask(OpenAIClient::readKey(kService, kAccount)).has_value(); }, 30s));
}

TEST_F(VoicePageKeyTest, ACheckStartedBeforeARemoveNeverWritesItsMessage)
{
    ASSERT_TRUE(runTask(OpenAIClient::saveKey(kKey, kService, kAccount)));
    readSnapshots();
    // The slow answer keeps the check under way until Remove has been clicked.
    answerModels({QStringLiteral("gpt-4o")}, [](Answer& a) { a.pace = 10ms; });
    VoicePage& shownPage = page();
    click(shownPage.check());
    ASSERT_TRUE(spinUntil([&] { return model().openAICheck() == u"Checking…"; }, 30s));
    click(shownPage.keyRemove());
    // The answer comes in full after the removal and is read to its end.
    const qint64 body = QByteArray(R"({"data":[{"id":"gpt-4o"}]})").size();
    // Waits for the exact length of the body answerModels builds for this one id. A change to its
    // JSON must be made in both places.
    ASSERT_TRUE(spinUntil([&] { return openAI.bodyBytesSent() >= body; }, 30s));
    runEventLoop(300ms);
    // The answer was read after the key was gone, so a check that outlives its key must drop its
    // result.
    EXPECT_TRUE(model().openAICheck().isEmpty()) << qPrintable(model().openAICheck());
    EXPECT_EQ(shownPage.openAIModelRow().note().text(),
              QStringLiteral("Fast and inexpensive models are enough for commands: gpt-5-mini, gpt-4.1-mini."));
}

TEST(VoiceSettingsMessage, AMissingModelListsAtMostEightMatchingModelsInListOrder)
{
    QStringList thirty;
    // Ten rounds add three names each, all of kinds the message lists. The gpt-4o put in front
    // afterwards must not appear in it.
    for (int i = 0; i < 10; ++i)
        thirty << QStringLiteral("gpt-4.1-v%1").arg(i) << QStringLiteral("gpt-5-v%1").arg(i)
               << QStringLiteral("o%1-mini").arg(i);
    thirty.insert(0, QStringLiteral("gpt-4o"));
    // Two full rounds give six names and the third adds two more, so the list ends at gpt-5-v2 and
    // o2-mini is left out.
    EXPECT_EQ(VoiceSettings::missingModelMessage(QStringLiteral("gpt-9"), thirty),
              QStringLiteral("This key has no “gpt-9”. Available: gpt-4.1-v0, gpt-5-v0, o0-mini, gpt-4.1-v1, gpt-5-v1, "
                             "o1-mini, gpt-4.1-v2, gpt-5-v2"));
    // When no model matches, the sentence ends after the colon and its space.
    EXPECT_EQ(VoiceSettings::missingModelMessage(QStringLiteral("x"), {QStringLiteral("gpt-4o")}),
              QStringLiteral("This key has no “x”. Available: "));
}

} // namespace
} // namespace tarnwick::test
