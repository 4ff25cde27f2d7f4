// The Call Notes tool, to be looked at under Xvfb. Run with "dark" (or
// "light"), the place ("sheet": 720 × 680 on its own; "tab": a tool tab
// as wide as a pane of the default window), the scene ("record": no file,
// the Record card; "recording": a call being recorded on a sound server of
// its own; "progress": a file whose notes the model is reading; "results":
// the notes of a file with the transcript open) and the PNG file.
#include "capture/callnotes/CallNotesJob.h"
#include "capture/calls/CallRecorder.h"
#include "capture/transcripts/CallNotesReply.h"
#include "capture/transcripts/TranscriptCache.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AppearanceMode.h"
#include "llm/clients/OllamaClient.h"
#include "llm/speech/SpeechEngine.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/FakeModelServer.h"
#include "support/MediaFixtures.h"
#include "support/PrivateSoundServer.h"
#include "support/TempHome.h"
#include "ui/callnotes/CallNotesSheet.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Speech the look does not need: nothing is heard.
class Silent final : public SpeechEngine {
public:
    // Completes at once with an empty result. The transcript in the "progress" and "results"
    // scenes comes from the cache that main() fills, not from here.
    QCoro::Task<Result> transcribeSegments(const std::vector<float>&, const QString&, bool, double) override
    {
        co_return Result{};
    }
};

QCoro::Task<CallNotesJob::Speech> speech()
{
    co_return CallNotesJob::Speech{std::make_shared<Silent>(), u"PocketSphinx"_s, false};
}
QCoro::Task<bool> onDevice() { co_return false; }

