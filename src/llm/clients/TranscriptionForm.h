#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarnwick {

// What a transcription answers: its text alone ("json"), or its text in
// timed segments with the language heard ("verbose_json" with the
// granularity "segment").
enum class TranscriptionAnswer { text, segments };

// The multipart/form-data body of a transcription request, written byte by
// byte: the fields "model" and "response_format", with segments then
// "timestamp_granularities[]", "language" only when given, "prompt" only
// when not empty, then the WAV data as the file "command.wav", and the
// closing boundary.
QByteArray transcriptionForm(const QByteArray& boundary, const QString& model, const std::optional<QString>& language,
                             const QString& prompt, const QByteArray& wav,
                             TranscriptionAnswer answer = TranscriptionAnswer::text);

} // namespace tarnwick
