/*
 * Sets up a wrapping plain-text editor and keeps Ctrl+S for it: event claims the key while Qt
 * looks for shortcuts, so it arrives as an ordinary key press, where keyPressEvent runs the
 * callback.
 */
#include "ui/preview/text/CodeTextView.h"

#include <QFontDatabase>
#include <QKeyEvent>

namespace tarnwick {

CodeTextView::CodeTextView(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(false);
    setFont(regularFont());
}

const QFont& CodeTextView::regularFont()
{
    // Built on first use rather than at program start, because the font database needs a running
    // application object.
    static const QFont font = [] {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(12);
        return fixed;
    }();
    return font;
}

const QFont& CodeTextView::boldFont()
{
    static const QFont font = [] {
        QFont bold = regularFont();
        bold.setWeight(QFont::Bold);
        return bold;
    }();
    return font;
}

bool CodeTextView::isSave(const QKeyEvent& key)
{
    // The keypad bit is masked out; Ctrl+Shift+S keeps its Shift bit and so fails the equality.
    return key.key() == Qt::Key_S && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

bool CodeTextView::event(QEvent* event)
{
    // Claimed before the window's shortcuts are looked at.
    if (event->type() == QEvent::ShortcutOverride && isSave(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void CodeTextView::keyPressEvent(QKeyEvent* event)
{
    if (isSave(*event)) {
        if (onSave)
            onSave();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace tarnwick
