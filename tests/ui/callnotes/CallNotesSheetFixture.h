/*
 * Opens the Call Notes page for a test and keeps pointers to it. A test makes its media with
 * sound() or heard(), scripts the model server, then calls openTab() or openSheet(); both list the
 * "calls" folder first and leave the new page in `sheet`, which the waiting helpers read through.
 * The speech engine and the remote flag are taken over by services() while the page is opened, so
 * they have to be set before that. Files are picked and jobs run through the event loop, so
 * results are waited for, not read straight after a call.
 */
#pragma once

#include "capture/callnotes/CallNotesJob.h"
#include "capture/calls/CallRecorder.h"
#include "capture/clips/ClipFinderFixture.h"
#include "capture/transcripts/CallNotesReply.h"
#include "capture/transcripts/TranscriptCache.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/FakeModelServer.h"
#include "support/MediaFixtures.h"
#include "support/PrivateSoundServer.h"
#include "ui/PaneFixture.h"
#include "ui/callnotes/CallNotesSheet.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QProcess>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

// The Call Notes page over a real application state: sound made by ffmpeg
// in the temporary folder "calls", the page in a real tool tab of the left
// pane or as the sheet, a model server of its own on loopback, a scripted
// speech engine, the real transcript cache and the real call recorder.
class CallNotesSheetTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        // A page that asks to be closed is just counted here, so it stays alive for further
        // checks.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        // Both openers add their widget to this layout, so it has to exist before either runs.
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        qputenv("VL_MEMORY_GB", "16");
        Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
    }
    // The environment belongs to the whole process, so a value left set would reach the tests that
    // run after this one.
    void TearDown() override { qunsetenv("VL_MEMORY_GB"); }

    CallNotesPage::Services services()
    {
        CallNotesPage::Services made;
        made.recorder = [] { return std::make_unique<CallRecorder>(); };
        const CallNotesJob::Speech speech{speaking, QStringLiteral("PocketSphinx"), false};
        made.speech = [speech] { return ready(speech); };
        // Copied now, not read through `this` later: a page opened earlier keeps its own value
        // when a test changes `remote` for the next one.
        const bool far = remote;
        made.remote = [far] { return readyFlag(far); };
        return made;
    }

    // `seconds` of a tone in "calls".
    QUrl sound(const QString& name, int seconds = 2)
    {
        // ffmpeg doesn't create missing folders, so this comes first. It takes the container from
        // the extension in `name`.
        temp.folder(QStringLiteral("calls"));
        const QString path = temp / (QStringLiteral("calls/") + name);
        EXPECT_TRUE(makeWithFfmpeg(path, {"-f", "lavfi", "-i", "sine=f=300:d=" + QString::number(seconds)}));
        return fileURL(path);
    }
    // A sound whose transcript the cache holds.
    QUrl heard(const QString& name, const std::vector<ClipFinder::Segment>& segments)
    {
        const QUrl file = sound(name);
        // Stored under the path derived from this file, so a job on it can go to the model without
        // any scripted speech.
        ClipFinder::saveCache(segments, ClipFinder::cacheURL(file, ClipFinder::cacheFolder()));
        return file;
    }
    // Line n runs from 5n to 5n + 4 seconds, so three lines cover 0–4, 5–9 and 10–14. The times
    // needn't fit the two-second tone.
    static std::vector<ClipFinder::Segment> english(int count = 3)
    {
        std::vector<ClipFinder::Segment> made;
        for (int at = 0; at < count; ++at)
            made.push_back({at * 5.0, at * 5.0 + 4,
                            QStringLiteral("We will send the contract by Friday and talk about the budget %1.").arg(at)});
        return made;
    }
    static QString answer(const CallNotes::Notes& notes) { return CallNotes::notesJSON(notes); }
    static CallNotes::Notes notes(const QString& summary)
    {
        CallNotes::Notes made;
        made.summary = summary;
        made.keyPoints = {QStringLiteral("The contract goes out on Friday.")};
        // One item has an owner and a due day, the other has neither, so both shapes of a row are
        // covered.
        made.actionItems = {{QStringLiteral("Me"), QStringLiteral("Send the contract"), QStringLiteral("Friday")},
                            {QString(), QStringLiteral("Book the room"), QString()}};
        return made;
    }

    // The page in a tool tab of the left pane over the sources.
    CallNotesSheet& openTab(const QList<QUrl>& sources, QSize size = {760, 1100})
    {
        list(PaneSide::left, QStringLiteral("calls"));
        // Assignment alone would construct the new builder before destroying the old one, and the
        // old one's clean-up would then run last.
        builder.reset();
        builder = std::make_unique<ToolTabContent::ScopedBuilder>(
            ToolTab::Kind::callNotes, [this](const ToolTabContent::Context& c) {
                return new CallNotesSheet(c.app, &c.tool, services());
            });
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::callNotes, sources, PaneSide::left));
        TabModel& tab = *state().pane(PaneSide::left).activeTab();
        tool = tab.toolTab().get();
        host = new ToolTabView(state(), tab);
        window.layout()->addWidget(host);
        showWindow(size.width(), size.height());
        sheet = host->findChild<CallNotesSheet*>();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }

    // The page as the window's sheet, on the left pane's selection.
    CallNotesSheet& openSheet(const QStringList& selected = {})
    {
        list(PaneSide::left, QStringLiteral("calls"), selected);
        // No tool tab goes with a sheet, so `tool` stays null in tests that open the page this
        // way.
        sheet = new CallNotesSheet(state(), nullptr, services());
        window.layout()->addWidget(sheet);
        showWindow(900, 800);
        return *sheet;
    }

    // Waits until the page has picked its file (or found none).
    void picked() { spinUntil([this] { return sheet->page().file().has_value(); }, std::chrono::milliseconds(2000)); }

    bool jobEnded()
    {
        // Idle is the phase both before a job starts and after one is stopped, so it counts as an
        // end just when the test has set `started`.
        return spinUntil([this] {
            const CallNotesJob& job = sheet->page().job();
            return job.phase() == CallNotesJob::Phase::ready || job.phase() == CallNotesJob::Phase::failed
                   || (job.phase() == CallNotesJob::Phase::idle && !sheet->page().busy() && started);
        });
    }

    std::unique_ptr<ToolTabContent::ScopedBuilder> builder;
    FakeModelServer server;
    std::shared_ptr<ScriptedSpeech> speaking = std::make_shared<ScriptedSpeech>();
    bool remote = false;
    bool started = false;
    ToolTab* tool = nullptr;
    ToolTabView* host = nullptr;
    CallNotesSheet* sheet = nullptr;
    int dismissed = 0;

private:
    // The flag and the engine are passed by value, so the coroutine's frame holds its own copy and
    // doesn't depend on the lambda that started it.
    static QCoro::Task<CallNotesJob::Speech> ready(CallNotesJob::Speech speech) { co_return speech; }
    static QCoro::Task<bool> readyFlag(bool flag) { co_return flag; }
};

} // namespace tarnwick::test
