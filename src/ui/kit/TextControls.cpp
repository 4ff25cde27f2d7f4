#include "ui/kit/TextControls.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tarnwick {
namespace {

bool selectable(Qt::TextInteractionFlags flags)
{
    return (flags & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) != 0;
}

} // namespace

bool isTextObject(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

bool isEditableText(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    return false;
}

bool isSelectableText(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget))
        return true;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return selectable(text->textInteractionFlags());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return selectable(plain->textInteractionFlags());
    return false;
}

} // namespace tarnwick
