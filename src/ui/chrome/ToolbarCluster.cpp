/*
 * Lays controls out in a row and paints what lies behind them in one of two ways: paintEvent fills
 * a plain rounded shape, while an island is drawn by a graphics effect around the whole widget.
 * Both read the theme as they paint, so restyle only has to ask for a repaint and let the effect
 * measure its shadows again.
 */
#include "ui/chrome/ToolbarCluster.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/chrome/ToolbarIsland.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr int kSpacing = 2;
constexpr int kPadding = 4;

// Paints the island behind the row and the row over it; the island's
// shadows fall outside the row, where the row itself could not paint.
class IslandEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    // The theme's flatness and the appearance decide how far the shadows reach.
    void restyle()
    {
        // Qt keeps the effect's bounds, so a changed reach has to be announced or the new shadows
        // could be cut off.
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override
    {
        return rect.marginsAdded(ToolbarIsland::reach(Theme::isDark()));
    }

protected:
    void draw(QPainter* painter) override
    {
        // The island goes first, so the row's own picture lands on top of it.
        ToolbarIsland::paint(*painter, sourceBoundingRect(Qt::LogicalCoordinates), Theme::isDark());
        drawSource(painter);
    }
};

} // namespace

ToolbarCluster::ToolbarCluster(bool showsBackground, bool padded, bool island, QWidget* parent)
    : QWidget(parent), showsBackground_(showsBackground), island_(island), row_(new QHBoxLayout(this))
{
    row_->setSpacing(kSpacing);
    // Two buttons 32 points wide in a padded row make 4 + 32 + 2 + 32 + 4 = 74 points.
    row_->setContentsMargins(padded ? kPadding : 0, 0, padded ? kPadding : 0, 0);
    row_->setAlignment(Qt::AlignVCenter);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (island_)
        setGraphicsEffect(new IslandEffect(this));
    const auto restyle = [this] { this->restyle(); };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, restyle);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
}

void ToolbarCluster::restyle()
{
    // IslandEffect has no Q_OBJECT, so qobject_cast cannot find it. Without an island the result
    // is null.
    if (auto* island = dynamic_cast<IslandEffect*>(graphicsEffect()))
        island->restyle();
    update();
}

void ToolbarCluster::addControl(QWidget* control) { row_->addWidget(control, 0, Qt::AlignVCenter); }

void ToolbarCluster::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new appearance comes as a new palette.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void ToolbarCluster::paintEvent(QPaintEvent*)
{
    if (island_ || !showsBackground_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Theme::elevated().resolve());
}

} // namespace tarnwick
