#pragma once

#include "capture/clips/ClipFinderJob.h"
#include "capture/transcripts/TranscriptCache.h"
#include "llm/clients/OllamaClient.h"
#include "llm/speech/SpeechEngine.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/EventLoop.h"
#include "support/FakeModelServer.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tarnwick::test {

// A speech engine that answers by a script: the segments it is given to say
// for each stretch, on the stretch's time line.
class ScriptedSpeech final : public SpeechEngine {
public:
    std::function<Result(int call, double offset)> say = [](int, double offset) {
        return Result{{{offset, offset + 4, QStringLiteral("We shipped it in a week and nobody noticed.")}},
                      QStringLiteral("en")};
    };
    int calls = 0;

    QCoro::Task<Result> transcribeSegments(const std::vector<float>&, const QString&, bool, double offset) override
    {
        co_return say(calls++, offset);
    }
};

// One observed state of the job.
struct Seen {
    ClipFinderJob::Phase phase;
    double progress;
    QString detail;
    size_t clips;
};

// A clip finder on a real model server of its own (the fake one, at the
// address the settings name), a scripted speech engine, the real transcript
// cache in a temporary home and videos made by ffmpeg.
class ClipFinderFixture : public TempHomeTest {
protected:
    using Phase = ClipFinderJob::Phase;

    ClipFinderFixture()
    {
        qputenv("VL_MEMORY_GB", "16");
        Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
    }
    ~ClipFinderFixture() override { qunsetenv("VL_MEMORY_GB"); }

    // `seconds` of test picture and tone.
    QUrl video(const QString& name, int seconds = 10) { return made(name, seconds, 10, {}); }
    // A long video is heard, not watched: one picture a second and MP3
    // sound at the 16 kHz that speech is heard at make it in a seventh of
    // the time, well inside the deadline of its making on a loaded machine
    // (AAC of a 20-minute tone at 44.1 kHz alone takes seven seconds on an
    // idle one).
    QUrl longVideo(const QString& name, int seconds)
    {
        return made(name, seconds, 1, {"-ar", "16000", "-c:a", "libmp3lame"});
    }

    // A transcript of `count` lines of `length` seconds each, every line a
    // short sentence of its own.
    static std::vector<ClipFinder::Segment> lines(int count, double length = 5)
    {
        std::vector<ClipFinder::Segment> made;
        for (int index = 0; index < count; ++index)
            made.push_back({index * length, index * length + length - 0.2,
                            QStringLiteral("Here is sentence %1 about shipping software fast.").arg(index)});
        return made;
    }

    static QUrl cacheOf(const QUrl& video) { return ClipFinder::cacheURL(video, ClipFinder::cacheFolder()); }

    // One clip proposal of the lines `first` to `last`.
    static QJsonObject proposal(qint64 first, qint64 last, int hook = 7, const QString& title = QStringLiteral("Fast"))
    {
        return {{"start_line", first}, {"end_line", last}, {"title", title}, {"hook", "Here"},
                {"hook_score", hook},  {"emotion", 6},      {"insight", 6},   {"standalone", 7},
                {"quotable", 6}};
    }
    static QString answer(const QList<QJsonObject>& proposals)
    {
        QJsonArray clips;
        for (const QJsonObject& one : proposals)
            clips.append(one);
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"clips", clips}}).toJson(QJsonDocument::Compact));
    }

    // The job, every state it showed recorded.
    ClipFinderJob& job(OllamaClient::Timeouts timeouts = {})
    {
        job_ = std::make_unique<ClipFinderJob>(ClipFinderJob::Speech{speech, QStringLiteral("on device")}, timeouts);
        QObject::connect(job_.get(), &ClipFinderJob::changed, [this] {
            seen.push_back({job_->phase(), job_->progress(), job_->detail(), job_->clips().size()});
        });
        return *job_;
    }

    // Waits until the run has been under way and has ended.
    bool ended()
    {
        return spinUntil([this] {
            bool ran = false;
            for (const Seen& one : seen)
                ran = ran || one.phase == Phase::transcribing || one.phase == Phase::reading;
            const Phase now = job_->phase();
            return ran && now != Phase::transcribing && now != Phase::reading;
        });
    }

    // The user message of a chat body.
    static QString userText(const QByteArray& body)
    {
        const QJsonArray messages = QJsonDocument::fromJson(body).object().value("messages").toArray();
        for (const QJsonValue& message : messages) {
            if (message.toObject().value("role").toString() == QStringLiteral("user"))
                return message.toObject().value("content").toString();
        }
        return {};
    }

    FakeModelServer server;
    std::shared_ptr<ScriptedSpeech> speech = std::make_shared<ScriptedSpeech>();
    std::vector<Seen> seen;

private:
    QUrl made(const QString& name, int seconds, int rate, const QStringList& sound)
    {
        const QString path = temp / name;
        const QString length = QString::number(seconds);
        const QString picture = "testsrc=s=160x90:r=" + QString::number(rate) + ":d=" + length;
        EXPECT_TRUE(makeWithFfmpeg(path, QStringList{"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i",
                                                     "sine=f=440:d=" + length, "-c:v", "libx264", "-preset",
                                                     "ultrafast", "-pix_fmt", "yuv420p", "-shortest"}
                                             + sound));
        return fileURL(path);
    }

    std::unique_ptr<ClipFinderJob> job_;
};

} // namespace tarnwick::test
