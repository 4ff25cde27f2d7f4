#pragma once

#include "checks/preflight/PreflightReport.h"
#include "llm/clients/OllamaClient.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// A few plain sentences from the local model on what failed across the
// checked files, why it matters for delivery and how to fix it: the body
// of the tools' `explainer`.
namespace tarnwick::Agent {

// The prompt's bounds: the reports sent, the item lines per report and the
// tokens of the answer.
inline constexpr qsizetype kExplainedReports = 12;
inline constexpr qsizetype kExplainedItems = 6;
inline constexpr int kExplanationTokens = 1500;

// "- " + name + ": " + value, then " (expected …)" and "; fix: …" for those
// that are not empty.
QString itemLine(const Preflight::Item& item);
// The file's name, " — ", the verdict and " (profile: …)", then a line for
// each of the first six items that warn or fail; joined by line feeds.
QString reportDigest(const Preflight::Report& report);

// The system message for a reply in the language of the code given
// ("Russian" for "ru", "Czech" for "cs", English otherwise).
QString explainerSystemMessage(const QString& language);

// The chat request for the reports whose worst item warns or fails, the
// first twelve of them (a report without items is none), their digests
// separated by a blank line as the user message, answering to the schema
// {"summary": text}; none when no report is kept.
std::optional<QByteArray> explanationRequest(const QList<Preflight::Report>& reports, const QString& language,
                                             const QString& model);

// The answer's "summary" trimmed; none when the answer is no JSON object,
// has no text "summary" or only white space there.
std::optional<QString> explanationIn(const QString& answer);

// The explanation of the reports, or none: nothing to explain (no request
// is made), the server unreachable or failing, a missing model, its
// deadline or an answer that reads as none. Never throws; the request is
// awaited on the calling thread, with the client's deadline and size cap.
QCoro::Task<std::optional<QString>> explain(QList<Preflight::Report> reports, QString language, QString model,
                                            OllamaClient client);

} // namespace tarnwick::Agent
