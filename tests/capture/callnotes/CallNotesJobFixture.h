#pragma once

#include "capture/callnotes/CallNotesJob.h"
#include "capture/clips/ClipFinderFixture.h"
#include "capture/transcripts/CallNotesReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarnwick::test {

// One observed state of the job.
struct NotesSeen {
    CallNotesJob::Phase phase;
    double progress;
    QString detail;
};

// A call notes job on a model server of its own (the fake one, at the
// address the settings name), a scripted speech engine, the real
// transcript cache in a temporary home and sound made by ffmpeg.
class CallNotesJobFixture : public TempHomeTest {
protected:
    using Phase = CallNotesJob::Phase;

    CallNotesJobFixture()
    {
        qputenv("VL_MEMORY_GB", "16");
        Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
    }
    ~CallNotesJobFixture() override { qunsetenv("VL_MEMORY_GB"); }

    // `seconds` of a tone, which the speech detector hears as one stretch.
    QUrl sound(const QString& name, int seconds = 10)
    {
        const QString path = temp / name;
        EXPECT_TRUE(makeWithFfmpeg(path, {"-f", "lavfi", "-i", "sine=f=300:d=" + QString::number(seconds), "-ac",
                                          "1", "-c:a", "pcm_s16le"}));
        return fileURL(path);
    }

    // `count` lines of `length` seconds, each an English sentence.
    static std::vector<ClipFinder::Segment> segments(int count, double length = 5)
    {
        std::vector<ClipFinder::Segment> made;
        for (int index = 0; index < count; ++index)
            made.push_back({index * length, index * length + length - 0.2,
                            QStringLiteral("We will send the contract by Friday and talk about the budget %1.")
                                .arg(index)});
        return made;
    }

    static QUrl cacheOf(const QUrl& media) { return ClipFinder::cacheURL(media, ClipFinder::cacheFolder()); }

    // A file whose transcript the cache already holds.
    QUrl cached(const QString& name, const std::vector<ClipFinder::Segment>& heard)
    {
        const QUrl file = sound(name, 2);
        ClipFinder::saveCache(heard, cacheOf(file));
        return file;
    }

    static CallNotes::Notes notes(const QString& summary, int actionItems = 1)
    {
        CallNotes::Notes made;
        made.summary = summary;
        made.keyPoints = {summary + QStringLiteral(" point")};
        for (int at = 0; at < actionItems; ++at)
            made.actionItems.push_back({QStringLiteral("Me"), QStringLiteral("Task %1 of %2").arg(at).arg(summary), {}});
        return made;
    }
    static QString answer(const CallNotes::Notes& notes) { return CallNotes::notesJSON(notes); }

    // The job, every state it showed recorded; `remote` names the engine.
    CallNotesJob& job(bool withEngine = true, OllamaClient::Timeouts timeouts = {})
    {
        CallNotesJob::Speech speech{withEngine ? speaking : nullptr, QStringLiteral("PocketSphinx"), false};
        job_ = std::make_unique<CallNotesJob>(
            [speech]() -> QCoro::Task<CallNotesJob::Speech> { return ready(speech); }, timeouts);
        QObject::connect(job_.get(), &CallNotesJob::changed,
                         [this] { seen.push_back({job_->phase(), job_->progress(), job_->detail()}); });
        return *job_;
    }

    // Waits until a run has worked and has ended.
    bool ended()
    {
        return spinUntil([this] {
            bool ran = false;
            for (const NotesSeen& one : seen)
                ran = ran || one.phase == Phase::transcribing || one.phase == Phase::summarizing
                      || one.phase == Phase::failed;
            return ran && !job_->works();
        });
    }
    // Waits for the job to work again and end, from the states seen after
    // `from`.
    bool endedAfter(size_t from)
    {
        return spinUntil([this, from] {
            bool ran = false;
            for (size_t at = from; at < seen.size(); ++at)
                ran = ran || seen[at].phase == Phase::summarizing;
            return ran && !job_->works();
        });
    }

    static QJsonObject bodyOf(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }
    // The content of the body's message in `role`.
    static QString message(const QByteArray& body, const QString& role)
    {
        for (const QJsonValue& one : bodyOf(body).value("messages").toArray()) {
            if (one.toObject().value("role").toString() == role)
                return one.toObject().value("content").toString();
        }
        return {};
    }

    FakeModelServer server;
    std::shared_ptr<ScriptedSpeech> speaking = std::make_shared<ScriptedSpeech>();
    std::vector<NotesSeen> seen;

private:
    static QCoro::Task<CallNotesJob::Speech> ready(CallNotesJob::Speech speech) { co_return speech; }

    std::unique_ptr<CallNotesJob> job_;
};

} // namespace tarnwick::test
