/*
 * Builds two buttons that share one look: the sheet button's face is painted without a title, and
 * a child widget with symbol and title lies on top. The plain button places that child by hand,
 * while the menu button hands it to its base class inside a padded holder. Both take their size
 * from the same helper, so they stay equally high and equally padded.
 */
#include "ui/visualsearch/SheetFace.h"

#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tarnwick {
namespace {

// The empty title makes the style draw no text of its own; the label is a child widget and so is
// painted after, and over, this face.
void paintFace(QAbstractButton& button)
{
    QPainter painter(&button);
    SheetButtonStyle(SheetButtonStyle::Weight::normal)
        .paint(painter, QRectF(button.rect()), QString(), button.isDown(), button.isEnabled());
}

// Only the width follows the label; the height is the sheet button's. A label 70 wide asks for 70
// plus the padding on both sides.
QSize faceSize(const SheetFaceLabel& label)
{
    const QSize inner = label.sizeHint();
    return QSize(inner.width() + int(2 * SheetButtonStyle::kPadding), int(SheetButtonStyle::kHeight));
}

} // namespace

SheetFaceLabel::SheetFaceLabel(const QString& symbol, bool chevron, QWidget* parent)
    : QWidget(parent), symbol_(new DeckSymbol(symbol, 12, DeckColors::role(Theme::text()))),
      title_(new ThemeText({.size = 11}))
{
    // Presses on the symbol or title pass through to the button underneath, which would otherwise
    // miss clicks on its own label.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(symbol_);
    row->addWidget(title_);
    if (chevron)
        row->addWidget(new DeckSymbol(QStringLiteral("chevron.down"), 8, DeckColors::role(Theme::textDim())));
}

void SheetFaceLabel::setTitle(const QString& title)
{
    title_->setText(title);
    // Tells a layout holding the label, such as the menu button's row, that the wanted width may
    // have changed.
    updateGeometry();
}

SheetFaceButton::SheetFaceButton(const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), label_(new SheetFaceLabel(symbol, false, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SheetFaceButton::sizeHint() const
{
    return faceSize(*label_);
}

void SheetFaceButton::paintEvent(QPaintEvent*)
{
    paintFace(*this);
}

// This button has no layout, so the label is centred here at its own hint: a 70 by 14 label in a
// button of 100 by 24 sits at 15, 5.
void SheetFaceButton::resizeEvent(QResizeEvent*)
{
    const QSize inner = label_->sizeHint();
    label_->setGeometry((width() - inner.width()) / 2, (height() - inner.height()) / 2, inner.width(), inner.height());
}

SheetFaceMenuButton::SheetFaceMenuButton(const QString& symbol, Build build, QWidget* parent)
    : ThemedMenuButton(std::move(build), parent), label_(new SheetFaceLabel(symbol, true))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    // The same padding that faceSize adds, so at the hinted size the label gets exactly its own
    // width.
    row->setContentsMargins(int(SheetButtonStyle::kPadding), 0, int(SheetButtonStyle::kPadding), 0);
    row->addWidget(label_, 0, Qt::AlignCenter);
    setLabel(holder);
}

QSize SheetFaceMenuButton::sizeHint() const
{
    return faceSize(*label_);
}

void SheetFaceMenuButton::paintEvent(QPaintEvent*)
{
    paintFace(*this);
}

} // namespace tarnwick
