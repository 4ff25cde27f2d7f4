/*
 * Sends a stretch of samples to the OpenAI client and turns the timed answer into a SpeechEngine
 * result, moving the times by the offset and settling the language code. When the request ends in
 * a network failure and an on-device engine was given, the same arguments go to that engine
 * instead. The table from language names to codes comes from ICU and is built once, at the first
 * lookup.
 */
#include "llm/speech/OpenAISpeechEngine.h"

#include <QHash>

#include <unicode/locid.h>
#include <unicode/unistr.h>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// Every two-letter language by its English name, lower case.
const QHash<QString, QString>& codesByName()
{
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> made;
        for (const char* const* code = icu::Locale::getISOLanguages(); *code; ++code) {
            // ICU's list holds three-letter codes too; these are passed over, so their names find
            // no code.
            if (std::char_traits<char>::length(*code) != 2)
                continue;
            icu::UnicodeString name;
            icu::Locale(*code).getDisplayLanguage(icu::Locale::getEnglish(), name);
            std::string text;
            name.toUTF8String(text);
            made.insert(QString::fromStdString(text).toLower(), QString::fromLatin1(*code));
        }
        return made;
    }();
    return codes;
}

} // namespace

OpenAISpeechEngine::OpenAISpeechEngine(OpenAIClient client, std::unique_ptr<SpeechEngine> onDevice)
    : client_(std::move(client)), onDevice_(std::move(onDevice))
{
}

OpenAISpeechEngine::~OpenAISpeechEngine() = default;

QString OpenAISpeechEngine::languageCode(const QString& name)
{
    return codesByName().value(name.trimmed().toLower());
}

QCoro::Task<SpeechEngine::Result> OpenAISpeechEngine::transcribeSegments(const std::vector<float>& samples,
                                                                         const QString& language, bool keepContext,
                                                                         double offset)
{
    // No value stands for "auto" from here on, both in the request and when the result's language
    // is chosen.
    const std::optional<QString> stated = language == u"auto"_s ? std::nullopt : std::optional(language);
    bool unanswered = false;
    OpenAIClient::TimedTranscript transcript;
    try {
        transcript = co_await client_.transcribeSegments(samples, stated, QString::fromLatin1(kModel));
    } catch (const OpenAIClient::Failure& failure) {
        if (failure.kind() != OpenAIClient::Failure::Case::network || !onDevice_)
            throw;
        // Only noted here, because C++ allows no co_await inside a catch handler; the fallback
        // runs after it.
        unanswered = true;
    }
    if (unanswered)
        co_return co_await onDevice_->transcribeSegments(samples, language, keepContext, offset);
    Result result;
    // A segment at 1.5 to 2.0 s in a stretch with offset 30 becomes 31.5 to 32.0 s.
    for (SpeechSegment& segment : transcript.segments)
        result.segments.push_back({segment.start + offset, segment.end + offset, std::move(segment.text)});
    if (stated) {
        result.language = *stated;
    } else {
        const QString code = languageCode(transcript.languageName);
        result.language = code.isEmpty() ? u"auto"_s : code;
    }
    co_return result;
}

} // namespace tarnwick
