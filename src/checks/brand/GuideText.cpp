/*
 * Reduces text to plainer forms, one by an ICU pattern and the other by a walk over code points;
 * both return a new string and leave their input alone.
 */
#include "checks/brand/GuideText.h"
#include "platform/text/IcuRegex.h"

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {

// The ends are not trimmed: leading white space becomes one leading space.
QString singleSpaced(const QString& text)
{
    static const IcuRegex spaces(u"\\s+"_s);
    return spaces.replaceAll(text, u" "_s);
}

QString lettersAndNumbers(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        // A character beyond U+FFFF takes two UTF-16 units and must be judged as one code point. A
        // lone surrogate is judged by its own value, which is no letter or number, and so is
        // dropped.
        const bool pair = text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate();
        const char32_t point = pair ? QChar::surrogateToUcs4(text[index], text[index + 1]) : text[index].unicode();
        if (QChar::isLetterOrNumber(point)) {
            kept.append(text[index]);
            if (pair)
                kept.append(text[index + 1]);
        }
        index += pair ? 1 : 0;
    }
    return kept;
}

} // namespace tarnwick::BrandAnalyzer
