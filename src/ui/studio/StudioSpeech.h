#pragma once

#include <QCoro/QCoroTask>

#include <memory>

namespace tarnwick {

class SpeechEngine;

// The engine the studio's captions hear with: the one the settings choose
// for whole recordings, none when that is the on-device recogniser and its
// model is not installed (looked for off the main thread). Main thread.
QCoro::Task<std::shared_ptr<SpeechEngine>> studioSpeech();

} // namespace tarnwick
