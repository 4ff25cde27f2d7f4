#include "state/settings/SpeechEngineChoice.h"

#include "llm/speech/OpenAISpeechEngine.h"
#include "llm/speech/PocketSphinxEngine.h"
#include "state/settings/VoiceSettings.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

std::unique_ptr<SpeechEngine> chosenSpeechEngine(const QString& stored, const std::optional<QString>& key,
                                                 const QUrl& base)
{
    auto onDevice = std::make_unique<PocketSphinxEngine>();
    if (VoiceSettings::engineInEffect(stored) != u"openai"_s || !key || key->isEmpty())
        return onDevice;
    return std::make_unique<OpenAISpeechEngine>(OpenAIClient(base, *key), std::move(onDevice));
}

} // namespace tarnwick
