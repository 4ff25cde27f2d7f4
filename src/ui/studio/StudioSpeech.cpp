/*
 * Awaits the settings' choice of speech engine and gives it back, except that PocketSphinx becomes
 * null when a check on the work pool finds no model.
 */
#include "ui/studio/StudioSpeech.h"

#include "llm/speech/PocketSphinxEngine.h"
#include "platform/store/Defaults.h"
#include "platform/threads/OnWorkPool.h"
#include "state/settings/SpeechEngineChoice.h"

namespace tarnwick {

QCoro::Task<std::shared_ptr<SpeechEngine>> studioSpeech()
{
    QCoro::Task<ClipFinderJob::Speech> choosing = clipSpeech(Defaults::standard());
    const ClipFinderJob::Speech speech = co_await choosing;
    // Another engine, or no engine at all, goes back as it came.
    if (!dynamic_cast<PocketSphinxEngine*>(speech.engine.get()))
        co_return speech.engine;
    auto look = [] { return PocketSphinxEngine::hasModel(); };
    const bool ready = co_await onWorkPool(std::move(look));
    co_return ready ? speech.engine : nullptr;
}

} // namespace tarnwick
