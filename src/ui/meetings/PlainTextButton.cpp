/*
 * Puts a ThemeText inside a button that paints nothing itself: the label draws the words, the
 * layout answers for the size, and QAbstractButton handles clicks and keys.
 */
#include "ui/meetings/PlainTextButton.h"

#include <QLayout>
#include <QVBoxLayout>

namespace tarnwick {

PlainTextButton::PlainTextButton(ThemeText::Style style, const QString& text, QMargins margins, QWidget* parent)
    : QAbstractButton(parent), label_(new ThemeText(std::move(style), text))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Clicks on the text are the button's.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->addWidget(label_);
    // Kept equal to the label's text here and in setLabel, so that the button's own text() matches
    // what is seen.
    QAbstractButton::setText(text);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(label_->style().wraps);
    setSizePolicy(policy);
}

void PlainTextButton::setLabel(const QString& text)
{
    // The same text again costs no new layout.
    if (text == label_->text())
        return;
    label_->setText(text);
    QAbstractButton::setText(text);
    updateGeometry();
}

QSize PlainTextButton::sizeHint() const { return layout()->totalSizeHint(); }
QSize PlainTextButton::minimumSizeHint() const { return layout()->totalMinimumSize(); }
bool PlainTextButton::hasHeightForWidth() const { return label_->style().wraps; }
int PlainTextButton::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

// QAbstractButton leaves this pure virtual, so an empty body is needed.
void PlainTextButton::paintEvent(QPaintEvent*) {}

} // namespace tarnwick
