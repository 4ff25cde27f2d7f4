#include "ui/command/AssistantDropdownPanel.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "ui/chrome/GlassBackdrop.h"
#include "ui/command/AssistantDropdown.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

AssistantDropdownPanel::Placement AssistantDropdownPanel::placement(double windowWidth, const QRectF& field)
{
    const double width = std::max(kLeastWidth, field.width());
    double x = std::min(field.left(), windowWidth - width - kEdgeInset);
    x = std::max(x, kEdgeInset);
    return {width, QPointF(x, field.top() + field.height() + kGap)};
}

AssistantDropdownPanel& AssistantDropdownPanel::shared()
{
    static auto* panel = new AssistantDropdownPanel;
    return *panel;
}

AssistantDropdownPanel::AssistantDropdownPanel(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock))
{
}

AssistantDropdownPanel::~AssistantDropdownPanel()
{
    if (panel_)
        delete panel_.data();
}

void AssistantDropdownPanel::update(QWidget* window, VoiceSession* session, const std::optional<QRect>& field,
                                    bool shown)
{
    if (!window || !session || !field || !shown) {
        hide();
        return;
    }
    const Placement place = placement(window->width(), QRectF(*field));
    anchor_ = place.anchor;
    if (!panel_) {
        panel_ = new QWidget(window);
        panel_->setObjectName(QStringLiteral("assistantDropdownPanel"));
        panel_->setAttribute(Qt::WA_ShowWithoutActivating);
        panel_->setFocusPolicy(Qt::NoFocus);
    }
    if (!card_ || session_ != session || width_ != place.width) {
        delete card_.data();
        card_ = new AssistantDropdown(*session, place.width, clock_, panel_);
        ++cardBuilds_;
        session_ = session;
        width_ = place.width;
        connect(card_, &AssistantDropdown::sizeChanged, this, [this](QSize size) { resize(size); });
        card_->setBackdrop(backdrop_);
        card_->show();
    }
    window_ = window;
    if (panel_->parentWidget() != window)
        panel_->setParent(window);
    resize(card_->sizeHint());
    panel_->show();
    panel_->raise();
}

void AssistantDropdownPanel::resize(QSize size)
{
    if (!panel_ || size.width() <= 0 || size.height() <= 0)
        return;
    const int p = AssistantDropdown::padding();
    panel_->setGeometry(QRect(QPoint(int(std::lround(anchor_.x())) - p, int(std::lround(anchor_.y())) - p), size));
    if (card_)
        card_->setGeometry(QRect(QPoint(0, 0), size));
    refreshBackdrop(QSizeF(size.width() - 2 * p, size.height() - 2 * p));
}

void AssistantDropdownPanel::refreshBackdrop(QSizeF cardSize)
{
    if (Theme::resolved().glass && window_) {
        // The piece of the picture the window's glass shows under the card,
        // measured on the widget that shows it.
        const GlassBackdrop* glass = window_->findChild<GlassBackdrop*>();
        const QWidget* canvas = glass ? static_cast<const QWidget*>(glass) : window_.data();
        const QPointF origin = canvas == window_ ? QPointF() : QPointF(canvas->mapTo(window_, QPoint(0, 0)));
        const QRectF under(anchor_ - origin, cardSize);
        setBackdrop(GlassBackdrop::crop(Theme::isDark(), canvas->width(), canvas->height(), under));
        return;
    }
    setBackdrop({});
}

void AssistantDropdownPanel::setBackdrop(const QImage& backdrop)
{
    if (backdrop == backdrop_)
        return;
    backdrop_ = backdrop;
    if (card_)
        card_->setBackdrop(backdrop_);
    Q_EMIT backdropChanged();
}

void AssistantDropdownPanel::hide()
{
    if (!panel_)
        return;
    panel_->hide();
    delete card_.data();
    session_ = nullptr;
}

} // namespace tarnwick
