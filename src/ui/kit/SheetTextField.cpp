/*
 * Styles a QLineEdit from the theme and paints its frame and prompt. restyle sets font and palette
 * at construction and after each theme change; paintEvent then works in layers, first the frame,
 * then the base class's text, then the prompt if the field is empty.
 */
#include "ui/kit/SheetTextField.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/kit/FieldFrame.h"
#include "ui/strips/StripText.h"

#include <QFontDatabase>
#include <QPainter>

#include <cmath>

namespace tarnwick {

SheetTextField::SheetTextField(const QString& prompt, bool monospaced, QWidget* parent)
    : QLineEdit(parent), prompt_(prompt), monospaced_(monospaced)
{
    setFrame(false);
    setTextMargins(8, 5, 8, 5);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &SheetTextField::restyle);
    restyle();
}

QFont SheetTextField::promptFont() { return StripText::tracked(Typography::contentFont(13)); }

QColor SheetTextField::promptInk()
{
    return Theme::promptInk().resolve();
}

void SheetTextField::restyle()
{
    QFont font = Typography::contentFont(13);
    if (monospaced_) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(12);
    }
    setFont(font);
    QPalette palette = this->palette();
    // The base class paints after the frame, so an opaque base would cover it.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::text().resolve());
    setPalette(palette);
    update();
}

QSize SheetTextField::sizeHint() const
{
    const QSize natural = QLineEdit::sizeHint();
    // The prompt keeps the content font in a monospaced field too and may be taller than the text.
    // The 10 is the upper and lower text margin of 5 each, so a prompt 18 high asks for at least
    // 28.
    return {natural.width(), std::max(natural.height(), QFontMetrics(promptFont()).height() + 10)};
}

int SheetTextField::promptWidth() const
{
    // A prompt 90.3 wide gives 91 and two insets of 8, so 107.
    return int(std::ceil(QFontMetricsF(promptFont()).horizontalAdvance(prompt_))) + 2 * kPromptInset;
}

void SheetTextField::paintEvent(QPaintEvent* event)
{
    paintFieldFrame(*this);
    QLineEdit::paintEvent(event);
    if (!showsPrompt())
        return;
    QPainter painter(this);
    painter.setFont(promptFont());
    painter.setPen(promptInk());
    painter.drawText(rect().adjusted(kPromptInset, 0, -kPromptInset, 0), Qt::AlignLeft | Qt::AlignVCenter, prompt_);
}

} // namespace tarnwick
