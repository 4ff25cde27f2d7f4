/*
 * Lays a scrim, a centred card and the card's cached shadow over the parent widget, and fades the
 * whole in and out. Three event filters drive it: the parent's resizes and the card's layout
 * requests lead to placeCard, while key presses caught at the application lead to dismiss.
 * placeCard sets the card's geometry, from which paintEvent places the shadow. dismiss only runs
 * the callback; taking the host away needs a separate call to leave, after which the host deletes
 * itself.
 */
#include "ui/chrome/OverlayHost.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/kit/DelayedFocus.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Motion.h"
#include "ui/kit/SeparableBlur.h"
#include "ui/kit/ViewEnvironment.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kScrimOpacity = 0.38;
constexpr double kShadowOpacity = 0.45;
constexpr double kShadowRadius = 24;
constexpr double kShadowDrop = 10;

QPainterPath cardShape(const QRectF& rect)
{
    const double radius = OverlayHost::cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    return shape;
}

// The card: the theme's base colour in the rounded shape, the content laid
// out inside.
class Card : public QWidget {
public:
    // Without margins or spacing, the size hint that placeCard reads comes from the content alone.
    explicit Card(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(cardShape(QRectF(rect())), Theme::base().resolve());
    }
};

// The card's 1-point stroke, laid over the content so nothing covers it.
class CardRim : public QWidget {
public:
    explicit CardRim(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.setBrush(Qt::NoBrush);
        // A 1-point pen is centred on its path, so the half-point inset keeps the whole stroke
        // inside the widget; on the edge itself, its outer half would be clipped.
        painter.drawPath(cardShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
};

} // namespace

OverlayHost::OverlayHost(bool isBlocking, std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , blocking_(isBlocking)
    , onDismiss_(std::move(onDismiss))
    , card_(new Card(this))
    , rim_(new CardRim(card_))
{
    ViewEnvironment::set<SheetDismissKey>(*card_, [this] { dismiss(); });
    ViewEnvironment::set<OnGlassKey>(*card_, false);
    card_->installEventFilter(this);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    raise();
    // Keys go to the focused widget, which need not lie inside the host, so the filter sits on the
    // application. catchingEscape_ records it for whichever of leave and the destructor comes
    // first.
    qApp->installEventFilter(this);
    catchingEscape_ = true;

    const auto restyle = [this] {
        // The corner radius can differ between styles, so the shadow is made anew, and the content
        // may ask for another size.
        shadow_ = QImage();
        placeCard();
        update();
        card_->update();
    };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, restyle);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
    placeCard();
}

OverlayHost::~OverlayHost()
{
    if (catchingEscape_)
        qApp->removeEventFilter(this);
}

double OverlayHost::cornerRadius() { return Theme::isInstrument() ? 20 : Theme::isTeenage() ? 14 : 16; }

void OverlayHost::setContent(QWidget* content)
{
    if (content == content_)
        return;
    // Deletion waits for the event loop, so this can be called from one of the old view's own
    // signals.
    if (content_)
        content_->deleteLater();
    content_ = content;
    if (content) {
        card_->layout()->addWidget(content);
        content->show();
    }
    placeCard();
}

void OverlayHost::dismiss()
{
    if (onDismiss_)
        onDismiss_();
}

void OverlayHost::placeCard()
{
    const QSize room = rect().marginsRemoved(QMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding)).size();
    const QSize wanted = content_ ? card_->sizeHint().expandedTo(card_->minimumSizeHint()) : QSize(0, 0);
    // In a host of 800 by 600 the room is 776 by 576, so content asking for 500 by 700 gets 500 by
    // 576 at (150, 12). A host smaller than its padding would give a negative room, which is
    // raised to zero here.
    const QSize size = wanted.boundedTo(room.expandedTo(QSize(0, 0)));
    const QRect frame(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    if (card_->geometry() != frame)
        card_->setGeometry(frame);
    rim_->setGeometry(card_->rect());
    // Content added after the rim is stacked above it and would cover the stroke.
    rim_->raise();
    update();
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeCard();
        return false;
    }
    // Content that changes its size hint makes the layout post this request. Returning false lets
    // the card still handle it.
    if (watched == card_ && event->type() == QEvent::LayoutRequest) {
        placeCard();
        return false;
    }
    if (takesEscape(watched, event)) {
        dismiss();
        return true;
    }
    return false;
}

