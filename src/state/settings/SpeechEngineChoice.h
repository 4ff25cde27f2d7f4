#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

class SpeechEngine;

// The speech engine the user's settings choose for whole recordings:
// OpenAI's transcription (at `base`, with the on-device recogniser for
// stretches it cannot reach) only when the engine in effect for `stored`
// (VoiceSettings::engineInEffect) is "openai" and a key is stored; the
// on-device recogniser in every other case, so the audio leaves the
// computer only where the engine's note says it does. `key` is what
// OpenAIClient::readKey answered.
std::unique_ptr<SpeechEngine> chosenSpeechEngine(const QString& stored, const std::optional<QString>& key,
                                                 const QUrl& base);

} // namespace tarnwick
