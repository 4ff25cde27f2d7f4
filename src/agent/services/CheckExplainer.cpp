/*
 * Turns check reports into one chat request and the model's reply into a short text. explain()
 * drives it: explanationRequest picks the reports and joins their digests, the client posts the
 * body, and explanationIn unwraps the answer. No request, a client failure and an unusable answer
 * all end as nullopt, so the caller can't tell them apart.
 */
#include "agent/services/CheckExplainer.h"

#include "llm/prompts/ReplyLanguage.h"
#include "llm/schemas/SchemaSplice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

constexpr char kSchema[] = R"({"type":"object","properties":{"summary":{"type":"string"}},"required":["summary"]})";

bool warnsOrFails(Preflight::Status status)
{
    return status == Preflight::Status::warn || status == Preflight::Status::fail;
}

} // namespace

QString itemLine(const Preflight::Item& item)
{
    // Name "Frame rate", value "25", expected "24" and fix "re-export" give "- Frame rate: 25
    // (expected 24); fix: re-export".
    QString line = u"- "_s + item.name + u": "_s + item.value;
    if (!item.expected.isEmpty())
        line += u" (expected "_s + item.expected + u')';
    if (!item.fix.isEmpty())
        line += u"; fix: "_s + item.fix;
    return line;
}

QString reportDigest(const Preflight::Report& report)
{
    QStringList lines{report.url.fileName() + u" — "_s + report.summary() + u" (profile: "_s + report.profileName
                      + u')'};
    for (const Preflight::Item& item : report.items) {
        // The headline is already in the list, hence the 1: with six item lines it holds seven
        // entries and the loop stops. Items that neither warn nor fail use up no place.
        if (lines.size() == 1 + kExplainedItems)
            break;
        if (warnsOrFails(item.status))
            lines.append(itemLine(item));
    }
    return lines.join(u'\n');
}

QString explainerSystemMessage(const QString& language)
{
    return u"You explain file checks to a designer in "_s + replyLanguageName(language)
           + u". Return JSON {\"summary\": \"...\"}: 2–4 short sentences — what fails across the files, why it "
             u"matters for delivery, and how to fix it. Plain words, no lists, don't repeat every file."_s;
}

std::optional<QByteArray> explanationRequest(const QList<Preflight::Report>& reports, const QString& language,
                                             const QString& model)
{
    QStringList digests;
    for (const Preflight::Report& report : reports) {
        // Counts digests kept, not reports seen: if the first 5 of 15 reports pass, the other 10
        // can all be sent.
        if (digests.size() == kExplainedReports)
            break;
        if (!report.items.isEmpty() && warnsOrFails(report.overallStatus()))
            digests.append(reportDigest(report));
    }
    if (digests.isEmpty())
        return std::nullopt;
    const QByteArray plain = OllamaClient::chatBody(model, explainerSystemMessage(language), digests.join(u"\n\n"_s),
                                                    QJsonObject(), kExplanationTokens);
    // When the schema can't be spliced in, the request goes out without it, so explanationIn must
    // not rely on the answer's shape.
    return SchemaSplice::spliced(plain, {u"format"_s}, kSchema).value_or(plain);
}

std::optional<QString> explanationIn(const QString& answer)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8());
    // For anything but an object, object() is empty and the value undefined, so looking it up
    // before the check below does no harm.
    const QJsonValue summary = document.object().value(u"summary");
    if (!document.isObject() || !summary.isString())
        return std::nullopt;
    const QString trimmed = summary.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The parameters are taken by value because the coroutine still uses them after it suspends.
QCoro::Task<std::optional<QString>> explain(QList<Preflight::Report> reports, QString language, QString model,
                                            OllamaClient client)
{
    const std::optional<QByteArray> body = explanationRequest(reports, language, model);
    if (!body)
        co_return std::nullopt;
    QString answer;
    try {
        auto asking = client.postChat(model, *body);
        answer = co_await asking;
    } catch (const OllamaClient::Failure&) {
        // The explanation is an extra: a failure only leaves it out.
        co_return std::nullopt;
    }
    co_return explanationIn(answer);
}

} // namespace tarnwick::Agent
