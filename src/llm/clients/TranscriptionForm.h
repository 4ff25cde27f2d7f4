#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarnwick {

// The multipart/form-data body of a transcription request, written byte by
// byte: the fields "model" and "response_format" ("json"), "language" only
// when given, "prompt" only when not empty, then the WAV data as the file
// "command.wav", and the closing boundary.
QByteArray transcriptionForm(const QByteArray& boundary, const QString& model, const std::optional<QString>& language,
                             const QString& prompt, const QByteArray& wav);

} // namespace tarnwick
