#pragma once

#include "capture/callnotes/CallNotesJob.h"
#include "capture/clips/ClipFinderJob.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

class Defaults;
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

// The engine for a whole video as the clip finder names it in its detail:
// "OpenAI" or "on device". Reads the key store only when OpenAI is the
// engine in effect. Main thread.
QCoro::Task<ClipFinderJob::Speech> clipSpeech(const Defaults& defaults);

// The same engine as the call notes name it in their texts: "OpenAI" or
// "PocketSphinx", and whether the sound leaves the computer. Main thread.
QCoro::Task<CallNotesJob::Speech> callNotesSpeech(const Defaults& defaults);

// Whether that engine sends the sound away, without making it. Main thread.
QCoro::Task<bool> callNotesHearsRemotely(const Defaults& defaults);

} // namespace tarnwick
