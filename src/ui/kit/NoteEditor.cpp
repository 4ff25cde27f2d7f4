#include "ui/kit/NoteEditor.h"

#include "core/theme/ThemeRoles.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

NoteEditor::NoteEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The card is drawn in paintEvent; the viewport itself stays clear.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    document()->setDocumentMargin(6);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_)
            Q_EMIT textEdited(toPlainText());
    });
}

void NoteEditor::setText(const QString& text)
{
    if (text == toPlainText())
        return;
    settingText_ = true;
    setPlainText(text);
    settingText_ = false;
}

void NoteEditor::setEditable(bool editable)
{
    setReadOnly(!editable);
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void NoteEditor::setNoteFont(const QFont& font)
{
    setFont(font);
    document()->setDefaultFont(font);
}

void NoteEditor::setCornerRadius(double radius)
{
    radius_ = radius;
    viewport()->update();
}

void NoteEditor::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(card, radius_, radius_);
        painter.fillPath(shape, Theme::base().resolve());
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.drawPath(shape);
    }
    QPlainTextEdit::paintEvent(event);
}

} // namespace tarnwick
