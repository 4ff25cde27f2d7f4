#pragma once

#include "llm/speech/SpeechSegment.h"
#include "platform/Error.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

namespace tarnwick {

// A recogniser of stretches of speech: 16 kHz mono samples in, timed
// segments out. Long transcriptions and the voice commands hand their
// stretches to one, whichever the user's settings choose.
//
// Contract:
// - `transcribeSegments` answers the segments of the stretch in the order
//   spoken, their times the recogniser's own plus `offset` seconds (so
//   that they fall on the recording's time line), the end never before the
//   start, no segment with an empty text; and the language: `language`
//   itself, or with "auto" the one recognised ("auto" when none was).
//   `keepContext` lets the recogniser use what it heard in the stretch
//   before. Throws SpeechEngine::Failure, or the backend's own failure.
// - The samples are held by reference until the task ends. Awaited on the
//   thread that calls it; whatever blocks runs elsewhere, and calls on one
//   recogniser from several tasks take turns, a stretch at a time.
class SpeechEngine {
public:
    class Failure : public Error {
    public:
        enum class Case { noModel, cannotLoad, failed, englishOnly };

        static Failure noModel();
        static Failure cannotLoad();
        static Failure failed();
        static Failure englishOnly();

        Case kind() const { return kind_; }

    private:
        Failure(Case kind, const QString& message) : Error(message), kind_(kind) {}
        Case kind_;
    };

    struct Result {
        std::vector<SpeechSegment> segments;
        QString language;
    };

    virtual ~SpeechEngine() = default;

    virtual QCoro::Task<Result> transcribeSegments(const std::vector<float>& samples, const QString& language,
                                                   bool keepContext, double offset) = 0;
};

} // namespace tarnwick
