/*
 * Assembles the form as raw bytes, since the WAV data is binary: the text fields first, through
 * `appendField`, then the file and the closing boundary.
 */
#include "llm/clients/TranscriptionForm.h"

namespace tarnwick {
namespace {

// Name and value are written without escaping. The blank line ends the part's headers, and the
// final line break lets the next boundary start its own line.
void appendField(QByteArray& body, const QByteArray& boundary, const QByteArray& name, const QString& value)
{
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value.toUtf8()
          + "\r\n";
}

} // namespace

QByteArray transcriptionForm(const QByteArray& boundary, const QString& model, const std::optional<QString>& language,
                             const QString& prompt, const QByteArray& wav, TranscriptionAnswer answer)
{
    QByteArray body;
    appendField(body, boundary, "model", model);
    if (answer == TranscriptionAnswer::segments) {
        appendField(body, boundary, "response_format", QStringLiteral("verbose_json"));
        appendField(body, boundary, "timestamp_granularities[]", QStringLiteral("segment"));
    } else {
        appendField(body, boundary, "response_format", QStringLiteral("json"));
    }
    if (language)
        appendField(body, boundary, "language", *language);
    if (!prompt.isEmpty())
        appendField(body, boundary, "prompt", prompt);
    body += "--" + boundary
          + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"command.wav\"\r\nContent-Type: audio/wav\r\n\r\n";
    body += wav;
    // The two dashes after the boundary mark the end of the whole form; without them it would be
    // incomplete.
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

} // namespace tarnwick
