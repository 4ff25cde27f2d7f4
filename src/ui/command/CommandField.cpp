/*
 * Sets up a plain monospaced line edit and turns Return, Enter, Up and Down into signals, leaving
 * their meaning to whoever connects.
 */
#include "ui/command/CommandField.h"

#include "platform/text/Localization.h"

#include <QFontDatabase>
#include <QKeyEvent>

namespace tarnwick {

CommandField::CommandField(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(12);
    setFont(font);
    setPlaceholderText(pseudoMarked(localized("Command — runs in the current folder; cd changes it")));
}

void CommandField::keyPressEvent(QKeyEvent* event)
{
    // These keys return without reaching QLineEdit, so its own returnPressed is not emitted for
    // them.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Q_EMIT submitted(); return;
    case Qt::Key_Up: Q_EMIT history(true); return;
    case Qt::Key_Down: Q_EMIT history(false); return;
    default: QLineEdit::keyPressEvent(event);
    }
}

} // namespace tarnwick
