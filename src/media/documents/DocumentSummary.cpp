/*
 * Builds the chat request that asks a model for a document's type, summary and keywords, and reads
 * its answer. typeKeys feeds both the prompt and the schema, so the two cannot name different
 * types. requestBody joins them with the file name and the start of the text; parsed accepts any
 * JSON object and fills in for fields that are missing or of the wrong kind.
 */
#include "media/documents/DocumentSummary.h"

#include "llm/clients/OllamaClient.h"
#include "llm/prompts/ReplyLanguage.h"
#include "llm/schemas/SchemaSplice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentSummary {
namespace {

// In the order the prompt and the schema list them.
const QStringList& typeKeys()
{
    static const QStringList keys{u"invoice"_s, u"receipt"_s, u"contract"_s, u"offer"_s,
                                  u"brief"_s,   u"presentation"_s, u"report"_s, u"letter"_s,
                                  u"cv"_s,      u"manual"_s,  u"form"_s,     u"other"_s};
    return keys;
}

} // namespace

QString prompt(const QString& lang)
{
    const QString language = replyLanguageName(lang);
    return QStringList{
        u"You read the start of a document for a file manager and return JSON only."_s,
        u"- type: one of "_s + typeKeys().join(u", "_s) + u"."_s,
        u"- summary: 1–2 sentences in "_s + language
            + u": what it is, who it is from or for, key amounts and dates if there are any."_s,
        u"- keywords: 3–6 keywords in "_s + language + u", lowercase."_s,
    }.join(u'\n');
}

QByteArray schema()
{
    QByteArray keys;
    // The comma goes before each key but the first. The keys are not escaped for JSON, so a new
    // one must hold no quote or backslash.
    for (const QString& key : typeKeys())
        keys += (keys.isEmpty() ? "\"" : ",\"") + key.toUtf8() + '"';
    return R"({"type":"object","properties":{"type":{"type":"string","enum":[)" + keys
           + R"(]},"summary":{"type":"string"},"keywords":{"type":"array","items":{"type":"string"},"maxItems":6}},"required":["type","summary","keywords"]})";
}

QByteArray requestBody(const QString& model, const QString& fileName, const QString& body, const QString& lang)
{
    const QByteArray plain = OllamaClient::chatBody(model, prompt(lang),
                                                    u"File: "_s + fileName + u"\n\n"_s + body.left(kBodyCharacters),
                                                    QJsonObject(), kPredictTokens);
    // A QJsonObject would sort its members by name; spliced in as text, the schema keeps the order
    // type, summary, keywords. If splicing gives nothing, the request goes out without a schema
    // and only the prompt asks for JSON.
    return SchemaSplice::spliced(plain, {u"format"_s}, schema()).value_or(plain);
}

std::optional<VisionDescription> parsed(const QString& answer)
{
    // Malformed JSON gives a null document, which is no object either, so one check covers both.
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    VisionDescription summary;
    const QJsonValue type = object.value(u"type"_s);
    summary.name = (type.isString() ? type.toString() : u"other"_s).toLower();
    summary.description = object.value(u"summary"_s).toString().trimmed();
    // A list with anything but texts in it gives no keywords at all.
    for (const QJsonValue& keyword : object.value(u"keywords"_s).toArray()) {
        if (!keyword.isString()) {
            // Drops the keywords gathered so far as well: ["tax",2024,"rent"] ends with none,
            // while type and summary stay.
            summary.tags.clear();
            break;
        }
        summary.tags.append(keyword.toString().toLower());
    }
    return summary;
}

} // namespace tarnwick::DocumentSummary
