/*
 * Lowercases the whole string in an ICU copy, because the length may change: "İ" becomes "i" plus
 * U+0307.
 */
#include "platform/text/RootLowercase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tarnwick {

QString lowercasedInRootLocale(const QString& text)
{
    icu::UnicodeString unicode(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    unicode.toLower(icu::Locale::getRoot());
    return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length());
}

} // namespace tarnwick
