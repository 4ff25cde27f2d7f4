#pragma once

#include <QString>

#include <unicode/unistr.h>

// Qt's and ICU's strings are both UTF-16: each reads the other's units.
namespace tarnwick {

inline icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace tarnwick