bool OverlayHost::takesEscape(QObject* watched, QEvent* event) const
{
    if (event->type() != QEvent::KeyPress || blocking_)
        return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    // Only a key for this window, and not while a menu, a popover or a
    // dialog has it: their Escape closes them.
    const auto* receiver = qobject_cast<const QWidget*>(watched);
    // The application filter also sees the key on its way to the QWindow, which is no QWidget: the
    // cast gives null there, so only the delivery to a widget counts.
    return receiver && receiver->window() == window() && !QApplication::activePopupWidget()
           && !QApplication::activeModalWidget();
}

void OverlayHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void OverlayHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(255 * kScrimOpacity))));

    const QRect frame = card_->geometry();
    if (frame.isEmpty())
        return;
    const double sigma = SeparableBlur::sigmaOfRadius(kShadowRadius);
    // A Gaussian blur has all but faded out at three sigma, so this margin keeps the shadow from
    // being cut off at the image's edge.
    const int margin = int(std::ceil(3 * sigma));
    const qreal ratio = devicePixelRatioF();
    // Blurring is costly, so the picture is kept until the card's size, its radius or the screen's
    // ratio changes; moving the card alone reuses it.
    if (shadow_.isNull() || shadowSize_ != frame.size() || shadowRadius_ != cornerRadius()
        || shadow_.devicePixelRatio() != ratio) {
        QImage shape(((QSizeF(frame.size()) + QSizeF(2 * margin, 2 * margin)) * ratio).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
        shape.setDevicePixelRatio(ratio);
        shape.fill(Qt::transparent);
        {
            QPainter shapePainter(&shape);
            shapePainter.setRenderHint(QPainter::Antialiasing);
            shapePainter.fillPath(cardShape(QRectF(QPointF(margin, margin), QSizeF(frame.size()))),
                                  QColor(0, 0, 0, int(std::lround(255 * kShadowOpacity))));
        }
        // The blur works on device pixels, so sigma grows with the ratio. The block above has
        // ended its painter before the image is read.
        shadow_ = SeparableBlur::blurred(shape, sigma * ratio);
        shadowSize_ = frame.size();
        shadowRadius_ = cornerRadius();
    }
    painter.drawImage(QPointF(frame.left() - margin, frame.top() - margin + kShadowDrop), shadow_);
}

// QWidget ignores these events by default, which would pass them on to the parent; accepting them
// stops them here.
void OverlayHost::mousePressEvent(QMouseEvent* event) { event->accept(); }
void OverlayHost::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void OverlayHost::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void OverlayHost::wheelEvent(QWheelEvent* event) { event->accept(); }

double OverlayHost::opacity() const { return effect_ ? effect_->opacity() : 1.0; }

void OverlayHost::enter()
{
    show();
    raise();
    if (Motion::reduced())
        return;
    fade(1, {});
}

void OverlayHost::leave()
{
    if (leaving_)
        return;
    // Set first, so a second call neither restarts the fade nor schedules another deletion.
    leaving_ = true;
    // The sheet is closed: its field must not take the keyboard back while
    // the host fades.
    stopDelayedFocus(*this);
    if (catchingEscape_) {
        qApp->removeEventFilter(this);
        catchingEscape_ = false;
    }
    if (Motion::reduced() || !isVisible()) {
        hide();
        deleteLater();
        return;
    }
    fade(0, [this] {
        hide();
        deleteLater();
    });
}

void OverlayHost::fade(double to, std::function<void()> finished)
{
    // A running fade is picked up where it stands: leaving halfway through the entry starts at 0.5
    // and still takes the full 120 ms.
    const double from = effect_ ? effect_->opacity() : (to > 0 ? 0.0 : 1.0);
    if (animation_)
        animation_->stop();
    if (!effect_) {
        effect_ = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect_);
    }
    effect_->setOpacity(from);
    auto* animation = new QPropertyAnimation(effect_, "opacity", this);
    animation->setDuration(kFadeMilliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, [this, to, finished = std::move(finished)] {
        // A host drawn at full opacity needs no effect, which would draw it
        // through an offscreen picture.
        if (to >= 1)
            setGraphicsEffect(nullptr);
        if (finished)
            finished();
    });
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tarnwick
