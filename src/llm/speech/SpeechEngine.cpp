/*
 * Builds the failures a speech engine can throw, each factory pairing a Case with a localized
 * message for the user. Callers tell them apart by kind(), not by the text, which changes with the
 * language.
 */
#include "llm/speech/SpeechEngine.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

SpeechEngine::Failure SpeechEngine::Failure::noModel()
{
    return Failure(Case::noModel, localized(u"No speech recogniser is set up — choose OpenAI in Settings ▸ AI Agent, "
                                            u"or install pocketsphinx-en-us."_s));
}

SpeechEngine::Failure SpeechEngine::Failure::cannotLoad()
{
    return Failure(Case::cannotLoad, localized(u"The on-device speech recogniser couldn't be loaded — install "
                                               u"pocketsphinx-en-us again, or choose OpenAI in Settings ▸ AI Agent."_s));
}

SpeechEngine::Failure SpeechEngine::Failure::failed()
{
    // PocketSphinxEngine throws this when decoding a stretch fails, after its model was found and
    // loaded.
    return Failure(Case::failed, localized(u"The on-device speech recogniser couldn't recognize the speech."_s));
}

SpeechEngine::Failure SpeechEngine::Failure::englishOnly()
{
    return Failure(Case::englishOnly, localized(u"The on-device recogniser understands English only — choose OpenAI "
                                                u"in Settings ▸ AI Agent."_s));
}

} // namespace tarnwick
