// The best-clips page of the split tool in a tool tab of the right pane,
// at the program's default window size, grabbed to a picture in one of
// its states. Run with "dark" (or "light"), then "banner" (no speech
// engine and no cached transcript), "progress" (the model reading),
// "results" (clips found, with callouts, pictures and rows), "done" (the
// chosen clips saved), "timeline" (scrolled to the virality timeline) or
// "scrolled" (scrolled to the end of the rows),
// then the picture's path and, optionally, the window's width (narrower
// than 760 lays the tab out narrow).
#include "capture/transcripts/TranscriptCache.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "llm/clients/OllamaClient.h"
#include "llm/speech/SpeechEngine.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/FakeModelServer.h"
#include "support/TempHome.h"
#include "ui/clips/ClipsDeck.h"
#include "ui/clips/ClipsFooter.h"
#include "ui/clips/ViralityTimeline.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/panes/PaneView.h"
#include "ui/split/SplitVideoSheet.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/tools/ToolTabContent.h"
#include "media/split/SplitVideoFacts.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>

using namespace tarnwick;

namespace {

class SilentSpeech final : public SpeechEngine {
public:
    QCoro::Task<Result> transcribeSegments(const std::vector<float>&, const QString&, bool, double) override
    {
        co_return Result{{}, QStringLiteral("en")};
    }
};

QCoro::Task<ClipsReadiness::Speech> answered(const ClipsReadiness::Speech& speech) { co_return speech; }

QString proposals()
{
    const struct {
        int first, last, score;
        const char* title;
        const char* hook;
    } picks[] = {{0, 4, 9, "We shipped it in a week", "Nobody noticed, and that was the point."},
                 {6, 9, 7, "Small teams win", "Two people can outrun twenty."},
                 {11, 14, 5, "", ""},
                 {16, 19, 8, "The week we stopped planning", "We threw the roadmap away."},
                 {21, 23, 3, "Tooling", ""}};
    QJsonArray clips;
    for (const auto& pick : picks)
        clips.append(QJsonObject{{"start_line", pick.first}, {"end_line", pick.last}, {"title", pick.title},
                                 {"hook", pick.hook}, {"hook_score", pick.score}, {"emotion", pick.score},
                                 {"insight", pick.score}, {"standalone", pick.score}, {"quotable", pick.score}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"clips", clips}}).toJson(QJsonDocument::Compact));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const QByteArray which = argc > 2 ? QByteArray(argv[2]) : QByteArray("results");
    const QString picture = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("clips.png");
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    test::TempHome home;
    const QString folder = QDir::homePath() + QStringLiteral("/Interviews");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Founder interview.mp4");
    QProcess::execute(QStringLiteral("ffmpeg"),
                      {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=640x360:r=10:d=125", "-f", "lavfi", "-i",
                       "sine=f=440:d=125", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                       "-shortest", path});
    const QUrl video = QUrl::fromLocalFile(path);
    if (which != "banner") {
        std::vector<ClipFinder::Segment> lines;
        const QStringList words{"We shipped it in a week and nobody noticed.", "That was the point of the release.",
                                "Two people can outrun twenty when nobody waits.", "We threw the roadmap away."};
        for (int index = 0; index < 25; ++index)
            lines.push_back({index * 5.0, index * 5.0 + 4.6, words[index % words.size()]});
        ClipFinder::saveCache(lines, ClipFinder::cacheURL(video, ClipFinder::cacheFolder()));
    }
    qputenv("VL_MEMORY_GB", "16");
    test::FakeModelServer server;
    const QString answer = proposals();
    const bool hold = which == "progress";
    server.answerChatsBy([answer, hold](int, const QByteArray&) {
        return hold ? test::FakeModelServer::silence() : test::FakeModelServer::reply(answer);
    });
    Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());

    Defaults defaults(QDir::homePath() + QStringLiteral("/defaults.json"));
    defaults.set(QStringLiteral("splitByMeaning"), true);
    AppState state(Clock::system(), defaults);
    for (const PaneSide side : {PaneSide::left, PaneSide::right})
        state.pane(side).activeTab()->navigate(QUrl::fromLocalFile(folder));
    const bool ready = which != "banner";
    ToolTabContent::ScopedBuilder builder(ToolTab::Kind::splitVideo, [ready](const ToolTabContent::Context& c) {
        ClipsDeck::Services services{
            [ready] { return answered({{std::make_shared<SilentSpeech>(), QStringLiteral("on device")}, ready, false}); },
            SplitVideo::frameImage};
        return new SplitVideoSheet(c.app, &c.tool, SplitVideoModel::Engines::standard(), services);
    });

    QWidget window;
    window.setWindowTitle(QStringLiteral("Best clips"));
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new PaneView(state, PaneSide::left));
    row->addWidget(new PaneView(state, PaneSide::right));
    window.resize(argc > 4 ? QByteArray(argv[4]).toInt() : 1280, 780);
    window.show();
    QTimer::singleShot(800, [&] {
        state.setActiveSide(PaneSide::right);
        state.toolTabs().openToolTab(ToolTab::Kind::splitVideo, QList<QUrl>{video}, PaneSide::right);
    });

    // Steps through the page's states, then grabs the window.
    int step = 0;
    QTimer poll;
    poll.setInterval(200);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* deck = window.findChild<ClipsDeck*>();
        if (!deck || !deck->checked() || !deck->source().url)
            return;
        const auto mainButton = [deck] { return deck->footer().mainButton(); };
        if (step == 0 && which != "banner") {
            if (mainButton()->actionEnabled()) {
                mainButton()->click();
                step = 1;
            }
            return;
        }
        if (step == 1 && which == "progress" && !deck->searching())
            return;
        if (step == 1 && which != "progress") {
            if (deck->searching() || deck->finder().clips().empty()
                || deck->thumbs().size() < qsizetype(deck->finder().clips().size()))
                return;
            if (which == "done") {
                mainButton()->click();
                step = 2;
                return;
            }
        }
        if (step == 2 && deck->saver().phase() != ClipSaveJob::Phase::done)
            return;
        if ((which == "scrolled" || which == "timeline") && step < 3) {
            QScrollBar* bar = deck->scaffold().scrollArea().verticalScrollBar();
            QWidget* page = deck->scaffold().scrollArea().widget();
            bar->setValue(which == "scrolled" ? bar->maximum() : deck->timeline().mapTo(page, QPoint(0, 0)).y() - 24);
            step = 3;
            return;
        }
        poll.stop();
        QTimer::singleShot(700, [&] {
            window.grab().save(picture);
            QApplication::quit();
        });
    });
    poll.start();
    return QApplication::exec();
}
