/*
 * Lets the user pick where shares go, as a short row of chips or as one menu button. A background
 * look finds which destinations are set up; offered() narrows that to the shown ones, and
 * rebuild() makes the matching controls. A pick goes through choose() into the shared state, whose
 * signals come back to follow() and to the chips, so the controls read the current destination
 * from the state and keep no copy. rebuild() replaces controls when the offer may have changed,
 * while follow() only refreshes those that stand.
 */
#include "ui/shelf/ShareDestinationSwitch.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "platform/files/NativePath.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/sharing/ShareSetUp.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/EasedValue.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/shelf/ShelfLook.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <cmath>

namespace tarnwick {
namespace {

// The current name is heavier, so size hints ask for the current font whatever the state;
// otherwise a chip would change width when picked.
QFont chipFont(bool current)
{
    QFont font = Typography::contentFont(10, current ? QFont::DemiBold : QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

QColor onAccent() { return QColor(QRgb(Theme::onAccentRGB())); }

} // namespace

// One destination of the inline row: its short name on the accent when
// current, else dim on nothing.
// A change of destination eases the accent off the old chip and onto the
// new one.
class ShareDestinationSwitch::Chip : public QAbstractButton {
public:
    // current() reads app_ and destination_, so both must stay declared before lit_. The ease
    // starts at its end value, so a rebuilt row appears settled instead of fading in.
    Chip(const AppState& app, ShareDestination destination)
        : app_(app), destination_(destination), lit_(new EasedValue(current() ? 1 : 0, this))
    {
        setText(destination.shortName());
        setToolTip(destination.title());
        setAccessibleName(localizedFilled(QStringLiteral("Share to %@"), {destination.title()}));
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
        connect(lit_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
        connect(&app.sharing(), &Sharing::shareDestinationChanged, this,
                [this] { lit_->moveTo(current() ? 1 : 0, kChange, EasedValue::easeInOut(), true); });
    }

    bool current() const { return app_.sharing().shareDestination() == destination_; }
    QSize sizeHint() const override
    {
        // Measured in the heavier font. The 14 leaves 7 on each side of the centred text, the 4
        // leaves 2 above and below.
        const QFontMetricsF metrics(chipFont(true));
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 14, int(std::ceil(metrics.height())) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double lit = lit_->value();
        if (lit > 0) {
            const double radius = ShelfLook::byStyle(9, 3, 5);
            QPainterPath pill;
            pill.addRoundedRect(QRectF(rect()), radius, radius);
            painter.fillPath(pill, DeckColors::at(Theme::accent(), lit));
        }
        painter.setFont(chipFont(current()));
        // The ink is mixed by the same value that fades the pill in, so text and ground change
        // together; the font weight switches at once.
        painter.setPen(mixed(Theme::sidebarTextDim(0.9).resolve(), onAccent(), lit));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    static constexpr std::chrono::milliseconds kChange{120};

    const AppState& app_;
    ShareDestination destination_;
    EasedValue* lit_;
};

// The menu button's face: the current short name and a chevron on the
// accent.
class ShareDestinationSwitch::MenuLabel : public QWidget {
public:
    // Mouse events pass through the label to the button that carries it.
    explicit MenuLabel(const AppState& app) : app_(app) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(chipFont(true));
        const double text = metrics.horizontalAdvance(app_.sharing().shareDestination().shortName());
        // Text, a gap of 3, the chevron's 7 and padding of 7 at both ends. A name 30 wide gives
        // 54; paintEvent() takes off the padding and has 40 left for 30 + 3 + 7. Change these
        // numbers in both places.
        return QSize(int(std::ceil(text + 3 + 7 + 14)), int(std::ceil(metrics.height())) + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = ShelfLook::byStyle(10, 4, 6);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(pill, Theme::accent());
        painter.setFont(chipFont(true));
        painter.setPen(onAccent());
        const QRectF inside = QRectF(rect()).adjusted(7, 3, -7, -3);
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, app_.sharing().shareDestination().shortName());
        GlyphImage::paint(painter, QRectF(inside.right() - 7, inside.center().y() - 3.5, 7, 7),
                          QStringLiteral("chevron.down"), onAccent(), false);
    }

private:
    const AppState& app_;
};

ShareDestinationSwitch::ShareDestinationSwitch(AppState& app, QWidget* parent)
    : QWidget(parent), app_(app), row_(new QHBoxLayout(this)), fade_(new QGraphicsOpacityEffect(this))
{
    row_->setSpacing(1);
    setGraphicsEffect(fade_);
    // A destination turned on or given an account may have been set up
    // meanwhile (an rclone remote made in a terminal).
    for (const auto changed : {&Sharing::shareShownChanged, &Sharing::shareRemotesChanged})
        connect(&app_.sharing(), changed, this, [this] {
            // The last answer is used at once with the new settings, and the look that follows
            // rebuilds again only if it finds something else.
            rebuild();
            lookAgain();
        });
    connect(&app_.sharing(), &Sharing::shareDestinationChanged, this, &ShareDestinationSwitch::follow);
    connect(&app_.sharing(), &Sharing::isSharingChanged, this, &ShareDestinationSwitch::follow);
    // No look has answered yet, so this first build has an empty offer and makes no chips.
    rebuild();
    lookAgain();
}

QList<ShareDestination> ShareDestinationSwitch::offered() const
{
    // An unset setUp_ means no answer yet, an empty set means nothing was found; both give an
    // empty offer.
    return setUp_ ? ShareService::offered(app_.sharing().shareShown(), *setUp_) : QList<ShareDestination>();
}

void ShareDestinationSwitch::lookAgain()
{
    // Each look takes a number. If look 1 answers after look 2 has started, looks_ is 2 and the
    // late answer is dropped.
    const quint64 look = ++looks_;
    // The coroutine lambda captures nothing: its parameters are copied into the coroutine's frame,
    // while captures would die with the temporary lambda at the first suspension. The guarded
    // pointer turns null if the switch is destroyed during the wait.
    [](QPointer<ShareDestinationSwitch> view, quint64 look) -> QCoro::Task<> {
        // The desktop's sync clients keep their folders in the home folder.
        QCoro::Task<QSet<ShareDestination>> looking =
            onWorkPool([] { return ShareService::setUpDestinations(fileURL(QDir::homePath())); });
        const QSet<ShareDestination> setUp = co_await std::move(looking);
        // The null test must come first, since the others read through the pointer. On the first
        // answer setUp_ is unset, which differs even from an empty set, so that answer is stored
        // too.
        if (!view || look != view->looks_ || setUp == view->setUp_)
            co_return;
        view->setUp_ = setUp;
        view->rebuild();
    }(QPointer<ShareDestinationSwitch>(this), look);
}

double ShareDestinationSwitch::opacity() const { return fade_->opacity(); }

void ShareDestinationSwitch::buildMenu(MenuModel& menu)
{
    for (const ShareDestination destination : offered()) {
        MenuEntry& entry = menu.item(destination.title(), true, [this, destination] { choose(destination); });
        if (destination == app_.sharing().shareDestination())
            entry.state = Qt::Checked;
    }
}

// Deletes the old controls at once and builds anew from the offer. The destination signal is wired
// to follow() and not to this, so it does not delete the chip whose click is still being handled.
void ShareDestinationSwitch::rebuild()
{
    qDeleteAll(buttons_);
    buttons_.clear();
    delete menu_;
    // follow() and paintEvent() take a non-null menu_ as the sign that the menu stands, so it must
    // not keep the deleted address.
    menu_ = nullptr;
    const QList<ShareDestination> shown = offered();
    if (shown.size() <= 2) {
        // The margin of 1 keeps the chips off the frame that paintEvent() draws; the menu button
        // paints its own pill and needs none.
        row_->setContentsMargins(1, 1, 1, 1);
        for (const ShareDestination destination : shown) {
            auto* chip = new Chip(app_, destination);
            connect(chip, &QAbstractButton::clicked, this, [this, destination] { choose(destination); });
            row_->addWidget(chip);
            buttons_.append(chip);
        }
    } else {
        row_->setContentsMargins(0, 0, 0, 0);
        menu_ = new ThemedMenuButton([this](MenuModel& menu) { buildMenu(menu); });
        menu_->setLabel(new MenuLabel(app_));
        row_->addWidget(menu_);
    }
    // Gives a newly made menu button its help text and accessible name.
    follow();
}

void ShareDestinationSwitch::follow()
{
    // Disabling the switch disables its child controls as well, so no chip or menu needs its own
    // check for a running share.
    setEnabled(!app_.sharing().isSharing());
    fade_->setOpacity(app_.sharing().isSharing() ? 0.5 : 1.0);
    const QString title = app_.sharing().shareDestination().title();
    if (menu_) {
        menu_->setToolTip(localizedFilled(QStringLiteral("Share to %@"), {title}));
        menu_->setAccessibleName(localizedFilled(QStringLiteral("Share destination: %@"), {title}));
        // The label's width depends on the current short name, so the layout has to measure it
        // again.
        menu_->updateGeometry();
    }
    update();
    for (QAbstractButton* button : std::as_const(buttons_))
        button->update();
}

void ShareDestinationSwitch::choose(ShareDestination destination)
{
    if (destination != app_.sharing().shareDestination())
        app_.sharing().setShareDestination(destination);
    app_.save();
}

void ShareDestinationSwitch::paintEvent(QPaintEvent*)
{
    // Nothing set up draws nothing, not even the frame.
    if (menu_ || buttons_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = ShelfLook::byStyle(10, 4, 6);
    // Set in by half a unit so the stroke of width 1 falls inside the widget: at width 100 its
    // centre runs from 0.5 to 99.5 and it covers 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, DeckColors::at(Theme::sidebarCard().resolve(), 0.6));
    painter.setPen(QPen(DeckColors::at(Theme::sidebarStroke(0.45).resolve(), 0.7), 1));
    painter.drawPath(shape);
}

} // namespace tarnwick
