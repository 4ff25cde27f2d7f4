/*
 * Lays out a clickable header over a holder for the content and opens it by capping the holder's
 * height. The open flag stays with the caller: a click writes it through the binding, then
 * refresh() reads it back and sends the eased value towards 0 or 1. Each change of that value runs
 * place(), which turns it into visibility and height.
 */
#include "ui/deck/DeckExpandRow.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/EasedValue.h"
#include "ui/kit/ThemeText.h"

#include <QBoxLayout>
#include <QPainter>

#include <chrono>
#include <cmath>

namespace tarnwick {
namespace {

class Hairline : public QWidget {
public:
    Hairline()
    {
        setFixedHeight(1);
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::stroke().resolve()); }
};

// The header: a plain button whose label is laid out by its children.
class ExpandHeader : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    // Needs the row layout, which the constructor installs before the header joins the stack.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

// The eased value starts at the flag's current state, so a row built open appears open without
// moving. That initialiser reads open_, which must therefore stay declared ahead of reveal_.
DeckExpandRow::DeckExpandRow(const std::optional<QString>& symbol, const QString& title, bool divider, Binding open,
                             QWidget* content, QWidget* parent)
    : QWidget(parent)
    , open_(std::move(open))
    , header_(new ExpandHeader)
    , holder_(new QWidget)
    , content_(content)
    , reveal_(new EasedValue(open_.get() ? 1.0 : 0.0, this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (divider) {
        divider_ = new Hairline;
        stack->addWidget(divider_);
    }
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 14, 0, 14);
    row->setSpacing(12);
    if (symbol) {
        auto* box = new QWidget;
        box->setFixedWidth(20);
        // Lets clicks on the symbol through to the header beneath; the title does the same.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* centred = new QHBoxLayout(box);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(new DeckSymbol(*symbol, 12, DeckColors::role(Theme::textDim())), 0, Qt::AlignCenter);
        row->addWidget(box);
    }
    auto* name = new ThemeText({.size = 13, .tracking = true}, localized(title));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name, 1);
    state_ = new DeckSymbol(stateSymbol(), 12, DeckColors::role(Theme::text()));
    row->addWidget(state_);
    header_->setCursor(Qt::PointingHandCursor);
    stack->addWidget(header_);

    auto* inner = new QVBoxLayout(holder_);
    inner->setContentsMargins(0, 0, 0, 18);
    if (content_)
        inner->addWidget(content_);
    stack->addWidget(holder_);

    connect(header_, &QAbstractButton::clicked, this, &DeckExpandRow::toggle);
    connect(reveal_, &EasedValue::changed, this, [this] { place(); });
    // Comes after the holder has joined the stack: a widget without a parent would become a window
    // of its own when made visible.
    place();
}

double DeckExpandRow::reveal() const { return reveal_->value(); }
bool DeckExpandRow::moving() const { return reveal_->isMoving(); }

void DeckExpandRow::toggle()
{
    open_.set(!open_.get());
    // Reads the flag again instead of assuming it flipped, so a setter that keeps the old value
    // leaves the row as it was.
    refresh();
}

void DeckExpandRow::refresh(bool animated)
{
    state_->setSymbol(stateSymbol());
    reveal_->moveTo(isOpen() ? 1.0 : 0.0, std::chrono::milliseconds(kOpenMilliseconds), EasedValue::easeInOut(),
                    animated);
}

void DeckExpandRow::place()
{
    const double shown = reveal();
    holder_->setVisible(shown > 0);
    // While moving, the cap is a share of the natural height: at 0.5 with a hint of 120 it is 60.
    // Fully open there is no cap, so the content can grow later without another call.
    holder_->setMaximumHeight(shown >= 1 ? QWIDGETSIZE_MAX
                                         : int(std::lround(shown * holder_->sizeHint().height())));
}

} // namespace tarnwick
