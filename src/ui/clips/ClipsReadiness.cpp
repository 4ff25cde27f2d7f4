/*
 * Works out whether a clip search can start. One step picks the speech engine and tells whether it
 * can work, another looks for a cached transcript, and the last turns those two answers and the
 * state of Ollama into a single message. It stops at the first thing missing, so Ollama is not
 * asked when no transcript could be had.
 */
#include "ui/clips/ClipsReadiness.h"

#include "agent/backends/VoiceCommand.h"
#include "capture/transcripts/TranscriptCache.h"
#include "llm/clients/OllamaClient.h"
#include "llm/speech/PocketSphinxEngine.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/system/MemoryBudget.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "state/settings/SpeechEngineChoice.h"

using namespace Qt::StringLiterals;

namespace tarnwick::ClipsReadiness {

QCoro::Task<Speech> chosenSpeech(const Defaults& defaults)
{
    QCoro::Task<ClipFinderJob::Speech> choosing = clipSpeech(defaults);
    Speech made;
    made.speech = co_await choosing;
    // The engine is recognised by its name alone; for OpenAI no model files are looked for.
    made.remote = made.speech.name == u"OpenAI"_s;
    if (made.remote) {
        made.ready = true;
        co_return made;
    }
    const auto look = [] { return PocketSphinxEngine::hasModel(); };
    made.ready = co_await onWorkPool(look);
    co_return made;
}

bool hasCachedTranscript(const std::optional<QUrl>& video)
{
    // Without a video the cache path is derived from the root folder instead.
    const QUrl cache = ClipFinder::cacheURL(video.value_or(fileURL(QStringLiteral("/"))), ClipFinder::cacheFolder());
    return isRegularFile(nativePath(cache));
}

QCoro::Task<std::optional<QString>> problem(bool speechReady, bool cached)
{
    if (!speechReady && !cached)
        co_return localized(u"No speech recogniser is set up — install pocketsphinx-en-us or choose OpenAI."_s);
    const OllamaClient client(OllamaClient::base(Defaults::standard()));
    QCoro::Task<OllamaClient::Status> asking = client.installedModels();
    const OllamaClient::Status status = co_await asking;
    if (!status.running)
        co_return localized(u"Ollama isn't running — Qwen reads the transcript in Ollama on this computer."_s);
    // The choice depends on the installed models, so it has to follow the server's answer.
    const QString model = VoiceCommand::visionModelName(Defaults::standard(), smallModelMemory(), status.models);
    if (OllamaClient::isInstalled(model, status.models))
        co_return std::nullopt;
    co_return localizedFilled(u"Qwen (%@) isn't in Ollama yet."_s, {model});
}

} // namespace tarnwick::ClipsReadiness
