/*
 * Builds a selectable card from a symbol, a title, a ring and some lines of text. A single eased
 * value, `look_`, runs between 0 for resting and 1 for chosen; the fill, the border and the ring
 * are all computed from it at paint time, so they change in step. A click only runs the given
 * action, and the look moves when setSelected() is called. Symbol, title and lines are laid out
 * once in the constructor, and relayout() adjusts the padding afterwards.
 */
#include "ui/deck/DeckOptionCard.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/EasedValue.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>

namespace tarnwick {
namespace {

// Blends the four channels separately and linearly, alpha included: 0 gives `from`, 1 gives `to`,
// and red going from 0.2 to 1.0 is 0.4 at a quarter of the way.
QColor mixed(const QColor& from, const QColor& to, double amount)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * amount),
                            float(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            float(from.blueF() + (to.blueF() - from.blueF()) * amount),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * amount));
}

// The 18-point selection ring, drawn in the card's present look.
class SelectionRing : public QWidget {
public:
    // Keeps a reference to the card, which must outlive the ring; as a child in the card's layout,
    // the ring is destroyed along with it.
    explicit SelectionRing(const DeckOptionCard& card) : card_(card)
    {
        setFixedSize(18, 18);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double amount = card_.selection();
        // Grows from 1.2 at rest through 3.1 halfway to 5 when chosen.
        const double line = 1.2 + (5 - 1.2) * amount;
        const QColor ink = mixed(DeckColors::at(Theme::textDim().resolve(), 0.7), signalOrange(), amount);
        painter.setPen(QPen(ink, line));
        painter.setBrush(Qt::NoBrush);
        // The pen straddles its path, so an inset of half its width keeps the stroke inside the
        // 18-point box. At a line of 5 the inset is 2.5 and a hole 8 across remains.
        painter.drawEllipse(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2));
    }

private:
    const DeckOptionCard& card_;
};

// Lets presses on the text fall through to the card, which is the button, and hands the pointer
// back so the call can wrap a construction.
ThemeText* quiet(ThemeText* text)
{
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    return text;
}

} // namespace

DeckOptionCard::DeckOptionCard(const QString& symbol, const QString& title, const QStringList& lines, bool selected,
                               bool inline_, bool unavailable, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , selected_(selected)
    , inline_(inline_)
    , unavailable_(unavailable)
    , look_(new EasedValue(selected ? 1.0 : 0.0, this))
    , fade_(new QGraphicsOpacityEffect(this))
{
    setCheckable(true);
    setChecked(selected_);
    setEnabled(!unavailable_);
    // The effect covers the card with its children, so symbol, texts and ring fade together with
    // the ground.
    fade_->setOpacity(opacity());
    setGraphicsEffect(fade_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    connect(look_, &EasedValue::changed, this, [this] {
        update();
        // The connection is made before the ring exists, hence the test.
        if (ring_)
            ring_->update();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });

    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(0);
    const auto dim = DeckColors::role(Theme::textDim());
    auto* mark = new DeckSymbol(symbol, 13, inline_ ? DeckColors::role(Theme::text()) : dim);
    ring_ = new SelectionRing(*this);
    // An inline title stays on one line beside the ring; otherwise it has a row of its own and may
    // wrap.
    auto* name = quiet(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .wraps = !inline_},
                                     localized(title)));
    auto* top = new QHBoxLayout;
    if (inline_) {
        top->setSpacing(10);
        auto* box = new QWidget;
        // The fixed box centres the symbol and makes inline titles start at the same place however
        // wide their symbols are.
        box->setFixedWidth(20);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* centred = new QHBoxLayout(box);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(mark, 0, Qt::AlignCenter);
        top->addWidget(box);
        // The title takes the room; the spacing keeps the ring more than
        // 6 points from it.
        top->addWidget(name, 1);
        top->addWidget(ring_);
        stack->addLayout(top);
    } else {
        top->addWidget(mark, 0, Qt::AlignTop);
        top->addStretch(1);
        top->addWidget(ring_, 0, Qt::AlignTop);
        stack->addLayout(top);
        stack->addSpacing(DeckFlags::compact(*this) ? 12 : 18);
        stack->addWidget(name);
    }
    for (const QString& line : lines) {
        stack->addSpacing(inline_ ? 8 : 3);
        // Kept in `lines_` in the given order, because setLines() and lines() go by position.
        lines_.append(new ThemeText({.size = 11, .tracking = true, .ink = dim, .wraps = true}, localized(line)));
        stack->addWidget(quiet(lines_.last()));
    }
    // Takes up spare height, so the content of a card made taller than it needs stays at the top.
    if (!inline_)
        stack->addStretch(1);
    DeckFlags::watch(*this, [this] { relayout(); });
    // Has to come after the stack is installed: relayout() uses layout() without a null test.
    relayout();
}

// Changes texts but never the number of labels. With two labels, a third line is dropped, and a
// single line leaves the second label as it was.
void DeckOptionCard::setLines(const QStringList& lines)
{
    for (qsizetype index = 0; index < std::min(lines.size(), lines_.size()); ++index)
        lines_[index]->setText(localized(lines[index]));
}

// Returns the texts as shown, already localised, not the strings passed in.
QStringList DeckOptionCard::lines() const
{
    QStringList texts;
    for (const ThemeText* line : lines_)
        texts.append(line->text());
    return texts;
}

void DeckOptionCard::relayout()
{
    const int padding = DeckFlags::compact(*this) ? 14 : 16;
    layout()->setContentsMargins(padding, padding, padding, padding);
    update();
}

// `selected_` and the checked state change at once, while selection() travels to its new end over
// the fade. A repeated call with the same state returns early and leaves a running fade alone.
void DeckOptionCard::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    setChecked(selected_);
    look_->moveTo(selected_ ? 1.0 : 0.0, std::chrono::milliseconds(kFadeMilliseconds), EasedValue::easeInOut(), true);
}

double DeckOptionCard::opacity() const { return unavailable_ ? kUnavailableOpacity : 1.0; }
double DeckOptionCard::selection() const { return look_->value(); }
bool DeckOptionCard::fading() const { return look_->isMoving(); }
double DeckOptionCard::radius() const { return Theme::radius(DeckFlags::compact(*this) ? 14 : 18); }

// The resting ground depends on the theme: the glass card colour on glass themes, else the
// elevated one. Halfway through a fade the fill is an even blend of that ground and the faint
// orange.
QColor DeckOptionCard::fill() const
{
    const QColor resting = Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve();
    return mixed(resting, DeckColors::at(signalOrange(), 0.13), selection());
}

// Full strength once chosen: the ring is what tells the chosen card on a
// light ground, so it keeps 3:1 there.
QColor DeckOptionCard::border() const { return DeckColors::at(Theme::outlineInk(signalOrange()), selection()); }

void DeckOptionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double corner = radius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), corner, corner);
    painter.fillPath(shape, fill());
    QPainterPath edge;
    // Moving the path in by half a point keeps the 1-point stroke within the card's edge. The
    // corner shrinks by the same half to stay parallel to the fill: 18 becomes 17.5.
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), corner - 0.5, corner - 0.5);
    painter.strokePath(edge, QPen(border(), 1));
}

} // namespace tarnwick
