#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

// The one way a user-visible text reaches the screen. Keys of the string
// tables are the English texts themselves, looked up in one translation
// context through Qt's translators; with the pseudo-language active every
// looked-up text comes out between "⟦" and "⟧", so text that bypassed this
// helper stands out unmarked.
namespace tarnwick {

// Marks `text` when the pseudo-language is active; otherwise returns it as is.
// Blank texts and texts already starting with the opening mark stay as they are.
QString pseudoMarked(const QString& text);

// Looks a text up in the translation tables; the English key when there is no
// translation. Literal texts and texts known only at run time go through here.
QString localized(const QString& text);

// The text looked up like localized(), then its "%lld" placeholders filled
// with the numbers in order, in plain decimal.
QString localizedNumbers(const QString& text, std::initializer_list<qint64> numbers);

// "3 files": the count and its noun, translated under the key "%lld " + one.
// `other` is the plural noun (one + "s" when absent); `numberText` is the
// count in the form to show (grouped, zero-padded), the plain number otherwise.
// In a translation, "%lld" and Qt's plural "%n" both show the count in the
// locale's form ("1,234" in American English); with `numberText` its first
// rendering shows that instead.
QString countPhrase(qint64 count, const QString& one,
                    const std::optional<QString>& other = std::nullopt,
                    const std::optional<QString>& numberText = std::nullopt);

// A text in one role of several: a translation of text + variant (such as
// "Convert (tab)") wins over the translation of the text itself.
QString localizedVariant(const QString& text, const QString& variant);

// A table column title; a translation of "<title> (column)" wins over the
// translation of the same word elsewhere.
QString localizedColumnTitle(const QString& title);

// A translated sentence with one clickable span in square brackets.
struct LinkedSentence {
    QString before;
    std::optional<QString> link;
    QString after;

    bool operator==(const LinkedSentence&) const = default;
};
LinkedSentence linkParts(const QString& text);

// The translation context every key of the system is looked up in.
inline constexpr const char* kTranslationContext = "Tarnwick";

} // namespace tarnwick
