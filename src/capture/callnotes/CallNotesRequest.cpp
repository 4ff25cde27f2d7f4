/*
 * Builds the request that asks the local model for notes. notesBody has OllamaClient write the
 * chat body, then splices in the schema that fixes the form of the answer; partPrompt supplies the
 * instructions for one stretch of transcript.
 */
#include "capture/callnotes/CallNotesRequest.h"

#include "capture/transcripts/CallNotesLanguage.h"
#include "llm/clients/OllamaClient.h"
#include "llm/schemas/SchemaSplice.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tarnwick::CallNotes {
namespace {

// All five fields are required, so a missing matter comes back as an empty list or string. The
// names must match those partPrompt explains, or instructions and schema would ask for different
// things.
constexpr char kSchema[] =
    R"({"type":"object","properties":{"summary":{"type":"string"},)"
    R"("key_points":{"type":"array","items":{"type":"string"}},)"
    R"("decisions":{"type":"array","items":{"type":"string"}},)"
    R"("action_items":{"type":"array","items":{"type":"object","properties":{"who":{"type":"string"},)"
    R"("what":{"type":"string"},"when":{"type":"string"}},"required":["who","what","when"]}},)"
    R"("open_questions":{"type":"array","items":{"type":"string"}}},)"
    R"("required":["summary","key_points","decisions","action_items","open_questions"]})";

} // namespace

// The view ends before the terminating zero and points to static storage, so it stays valid after
// the call.
QByteArrayView notesSchema() { return QByteArrayView(kSchema); }

QString partPrompt(const QString& code)
{
    return u"You take notes of a conversation. Lines are \"[time] Speaker: text\"; the speaker is Me (the person "
           u"recording), Them (the other side of the call) or missing. "_s
        + languageInstruction(code) + u'\n'
        + u"summary: 2–3 sentences — what it was about and what came out of it.\n"
          u"key_points: up to 7 short points, one sentence each — the substance only, no small talk or greetings.\n"
          u"decisions: what was agreed.\n"
          u"action_items: concrete tasks — who (a name if one is said, otherwise Me or Them), what, when (a "
          u"deadline if one is said, otherwise empty).\n"
          u"open_questions: what was left unclear or unanswered.\n"
          u"Never invent anything that isn't in the transcript; leave a list empty if there is nothing for it. "
          u"Return only JSON."_s;
}

// The smaller window keeps the model's memory use down on machines short of it.
int contextTokens(bool smallMachine) { return smallMachine ? 8192 : 12288; }

QByteArray notesBody(const QString& model, const QString& system, const QString& user, int answerTokens,
                     bool smallMachine)
{
    const QByteArray body =
        OllamaClient::chatBody(model, system, user, QJsonObject{}, answerTokens, contextTokens(smallMachine));
    // If splicing gives nothing, the plain body is sent, and the prompt alone asks for JSON.
    return SchemaSplice::spliced(body, {u"format"_s}, notesSchema()).value_or(body);
}

} // namespace tarnwick::CallNotes
