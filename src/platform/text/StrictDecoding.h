#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Text to and from bytes through an ICU converter that stops at the first
// byte or character it has no mapping for, so nothing is ever replaced by a
// guess. Any thread.
namespace tarnwick {

// `bytes` read in the encoding ICU knows as `converterName` ("UTF-16LE",
// "windows-1250"); none when a byte sequence does not map or is cut short.
std::optional<QString> strictlyDecoded(QByteArrayView bytes, const char* converterName);

// The same for a Windows single-byte code page ("windows-1250", "-1251",
// "-1252"), also none when a byte the code page leaves undefined occurs:
// ICU reads those as the C1 controls of the same number, which no defined
// byte of these code pages gives.
std::optional<QString> strictlyDecodedCodePage(QByteArrayView bytes, const char* converterName);

// `text` written in the encoding named `converterName`; none when a
// character has no mapping there.
std::optional<QByteArray> strictlyEncoded(QStringView text, const char* converterName);

} // namespace tarnwick
