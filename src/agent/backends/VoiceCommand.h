#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick {

class Defaults;

// The small readers and text operations around spoken commands and local
// models: where whisper models live, which local vision-language model the
// agent uses, which language voice input listens for, and the clean-up of a
// raw transcript. Settings are read afresh at each call.
namespace VoiceCommand {

inline constexpr const char* kModelKey = "com.moorcrest.voice.model";
inline constexpr const char* kLanguageKey = "com.moorcrest.voice.language";
inline constexpr const char* kSmallModel = "qwen3-vl:4b";
inline constexpr const char* kLargeModel = "qwen3-vl:8b";

// "whisper" in the application-data folder; not created here.
QUrl whisperFolder();

// The file `name` in `folder` when it, or what its links lead to, is larger
// than 1,000,000 bytes: the URL in the folder itself, not the link's target.
std::optional<QUrl> installedWhisperModel(const QString& name, const QUrl& folder);

// The stored model setting (trimmed of spaces and tabs) when set, installed
// or not; else the model for the memory (`small`), unless an installed list
// is given that lacks it and holds the other one.
QString visionModelName(const Defaults& defaults, bool small, const std::optional<QStringList>& installed);

// The user's preferred languages, most preferred first, as the desktop's
// locale settings give them: what callers pass as `preferred` below.
QStringList preferredLanguages();

// One of "auto", "ru-RU", "en-US", "cs-CZ": the stored value when it is one
// of them exactly, else "ru-RU" when a preferred language is Russian, else
// "en-US".
QString languageSetting(const Defaults& defaults, const QStringList& preferred);

// A setting other than "auto" as it is; "auto" becomes Russian, Czech or
// English by the preferred languages, in that order.
QString resolvedLanguage(const QString& setting, const QStringList& preferred);

// The transcript without bracketed, parenthesised and starred spans, its
// words joined by single spaces; nothing when it is short (under 80
// characters) and says one of the phrases transcribers hallucinate on
// silence ("thanks for watching" ...).
std::optional<QString> cleanTranscript(const QString& transcript);

} // namespace VoiceCommand

} // namespace tarnwick
