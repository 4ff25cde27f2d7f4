#pragma once

#include "llm/clients/OpenAIClient.h"
#include "llm/speech/SpeechEngine.h"

#include <memory>

namespace tarnwick {

// Speech recognised by OpenAI's transcription API ("whisper-1", timed
// segments), a stretch a request with the user's key; used only where the
// user chose OpenAI and stored a key, since the audio leaves the computer.
//
// Contract (beyond SpeechEngine's):
// - "auto" sends no language; the language answered is the one named by
//   the API, as its code ("english" ⇒ "en"), or "auto" when it names none
//   that is known.
// - A stretch that gets no answer at all (offline, timed out) is handed to
//   the on-device engine instead; an answer with an error fails with
//   OpenAIClient::Failure, as does a redirect, which is never followed.
class OpenAISpeechEngine final : public SpeechEngine {
public:
    static constexpr const char* kModel = "whisper-1";

    OpenAISpeechEngine(OpenAIClient client, std::unique_ptr<SpeechEngine> onDevice);
    ~OpenAISpeechEngine() override;

    QCoro::Task<Result> transcribeSegments(const std::vector<float>& samples, const QString& language,
                                           bool keepContext, double offset) override;

    // The two-letter code of a language named in English, any case
    // ("Czech" ⇒ "cs"); empty for a name ICU does not know.
    static QString languageCode(const QString& name);

private:
    OpenAIClient client_;
    std::unique_ptr<SpeechEngine> onDevice_;
};

} // namespace tarnwick
