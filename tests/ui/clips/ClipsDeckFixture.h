#pragma once

#include "capture/clips/ClipFinderFixture.h"
#include "capture/transcripts/TranscriptCache.h"
#include "llm/clients/OllamaClient.h"
#include "media/split/SplitVideoFacts.h"
#include "platform/store/Defaults.h"
#include "support/FakeModelServer.h"
#include "ui/clips/ClipsDeck.h"
#include "ui/split/SplitFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <mutex>
#include <vector>

namespace tarnwick::test {

// The best-clips page as the user meets it: the split tool in a real tool
// tab of the left pane on its "By meaning" page, over a video made by
// ffmpeg, the real clip jobs against a fake model server at the address
// the settings name, a scripted speech engine and the real transcript
// cache in the temporary home.
class ClipsDeckTest : public SplitSheetTest {
protected:
    ClipsDeckTest()
    {
        qputenv("VL_MEMORY_GB", "16");
        pointAt(*server);
    }
    ~ClipsDeckTest() override { qunsetenv("VL_MEMORY_GB"); }

    static void pointAt(const FakeModelServer& at)
    {
        Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), at.base().toString());
    }

    // `seconds` of test picture and tone in the folder "v".
    QUrl talk(const QString& name = QStringLiteral("Talk.mp4"), int seconds = 10)
    {
        const QString length = QString::number(seconds);
        return made(name, {"-f", "lavfi", "-i", "testsrc=s=160x90:r=10:d=" + length, "-f", "lavfi", "-i",
                           "sine=f=440:d=" + length, "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                           "-shortest"});
    }

    static void cache(const QUrl& video, const std::vector<ClipFinder::Segment>& segments)
    {
        ClipFinder::saveCache(segments, ClipFinder::cacheURL(video, ClipFinder::cacheFolder()));
    }

    static QCoro::Task<ClipsReadiness::Speech> answered(const ClipsReadiness::Speech& speech) { co_return speech; }

    ClipsDeck::Services services()
    {
        return {[this] { return answered({{speech, QStringLiteral("on device")}, speechReady, remote}); },
                [asked = picturesAsked](const QUrl& video, double seconds) {
                    {
                        const std::lock_guard hold(asked->lock);
                        asked->seconds.push_back(seconds);
                    }
                    return SplitVideo::frameImage(video, seconds);
                }};
    }

    // The tool on "By meaning" over `video`, the page's readiness answered.
    ClipsDeck& openDeck(const QUrl& video, QSize size = {1280, 780})
    {
        state().d().set(QStringLiteral("splitByMeaning"), true);
        list(PaneSide::left, QStringLiteral("v"));
        builder.reset();
        builder = std::make_unique<ToolTabContent::ScopedBuilder>(
            ToolTab::Kind::splitVideo, [this](const ToolTabContent::Context& c) {
                return new SplitVideoSheet(c.app, &c.tool, SplitVideoModel::Engines::standard(), services());
            });
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::splitVideo, QList<QUrl>{video}, PaneSide::left));
        TabModel& tab = *state().pane(PaneSide::left).activeTab();
        tool = tab.toolTab().get();
        host = new ToolTabView(state(), tab);
        window.layout()->addWidget(host);
        showWindow(size.width(), size.height());
        sheet = host->findChild<SplitVideoSheet*>();
        EXPECT_NE(sheet, nullptr);
        EXPECT_TRUE(settled());
        EXPECT_TRUE(spinUntil([this] { return sheet->clipsDeck() && sheet->clipsDeck()->checked(); }));
        settle();
        ClipsDeck& deck = *sheet->clipsDeck();
        // Searches are counted as the finder tells them: with a cached
        // transcript and a quick answer a whole search may start and end
        // between two looks at the deck.
        searchesEnded = searchesAwaited = 0;
        wasSearching = false;
        QObject::connect(&deck.finder(), &ClipFinderJob::changed, &deck, [this, &deck] {
            const bool now = deck.searching();
            searchesEnded += wasSearching && !now ? 1 : 0;
            wasSearching = now;
        });
        return deck;
    }

    // Lets the search started since the last one ended run to its end.
    bool found(ClipsDeck&)
    {
        const int wanted = ++searchesAwaited;
        return spinUntil([&] { return searchesEnded >= wanted; });
    }

    // A transcript of `count` sentences of 5 s.
    static std::vector<ClipFinder::Segment> lines(int count)
    {
        std::vector<ClipFinder::Segment> made(static_cast<size_t>(count));
        for (int index = 0; index < count; ++index)
            made[size_t(index)] = {index * 5.0, index * 5.0 + 4.8,
                                   QStringLiteral("Point %1 is how a small team ships every week.").arg(index)};
        return made;
    }

    // The model's answer proposing lines first…last, every score `score`.
    static QString proposing(const QList<std::pair<int, int>>& spans, int score, const QString& title = {})
    {
        QJsonArray clips;
        for (const auto& [first, last] : spans)
            clips.append(QJsonObject{{"start_line", first}, {"end_line", last}, {"title", title},
                                     {"hook", ""},          {"hook_score", score}, {"emotion", score},
                                     {"insight", score},    {"standalone", score}, {"quotable", score}});
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"clips", clips}}).toJson(QJsonDocument::Compact));
    }

    std::unique_ptr<FakeModelServer> server = std::make_unique<FakeModelServer>();
    std::shared_ptr<ScriptedSpeech> speech = std::make_shared<ScriptedSpeech>();
    // The moments pictures were asked for, on the work pool, where a
    // picture may still be made after the case has ended: the record
    // outlives the fixture as long as a picture needs it.
    struct PicturesAsked {
        std::mutex lock;
        std::vector<double> seconds;
    };
    std::shared_ptr<PicturesAsked> picturesAsked = std::make_shared<PicturesAsked>();
    bool speechReady = true;
    bool remote = false;
    int searchesEnded = 0;
    int searchesAwaited = 0;
    bool wasSearching = false;
};

} // namespace tarnwick::test
