/*
 * Escapes a text only when Qt's own check would take it for markup.
 */
#include "ui/kit/PlainToolTip.h"

#include <QTextDocument>

namespace tarnwick {

QString plainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace tarnwick
