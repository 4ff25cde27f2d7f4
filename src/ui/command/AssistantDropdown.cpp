#include "ui/command/AssistantDropdown.h"

#include "core/theme/Appearance.h"
#include "core/theme/GlassColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/chrome/ModuleEdge.h"
#include "ui/chrome/ToolbarIsland.h"
#include "ui/command/AssistantPhaseView.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/IconShadow.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {

int AssistantDropdown::padding() { return Theme::resolved().flat ? 0 : 16; }

double AssistantDropdown::radius() { return ToolbarIsland::islandRadius(); }

AssistantDropdown::Border AssistantDropdown::border(bool dark)
{
    const ThemeSpec theme = Theme::resolved();
    if (theme.flat || !dark)
        return Border::none;
    return theme.glass ? Border::moduleEdge : Border::gradientLine;
}

std::optional<AssistantDropdown::Shadow> AssistantDropdown::shadow(bool dark)
{
    const ThemeSpec theme = Theme::resolved();
    if (!theme.flat && !dark)
        return std::nullopt;
    if (theme.flat)
        return Shadow{Qt::transparent, theme.glass ? 10.0 : 2.5, theme.glass ? 4.0 : 1.0};
    if (theme.glass)
        return Shadow{QColor::fromRgbF(0, 0, 0, 0.28f), 10, 4};
    return Shadow{Theme::islandShadow().resolve(dark), 2.5, 1};
}

AssistantDropdown::AssistantDropdown(VoiceSession& session, double width, std::shared_ptr<Clock> clock,
                                     QWidget* parent)
    : QWidget(parent)
    , width_(width)
    , view_(new AssistantPhaseView(session, width, std::move(clock), this))
    , edge_(new ModuleEdge(radius(), this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    connect(view_, &AssistantPhaseView::heightChanged, this, &AssistantDropdown::relayout);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &AssistantDropdown::relayout);
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, &AssistantDropdown::relayout);
    relayout();
}

AssistantDropdown::~AssistantDropdown() = default;

QRect AssistantDropdown::cardRect() const
{
    const int inset = padding();
    return QRect(inset, inset, int(std::lround(width_)),
                 std::min(view_->heightForWidth(int(std::lround(width_))), kMostHeight));
}

QSize AssistantDropdown::sizeHint() const
{
    const QRect card = cardRect();
    return card.size() + 2 * QSize(padding(), padding());
}

bool AssistantDropdown::showsModuleEdge() const { return !edge_->isHidden(); }

void AssistantDropdown::relayout()
{
    const QRect card = cardRect();
    view_->setGeometry(card);
    edge_->setRadius(radius());
    edge_->setGeometry(card);
    edge_->setVisible(border(Theme::isDark()) == Border::moduleEdge);
    const QSize size = sizeHint();
    if (size != reported_) {
        reported_ = size;
        Q_EMIT sizeChanged(size);
    }
    update();
}

void AssistantDropdown::setBackdrop(const QImage& backdrop)
{
    if (backdrop == backdrop_)
        return;
    backdrop_ = backdrop;
    update();
}

void AssistantDropdown::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        relayout();
}

void AssistantDropdown::paintEvent(QPaintEvent*)
{
    ++paints_;
    const bool dark = Theme::isDark();
    const ThemeSpec theme = Theme::resolved();
    const QRectF card = cardRect();
    QPainterPath shape;
    shape.addRoundedRect(card, radius(), radius());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Beneath the card: its volume or its shadow.
    if (const std::optional<Shadow> drop = shadow(dark)) {
        if (drop->color.alpha() > 0) {
            const QString key = QStringLiteral("dropdown:%1x%2:%3").arg(card.width()).arg(card.height()).arg(radius());
            IconShadow::paintCached(
                painter, card.translated(0, drop->offset), key,
                [&](QPainter& target, const QRectF& frame) {
                    target.setRenderHint(QPainter::Antialiasing);
                    QPainterPath moved;
                    moved.addRoundedRect(frame, radius(), radius());
                    target.fillPath(moved, Qt::black);
                },
                withOpacity(drop->color, 1.0), drop->radius, drop->color.alphaF());
        }
    } else {
        ToolbarIsland::volumeShadows(painter, shape, theme.glass);
    }

    painter.save();
    painter.setClipPath(shape);
    if (theme.glass) {
        if (!backdrop_.isNull())
            painter.drawImage(card, backdrop_);
        else
            painter.fillPath(shape, withOpacity(Theme::elevated().resolve(dark), 0.9));
        if (theme.flat)
            ToolbarIsland::flatFill(painter, shape, dark);
        else
            painter.fillPath(shape, Theme::glassColor(GlassSurface::island).resolve(dark));
    } else {
        painter.fillPath(shape, Theme::toolbarFill().resolve(dark));
    }
    painter.restore();

    if (border(dark) == Border::gradientLine) {
        QPainterPath line;
        line.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius() - 0.5, radius() - 0.5);
        QLinearGradient gradient(card.topLeft(), card.bottomLeft());
        gradient.setColorAt(0, Theme::islandEdgeTop().resolve(dark));
        gradient.setColorAt(1, Theme::islandEdgeBottom().resolve(dark));
        QPen pen(QBrush(gradient), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawPath(line);
    }
}

} // namespace tarnwick
