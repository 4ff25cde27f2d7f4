/*
 * Implements a text field whose height follows its content between two line limits. A text change
 * or a resize leads to refit, which takes the height from sizeHint; that in turn counts the
 * laid-out lines and clamps them. The placeholder is painted on the viewport after the base class
 * has drawn, and key handling decides between submitting, breaking the line and swallowing the
 * key.
 */
#include "ui/visualsearch/WordsField.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "core/theme/ThemeStore.h"
#include "ui/kit/ColorSteps.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>

namespace tarnwick {

// maxLines_ is raised to at least minLines, since std::clamp in sizeHint needs its lower bound no
// greater than its upper: 3 and 1 become 3 and 3.
WordsField::WordsField(double fontSize, int minLines, int maxLines, std::function<void()> submit, QWidget* parent)
    : QPlainTextEdit(parent), submit_(std::move(submit)), minLines_(minLines), maxLines_(std::max(minLines, maxLines))
{
    setFont(Typography::contentFont(fontSize));
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(maxLines_ > 1 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(maxLines_ > 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Theme::text().resolve());
    setPalette(colours);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The whole viewport is repainted because the placeholder appears or vanishes with the text
    // and reaches beyond the edited characters.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        refit();
        viewport()->update();
    });
    refit();
}

void WordsField::setPlaceholder(const QString& text)
{
    if (text == placeholder_)
        return;
    placeholder_ = text;
    viewport()->update();
}

void WordsField::setWords(const QString& text)
{
    // setPlainText resets the cursor and the undo history, so writing back the same words while
    // the user types would lose both.
    if (text == toPlainText())
        return;
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

// Counts visual lines, not paragraphs: one paragraph wrapped into 3 lines plus a short one gives
// 4. A block not laid out yet may report 0 lines and counts as 1.
int WordsField::lines() const
{
    int count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        count += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::max(1, count);
}

void WordsField::setMinimumFieldHeight(int height)
{
    minimumHeight_ = height;
    refit();
}

// With a line spacing of 18 and no margins, two lines give 2 * 18 + 4 = 40.
int WordsField::heightFor(int lines) const
{
    const QMargins margins = contentsMargins();
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 4;
}

// With limits 1 and 5, seven lines of text are sized as five and the rest scrolls; minimumHeight_
// is a floor under that result.
QSize WordsField::sizeHint() const
{
    const int shown = std::clamp(lines(), minLines_, maxLines_);
    return {200, std::max(minimumHeight_, heightFor(shown))};
}

QSize WordsField::minimumSizeHint() const { return {60, sizeHint().height()}; }

void WordsField::refit()
{
    const int height = sizeHint().height();
    // setFixedHeight can cause a resize, and resizeEvent calls back here; the comparison stops
    // that loop once the height fits.
    if (height != this->height() || minimumHeight() != height) {
        setFixedHeight(height);
        updateGeometry();
    }
}

void WordsField::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        if (submit_)
            submit_();
        return;
    }
    // Reached with Shift held: a one-line field takes the key without inserting a break that would
    // have no room.
    if (enter && maxLines_ == 1) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void WordsField::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!showsPlaceholder() || placeholder_.isEmpty())
        return;
    QPainter painter(viewport());
    QFont font = Typography::contentFont(13);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    painter.setFont(font);
    painter.setPen(Theme::promptInk().resolve());
    const QRect line = viewport()->rect().adjusted(int(document()->documentMargin()), 0, 0, 0);
    // The placeholder is drawn on one line, so text too wide for the viewport ends in an ellipsis
    // instead of being cut.
    const QString shown = QFontMetrics(font).elidedText(placeholder_, Qt::ElideRight, line.width());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

void WordsField::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    refit();
}

void WordsField::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        QPalette colours = palette();
        // setPalette sends another PaletteChange, so the colour is set only when it differs;
        // otherwise this would call itself without end.
        if (colours.color(QPalette::Text) != Theme::text().resolve()) {
            colours.setColor(QPalette::Text, Theme::text().resolve());
            setPalette(colours);
        }
    }
}

} // namespace tarnwick