// The notes the fake model server sends back as JSON. The action items cover three cases: one for
// "Me", one for "Them", and one with neither an owner nor a due time.
CallNotes::Notes notes()
{
    CallNotes::Notes made;
    made.summary = u"The team agreed to ship the new pricing page on Friday. Anna will check the copy with legal "
                   u"first, and the launch e-mail waits until the page is live."_s;
    made.keyPoints = {u"The pricing page is ready apart from the legal copy."_s,
                      u"Launch moves from Wednesday to Friday."_s, u"Support wants the FAQ a day before."_s};
    made.decisions = {u"Ship on Friday, not Wednesday."_s};
    made.actionItems = {{u"Me"_s, u"Send the final copy to legal"_s, u"Thursday noon"_s},
                        {u"Them"_s, u"Update the FAQ for support"_s, u"Thursday"_s},
                        {QString(), u"Book the launch review"_s, QString()}};
    made.openQuestions = {u"Does the annual plan keep its discount?"_s};
    return made;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    Theme::applyAppearance(arguments.value(1) == u"dark"_s ? AppearanceMode::dark : AppearanceMode::light);
    const bool inTab = arguments.value(2) == u"tab"_s;
    const QString scene = arguments.value(3, u"record"_s);
    const QString output = arguments.value(4, u"callnotes.png"_s);

    // The temporary home is made before the standard defaults are written and the cache folder is
    // asked for. Being declared early, it also outlives the objects made after it.
    test::TempHome home;
    test::TempFolder temp;
    std::unique_ptr<test::PrivateSoundServer> sounds;
    // Stays null in the other scenes. Only the "recording" branch of the first timer uses it.
    if (scene == u"recording"_s)
        sounds = std::make_unique<test::PrivateSoundServer>(test::PrivateSoundServer::Output::speakers);
    test::FakeModelServer server;
    // In the "progress" scene chats are met with silence, so the job is still waiting for its
    // notes when the picture is taken. In the other scenes the prepared notes are the answer.
    if (scene == u"progress"_s)
        server.answerChatsBy([](int, const QByteArray&) { return test::FakeModelServer::silence(); });
    else
        server.answer(u"You take notes"_s, CallNotes::notesJSON(notes()));
    // Points the Ollama client at the fake server. This goes into the standard defaults, while the
    // AppState below gets a separate file of its own.
    Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());

    const QString folder = temp.folder(u"Calls"_s);
    QList<QUrl> sources;
    if (scene == u"progress"_s || scene == u"results"_s) {
        const QString file = folder + u"/Pricing sync 2026-01-05.m4a"_s;
        // Three seconds of plain tone stand in for the call. The segments below run to 20 seconds,
        // which does no harm, since they are saved as the transcript and not heard from this clip.
        test::makeWithFfmpeg(file, {"-f", "lavfi", "-i", "sine=f=300:d=3"});
        std::vector<ClipFinder::Segment> heard{
            {2, 6, u"So the pricing page is ready apart from the legal copy."_s},
            {7, 11, u"Can we move the launch from Wednesday to Friday?"_s},
            {12, 15, u"Friday works. I'll send the copy to legal by Thursday noon."_s},
            {16, 20, u"Support wants the FAQ a day before, so Thursday."_s}};
        // The cache address is derived from the clip's own URL, so the transcript has to be saved
        // for the same file that is put into `sources`.
        ClipFinder::saveCache(heard, ClipFinder::cacheURL(fileURL(file), ClipFinder::cacheFolder()));
        sources.append(fileURL(file));
    }

    Defaults defaults(temp / u"defaults.json"_s);
    AppState state(Clock::system(), defaults);
    state.pane(PaneSide::left).activeTab()->navigate(fileURL(folder));
    CallNotesPage::Services services;
    // The recorder is the real one, while speech and the on-device question are replaced, so no
    // speech model is needed.
    services.recorder = [] { return std::make_unique<CallRecorder>(); };
    services.speech = [] { return speech(); };
    services.remote = [] { return onDevice(); };

    QWidget* shown = nullptr;
    CallNotesSheet* sheet = nullptr;
    std::unique_ptr<ToolTabContent::ScopedBuilder> builder;
    if (!inTab) {
        // The sheet takes the pane's selection.
        if (!sources.isEmpty()) {
            // The application's event loop isn't running yet, so events are handled by hand to let
            // the folder load and the selection take effect before the sheet is built. The loop
            // runs its full 1.5 seconds, however early the listing is done.
            state.pane(PaneSide::left).activeTab()->selectWhenLoaded(sources.front().fileName());
            QElapsedTimer listing;
            listing.start();
            while (listing.elapsed() < 1500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        sheet = new CallNotesSheet(state, nullptr, services);
        shown = sheet;
    } else {
        // The replacement builder hands the sheet our services and keeps a pointer to it in
        // `sheet`, which the timers below need. It is held outside this block so that it is still
        // registered when the view asks for its content.
        builder = std::make_unique<ToolTabContent::ScopedBuilder>(
            ToolTab::Kind::callNotes, [&](const ToolTabContent::Context& context) {
                sheet = new CallNotesSheet(context.app, &context.tool, services);
                return sheet;
            });
        // The tool tab is opened first, because the next line shows whichever tab is active in the
        // left pane. A positive LOOK_HEIGHT sets the view's height; unset or not a number it reads
        // as 0, and the height is 660.
        state.toolTabs().openToolTab(ToolTab::Kind::callNotes, sources, PaneSide::left);
        shown = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        // A pane of the program's default window (1280 × 780).
        shown->resize(560, qEnvironmentVariableIntValue("LOOK_HEIGHT") > 0 ? qEnvironmentVariableIntValue("LOOK_HEIGHT")
                                                                           : 660);
    }
    shown->show();
    // This timer and the 5000 ms one both count from about the same moment. In the "recording"
    // scene recording starts at 1.2 s and the tone is made at about 2.7 s. As it lasts four
    // seconds, it is still sounding when the picture is taken at 5 s.
    QTimer::singleShot(1200, [&] {
        CallNotesPage& page = sheet->page();
        if (scene == u"recording"_s) {
            page.startRecording();
            QTimer::singleShot(1500, [&] {
                // execute() waits for sox to end, so the file is complete before it is played.
                QProcess::execute(u"sox"_s, {"-n", "-r", "48000", "-c", "1", "-b", "16", temp / u"me.wav"_s, "synth",
                                             "4", "sine", "300", "vol", "0.4"});
                sounds->play(temp / u"me.wav"_s);
            });
        } else if (scene != u"record"_s) {
            page.takeNotes();
        }
        if (scene == u"results"_s)
            page.setShowTranscript(true);
    });
    QTimer::singleShot(5000, [&] {
        shown->grab().save(output);
        // The page is closed only after the grab, and the event loop runs another half second so
        // that work it is ending can finish before the program quits.
        sheet->page().close();
        QTimer::singleShot(500, [&] { application.quit(); });
    });
    const int status = application.exec();
    // Deleted while the state, the services, the servers and the builder still exist, since as
    // locals they end only when main() returns.
    delete shown;
    return status;
}
