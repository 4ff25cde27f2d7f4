/*
 * Draws one tool as a flat button made of child widgets and keeps its look in step with two flags.
 * The constructor lays out symbol, texts and key and ends in restyle(); later setState() changes
 * the flags and goes through restyle() again, while setHighlighted() only asks for a repaint.
 * Pointer entry and exit are not acted on here but handed to the hover callback, whose owner
 * answers through setHighlighted().
 */
#include "ui/tools/AllToolsRow.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

QColor dim() { return Theme::textDim().resolve(); }

double cornerRadius()
{
    if (Theme::isInstrument())
        return 10;
    return Theme::isTeenage() ? 4 : 6;
}

} // namespace

// item_ is declared before the child widgets, so it is already filled when their initialisers read
// it; the parameter has been moved from by then. The children start without a parent and get one
// when the layouts take them in.
AllToolsRow::AllToolsRow(AllTools::Item item, std::function<void(const QString&, bool)> hover, QWidget* parent)
    : QAbstractButton(parent)
    , item_(std::move(item))
    , hover_(std::move(hover))
    , symbol_(new DeckSymbol(item_.symbol, 14, dim))
    , title_(new ThemeText({.size = 13, .tracking = true}, localized(item_.id)))
    , line_(new ThemeText({.size = 11, .tracking = true, .ink = dim, .elide = Qt::ElideRight}))
{
    setFocusPolicy(Qt::TabFocus);
    // A button's own policy would make its natural width the least it
    // takes, so a narrow pane would cut the cards off; the texts elide.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);
    auto* symbolColumn = new QWidget;
    symbolColumn->setFixedWidth(20);
    auto* centred = new QHBoxLayout(symbolColumn);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(symbol_, 0, Qt::AlignCenter);
    row->addWidget(symbolColumn, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(line_);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    if (item_.keys) {
        keys_ = new ThemeText({.size = 11, .face = ThemeText::Face::monospaced, .ink = dim}, item_.keysText());
        row->addWidget(keys_, 0, Qt::AlignTop);
    }
    // The whole rectangle is the button: the texts take no clicks.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both flags start as true and setState(true, true) returns early, so the second line and the
    // tooltip get their first text here.
    restyle();
}

void AllToolsRow::setState(bool ready, bool built)
{
    setEnabled(ready && built);
    if (ready == ready_ && built == built_)
        return;
    ready_ = ready;
    built_ = built;
    restyle();
}

void AllToolsRow::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    update();
}

QString AllToolsRow::secondLine() const { return localized(ready_ ? item_.note : item_.hint); }

void AllToolsRow::restyle()
{
    const bool usable = ready_ && built_;
    // The ink is a function and not a colour, so the theme role is resolved when it is called and
    // not once here.
    title_->setStyle({.size = 13,
                      .weight = usable ? QFont::Medium : QFont::Normal,
                      .tracking = true,
                      .ink = usable ? std::function<QColor()>([] { return Theme::text().resolve(); })
                                    : std::function<QColor()>(dim),
                      .elide = Qt::ElideRight});
    line_->setText(secondLine());
    setToolTip(secondLine());
    update();
}

// The vertical policy is fixed, so this hint sets the height; the width may shrink to the layout's
// minimum.
QSize AllToolsRow::sizeHint() const { return layout()->sizeHint(); }
QSize AllToolsRow::minimumSizeHint() const { return layout()->minimumSize(); }

void AllToolsRow::paintEvent(QPaintEvent*)
{
    if (!showsHighlight())
        return;
    // A parent paints before its children, so the fill lies under the symbol and the texts.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
    painter.fillPath(shape, withOpacity(Theme::text().resolve(), 0.06));
}

void AllToolsRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // The callback is called unchecked, so a row needs a real one: an empty std::function throws.
    hover_(item_.id, true);
}

void AllToolsRow::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hover_(item_.id, false);
}

} // namespace tarnwick
