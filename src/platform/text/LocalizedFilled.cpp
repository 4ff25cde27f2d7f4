/*
 * Looks a text up with localized() and replaces its "%@" marks from left to right; surplus values
 * are dropped, and marks without a value stay in the text.
 */
#include "platform/text/LocalizedFilled.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString localizedFilled(const QString& text, std::initializer_list<QString> values)
{
    const QString placeholder = QStringLiteral("%@");
    QString filled = localized(text);
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = filled.indexOf(placeholder, from);
        if (at < 0)
            break;
        filled.replace(at, placeholder.size(), value);
        from = at + value.size();
    }
    return filled;
}

} // namespace tarnwick
