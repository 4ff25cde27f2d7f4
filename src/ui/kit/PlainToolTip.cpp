#include "ui/kit/PlainToolTip.h"

#include <QTextDocument>

namespace tarnwick {

QString plainToolTip(const QString& text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace tarnwick
