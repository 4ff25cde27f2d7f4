/*
 * Turns the stored engine choice and the OpenAI key into a speech engine, with the label and the
 * remote flag that clips and call notes show. The three coroutines share one read of setting and
 * key, and two of them pass the result on to chosenSpeechEngine. The remote engine needs both the
 * OpenAI choice and a non-empty key; with either missing, the sound is heard on the device.
 */
#include "state/settings/SpeechEngineChoice.h"

#include "llm/speech/OpenAISpeechEngine.h"
#include "llm/speech/PocketSphinxEngine.h"
#include "llm/clients/OpenAIClient.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "state/settings/SettingsWindow.h"
#include "state/settings/VoiceSettings.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {

std::unique_ptr<SpeechEngine> chosenSpeechEngine(const QString& stored, const std::optional<QString>& key,
                                                 const QUrl& base)
{
    auto onDevice = std::make_unique<PocketSphinxEngine>();
    if (VoiceSettings::engineInEffect(stored) != u"openai"_s || !key || key->isEmpty())
        return onDevice;
    // The on-device engine moves into the remote one as its fallback, so the caller holds both
    // through one pointer.
    return std::make_unique<OpenAISpeechEngine>(OpenAIClient(base, *key), std::move(onDevice));
}

namespace {

// The stored engine and, when OpenAI is the one in effect, its key.
QCoro::Task<std::pair<QString, std::optional<QString>>> engineAndKey(const Defaults& defaults)
{
    // A missing setting reads as empty, which engineInEffect turns into "whisper", so the key
    // store is not touched.
    const QString stored = defaults.text(QString::fromLatin1(SettingsWindow::kVoiceEngineKey)).value_or(QString());
    std::optional<QString> key;
    if (VoiceSettings::engineInEffect(stored) == u"openai"_s) {
        auto reading = OpenAIClient::readKey(QString::fromLatin1(OpenAIClient::kKeyService),
                                             QString::fromLatin1(OpenAIClient::kKeyAccount));
        key = co_await reading;
    }
    co_return std::make_pair(stored, key);
}

} // namespace

QCoro::Task<ClipFinderJob::Speech> clipSpeech(const Defaults& defaults)
{
    QCoro::Task<std::pair<QString, std::optional<QString>>> reading = engineAndKey(defaults);
    const auto [stored, key] = co_await reading;
    // engineAndKey leaves the key unset unless OpenAI is in effect, so a non-empty key alone
    // matches the branch chosenSpeechEngine takes.
    const bool remote = key && !key->isEmpty();
    co_return ClipFinderJob::Speech{
        std::shared_ptr<SpeechEngine>(chosenSpeechEngine(stored, key, OpenAIClient::base(defaults))),
        remote ? u"OpenAI"_s : localized(u"on device"_s)};
}

QCoro::Task<bool> callNotesHearsRemotely(const Defaults& defaults)
{
    QCoro::Task<std::pair<QString, std::optional<QString>>> reading = engineAndKey(defaults);
    const auto [stored, key] = co_await reading;
    co_return VoiceSettings::engineInEffect(stored) == u"openai"_s && key && !key->isEmpty();
}

QCoro::Task<CallNotesJob::Speech> callNotesSpeech(const Defaults& defaults)
{
    QCoro::Task<std::pair<QString, std::optional<QString>>> reading = engineAndKey(defaults);
    const auto [stored, key] = co_await reading;
    // This has to stay the same test as in chosenSpeechEngine, or the name and the flag would
    // contradict the engine made beside them.
    const bool remote = VoiceSettings::engineInEffect(stored) == u"openai"_s && key && !key->isEmpty();
    co_return CallNotesJob::Speech{
        std::shared_ptr<SpeechEngine>(chosenSpeechEngine(stored, key, OpenAIClient::base(defaults))),
        remote ? u"OpenAI"_s : u"PocketSphinx"_s, remote};
}

} // namespace tarnwick
