/*
 * Runs one transcription of the open recording and turns it into the model's captions. transcribe
 * marks the model busy and starts a coroutine, which gets the speech engine, takes the segments
 * from the cache or else from LongTranscriber, then stores the lines and switches captions on. The
 * model can be destroyed during a wait, so self is tested after a wait before members are used
 * again.
 */
#include "capture/studio/StudioModel.h"

#include "capture/studio/StudioTranscript.h"
#include "capture/transcripts/LongTranscriber.h"
#include "capture/transcripts/TranscriptCache.h"
#include "llm/speech/SpeechEngine.h"
#include "platform/threads/OnWorkPool.h"

#include <QPointer>

#include <algorithm>

// The studio model's captions made from the recording's speech.
namespace tarnwick {

namespace {

// The bar never looks finished before the lines are there.
constexpr double kProgressCeiling = 0.99;

} // namespace

void StudioModel::transcribe()
{
    if (!url_ || transcribing_)
        return;
    // Set at once, so a second call before the engine is known does nothing.
    setTranscribing(true);
    setTranscribeError(std::nullopt);
    setTranscribeProgress(0);
    const auto flag = std::make_shared<CancelFlag>();
    setFlag(flag);
    transcribing(this, *url_, duration(), flag);
}

// The arguments are taken by value because the coroutine outlives the call, and references could
// dangle across a co_await.
QCoro::Task<> StudioModel::transcribing(QPointer<StudioModel> self, QUrl recording, double duration,
                                        std::shared_ptr<CancelFlag> flag)
{
    std::shared_ptr<SpeechEngine> engine;
    if (speech_) {
        QCoro::Task<std::shared_ptr<SpeechEngine>> asking = speech_();
        engine = co_await asking;
    }
    if (!self)
        co_return;
    if (!engine) {
        setTranscribeError(SpeechEngine::Failure::noModel().message());
        setTranscribing(false);
        co_return;
    }
    const QUrl cache = ClipFinder::cacheURL(recording, ClipFinder::cacheFolder());
    const LongTranscriber::Progress progress = [self, duration](double done, double) {
        // With a duration of 200 s, 50 s done shows 0.25, and 200 s done shows 0.99 instead of 1.
        // A duration of zero shows 0 and avoids the division.
        if (self)
            self->setTranscribeProgress(duration > 0 ? std::min(done / duration, kProgressCeiling) : 0.0);
    };
    const std::function<bool()> isCancelled = [flag] { return flag->isCancelled(); };
    try {
        auto look = [cache] { return ClipFinder::readCache(cache); };
        std::optional<std::vector<ClipFinder::Segment>> heard = co_await onWorkPool(std::move(look));
        if (!heard) {
            QCoro::Task<std::vector<ClipFinder::Segment>> hearing =
                LongTranscriber::transcribe(recording, *engine, progress, isCancelled);
            heard = co_await hearing;
            // Thrown before the save below, so a run that heard nothing is not cached and the next
            // call listens again.
            if (heard->empty())
                throw LongTranscriber::Failure::noSpeech();
            // A cache that cannot be written costs a transcription next time.
            auto keep = [segments = *heard, cache] { ClipFinder::saveCache(segments, cache); };
            co_await onWorkPool(std::move(keep));
        }
        if (!self)
            co_return;
        QList<CaptionLine> lines;
        for (const ClipFinder::Segment& segment : *heard)
            lines.append({segment.start, segment.end, segment.text});
        setTranscript(lines);
        const QUrl folder = tracksFolder();
        // Logged when it fails; the captions stay in memory.
        StudioTranscript::saveInTurn(lines, recording, folder);
        StudioStyle style = style_;
        style.captions = true;
        setStyle(style);
        restyle();
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        // After a cancel, an exception is the expected way out and shows no error. Otherwise an
        // Error brings its own message, and other exceptions get the general one.
        if (!flag->isCancelled()) {
            const auto* sentence = dynamic_cast<const Error*>(&error);
            setTranscribeError(sentence ? sentence->message() : SpeechEngine::Failure::failed().message());
        }
    }
    if (self)
        setTranscribing(false);
}

} // namespace tarnwick
