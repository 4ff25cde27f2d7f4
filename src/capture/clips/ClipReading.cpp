/*
 * Builds the model's request for one part of a transcript and words the outcome when no clip was
 * kept. `partPrompt` makes the user text, and `partBody` wraps it with the instructions, limits
 * and answer schema. It all works from its arguments alone, without shared state.
 */
#include "capture/clips/ClipReading.h"

#include "capture/transcripts/ClipPrompts.h"
#include "llm/clients/OllamaClient.h"
#include "llm/schemas/SchemaSplice.h"
#include "platform/text/Localization.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tarnwick::ClipFinder {
namespace {

// The adjacent literals join into one string with nothing between them, so each piece must carry
// its own commas. A property added here must also go into the inner "required" list, which names
// all nine, or the model may leave it out.
constexpr char kSchema[] =
    R"({"type":"object","properties":{"clips":{"type":"array","items":{"type":"object","properties":{)"
    R"("start_line":{"type":"integer"},"end_line":{"type":"integer"},"title":{"type":"string"},)"
    R"("hook":{"type":"string"},"hook_score":{"type":"integer"},"emotion":{"type":"integer"},)"
    R"("insight":{"type":"integer"},"standalone":{"type":"integer"},"quotable":{"type":"integer"}},)"
    R"("required":["start_line","end_line","title","hook","hook_score","emotion","insight","standalone",)"
    R"("quotable"]}}},"required":["clips"]})";

} // namespace

QByteArrayView answerSchema() { return QByteArrayView(kSchema); }

int contextTokens(bool smallMachine) { return smallMachine ? 8192 : 12288; }

QString partPrompt(std::span<const Segment> segments, const Window& part, qsizetype index, qsizetype count,
                   const std::optional<QString>& language)
{
    // `index` counts from 0, so index 1 of 3 reads "part 2 of 3".
    const QString text = u"Transcript, part "_s + QString::number(index + 1) + u" of "_s + QString::number(count)
                         + u":\n"_s + numberedLines(segments, part.first, part.second);
    return withLanguage(text, language);
}

QByteArray partBody(const QString& model, double maxSeconds, const QString& prompt, bool smallMachine)
{
    // The empty object only holds the place of "format". The schema is spliced in as text because
    // QJsonObject sorts its keys and would change their order.
    const QByteArray body =
        OllamaClient::chatBody(model, ClipFinder::prompt(maxSeconds), prompt, QJsonObject{}, kAnswerTokens,
                               contextTokens(smallMachine));
    return SchemaSplice::spliced(body, {u"format"_s}, answerSchema()).value_or(body);
}

// The tests run from the earliest failure to the latest: no readable answer, then proposals that
// all fell through (4 proposed, none accepted), then nothing proposed at all.
QString nothingKept(const Tally& tally, const QString& model, double maxSeconds)
{
    if (!tally.answered)
        return localized(u"Qwen (%1) answered in a form Tarnwick can’t read. Try again, or pick a larger model in "
                         u"Settings ▸ AI Agent."_s)
            .arg(model);
    if (tally.proposed > 0)
        return localized(u"Qwen (%1) suggested %2 parts, but none matched the transcript. Try again, or pick a "
                         u"larger model in Settings ▸ AI Agent."_s)
            .arg(model, QString::number(tally.proposed));
    return localized(u"Qwen found no parts of %1 that work on their own. Try another clip length."_s)
        .arg(lengthText(maxSeconds));
}

} // namespace tarnwick::ClipFinder
