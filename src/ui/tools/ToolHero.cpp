/*
 * Lays out the heading of a tool page and resizes its type to the room it has. The constructor
 * builds the labels and then calls restyle, which needs the title and the column to exist; deck
 * flag and theme changes call it again. The top row can break into two lines, so the height
 * depends on the width, and new eyebrow or state texts invalidate that row to have it measured
 * again.
 */
#include "ui/tools/ToolHero.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckFlags.h"
#include "ui/kit/Mono.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// The state's dot, filled with whatever colour the hero holds now.
class StateDot : public QWidget {
public:
    StateDot(const QColor* color, QWidget* parent) : QWidget(parent), color_(color)
    {
        setFixedSize(int(ToolHero::kDot), int(ToolHero::kDot));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*color_);
        painter.drawEllipse(QRectF(0, 0, ToolHero::kDot, ToolHero::kDot));
    }

private:
    // Borrowed from the hero, so a new colour needs only a repaint of the dot.
    const QColor* color_;
};

} // namespace

ToolHero::ToolHero(const QString& eyebrow, const QString& state, const QColor& stateColor, const QString& title,
                   QWidget* parent)
    : QWidget(parent), stateColor_(stateColor)
{
    eyebrow_ = new Mono(eyebrow);
    stateGroup_ = new QWidget;
    auto* group = new QHBoxLayout(stateGroup_);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(6);
    state_ = new Mono(state, std::nullopt, stateGroup_);
    dot_ = new StateDot(&stateColor_, stateGroup_);
    group->addWidget(state_, 0, Qt::AlignVCenter);
    group->addWidget(dot_, 0, Qt::AlignVCenter);

    auto* top = new QWidget;
    topRow_ = new RowOrColumnLayout(eyebrow_, stateGroup_, 24, 6, top);
    title_ = new ThemeText({.weight = QFont::Bold, .elide = Qt::ElideRight, .leastScale = 0.5}, localized(title));

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(top);
    column_->addWidget(title_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    restyle();
    DeckFlags::watch(*this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
}

double ToolHero::titleSize() const
{
    // Narrow is tested first and wins when compact is set as well: 22, not 26.
    if (DeckFlags::narrow(*this))
        return 22;
    return DeckFlags::compact(*this) ? 26 : 36;
}

double ToolHero::spacing() const
{
    return DeckFlags::compact(*this) ? 13 : 18;
}

void ToolHero::restyle()
{
    const bool narrow = DeckFlags::narrow(*this);
    ThemeText::Style style = title_->style();
    style.size = titleSize();
    // Relative to the theme: a tracking of 0.5 gives -0.9 normally and -0.1 when narrow.
    style.letterSpacing = Theme::resolved().tracking + (narrow ? -0.6 : -1.4);
    title_->setStyle(style);
    column_->setSpacing(int(spacing()));
    // Title size and spacing both feed heightForWidth, so the parent layout has to ask again.
    updateGeometry();
}

void ToolHero::setEyebrow(const QString& eyebrow)
{
    eyebrow_->setText(localized(eyebrow));
    topRow_->invalidate();
}

void ToolHero::setState(const QString& state, const QColor& color)
{
    state_->setText(localized(state));
    // Must be stored before the dot repaints, because the dot reads this very member.
    stateColor_ = color;
    dot_->update();
    topRow_->invalidate();
}

void ToolHero::setTitle(const QString& title)
{
    title_->setText(localized(title));
}

bool ToolHero::stateBesideEyebrow() const
{
    return topRow_->fitsInRow(width());
}

int ToolHero::heightForWidth(int width) const
{
    // A top row 12 high and a title hint of 44 give 12 + 18 + 44 = 74 when not compact.
    return topRow_->heightForWidth(width) + int(spacing()) + title_->sizeHint().height();
}

} // namespace tarnwick
