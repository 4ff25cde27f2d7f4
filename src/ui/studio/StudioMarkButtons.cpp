/*
 * Two buttons of the marks card whose looks come from child widgets instead of a button style: one
 * stands for adding a mark of a fixed kind, the other heads an existing mark. Their text labels
 * let the mouse through, so a press on them lands on the button. The first paints a plate beneath
 * its children; the second paints nothing itself and takes its content from fill, which has to be
 * called before it shows a mark.
 */
#include "ui/studio/StudioMarkButtons.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/studio/StudioMarkTexts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;

StudioMarkAddButton::StudioMarkAddButton(StudioMark::Kind kind, QWidget* parent)
    : QAbstractButton(parent)
    , kind_(kind)
    , symbol_(new DeckSymbol(StudioMarkTexts::symbol(kind), 14, [] { return Theme::text().resolve(); }))
    , name_(new ThemeText({.size = 11, .tracking = true, .elide = Qt::ElideRight, .leastScale = 0.8},
                          localized(StudioMarkTexts::name(kind))))
{
    // The button's own text is not painted, as paintEvent draws only the plate; it gives the
    // button a name for accessibility.
    setText(name_->text());
    setToolTip(localized(u"Add from the current moment"_s));
    setCursor(Qt::PointingHandCursor);
    name_->setAlignment(Qt::AlignCenter);
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 8, 4, 8);
    column->setSpacing(4);
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    column->addWidget(name_);
}

// The text colour is resolved at each call, so a repaint after a theme change uses the new one.
QColor StudioMarkAddButton::plate() const { return DeckColors::at(Theme::text().resolve(), kPlateOpacity); }

QSize StudioMarkAddButton::sizeHint() const { return layout()->sizeHint(); }

// A minimum width of zero lets a narrow row squeeze the button below its name's width, which then
// shrinks to at most 0.8 and is elided; the height stays whole.
QSize StudioMarkAddButton::minimumSizeHint() const { return {0, sizeHint().height()}; }

void StudioMarkAddButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(6);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, plate());
}

StudioMarkHead::StudioMarkHead(QWidget* parent)
    : QAbstractButton(parent)
    , symbol_(new DeckSymbol(QString(), 12, [this] {
        // Read whenever the ink is asked for, so the colour follows selected_ without a new
        // symbol; selected_ is declared before symbol_ and so already has its value.
        return selected_ ? Theme::outlineInk(signalOrange()) : Theme::textDim().resolve();
    }))
    , title_(new ThemeText({.size = 12, .tracking = true, .elide = Qt::ElideRight}))
    , span_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())}))
    , chevron_(new DeckSymbol(u"chevron.down"_s, 10, [] { return Theme::textDim().resolve(); }))
{
    setCursor(Qt::PointingHandCursor);
    for (QWidget* part : std::initializer_list<QWidget*>{title_, span_})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The title claims no width of its own and gets what symbol, span and chevron leave over, so a
    // long one is cut instead of pushing the span out.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    row->addWidget(span_, 0, Qt::AlignVCenter);
    row->addWidget(chevron_, 0, Qt::AlignVCenter);
}

void StudioMarkHead::fill(const StudioMark& mark, bool selected)
{
    // Stored before the symbol is touched, because the symbol's ink reads it.
    selected_ = selected;
    symbol_->setSymbol(StudioMarkTexts::symbol(mark.kind));
    title_->setText(StudioMarkTexts::title(mark));
    setText(title_->text());
    span_->setText(StudioMarkTexts::span(mark));
    chevron_->setSymbol(selected ? u"chevron.up"_s : u"chevron.down"_s);
    // When only the selection changes, the symbol's name stays the same and just its colour
    // differs, so the repaint is asked for explicitly.
    symbol_->update();
}

QSize StudioMarkHead::sizeHint() const { return layout()->sizeHint(); }

QSize StudioMarkHead::minimumSizeHint() const { return {0, sizeHint().height()}; }

} // namespace tarnwick
