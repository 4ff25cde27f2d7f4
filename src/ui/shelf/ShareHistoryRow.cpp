/*
 * Shows one past share as a card and copies its link on a click. The look is never edited in
 * place: refresh() builds a new one from the item, the clock and the state's copied mark, and
 * hands it to the card. Copying only marks the item in the state, and the state's signal then
 * brings the row back to refresh(). Hovering drives two things together, the close button's
 * visibility and an eased wash. The context menu offers copying and removal too, along with
 * settings for the whole history.
 */
#include "ui/shelf/ShareHistoryRow.h"

#include "core/theme/ThemeRoles.h"
#include "platform/desktop/Workspace.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/time/Clock.h"
#include "remote/sharing/ShareDestination.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/ActivationSwitch.h"
#include "ui/kit/EasedValue.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/menus/MenuModel.h"
#include "ui/shelf/ShareCard.h"
#include "ui/shelf/ShareCloseButton.h"
#include "ui/shelf/ShelfLook.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// The name, its extension (the last dot and what follows) dimmed; whole
// when there is none.
QList<ShareCard::Part> nameParts(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // "photo.tar.gz" splits into "photo.tar" and ".gz". A name with no dot (-1), only a leading
    // one (".profile", 0) or a closing one ("notes.") stays whole.
    if (dot <= 0 || dot == name.size() - 1)
        return {{name, ShareCard::sidebarInk()}};
    return {{name.left(dot), ShareCard::sidebarInk()}, {name.mid(dot), ShareCard::sidebarDimInk()}};
}

constexpr std::chrono::milliseconds kHoverChange{120};

} // namespace

QColor ShareHistoryRow::copiedGreen() { return ActivationSwitch::activeGreen(); }

// close_ must stay declared before card_, because the card takes it as its trailing widget. The
// card starts with an empty look, which the final refresh() fills.
ShareHistoryRow::ShareHistoryRow(AppState& app, const SharedItem& item, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , item_(item)
    , close_(new ShareCloseButton(8, 18, localized(QStringLiteral("Remove from the shelf — the uploaded file and its link stay")),
                                  localizedFilled(QStringLiteral("Remove %@ from the share shelf"), {item.name})))
    , card_(new ShareCard({}, close_))
    , wash_(new EasedValue(0, this))
{
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setToolTip(localizedFilled(QStringLiteral("%@\nClick to copy the link"), {item.link}));
    setAccessibleName(localizedFilled(QStringLiteral("Copy link to %@"), {item.name}));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card_);
    close_->hide();
    connect(wash_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    connect(close_, &QAbstractButton::clicked, this, [this] { app_.sharing().removeShareHistory(item_.id); });
    // Each row hears this signal and compares the id itself, so a row that loses the mark returns
    // to its normal look.
    connect(&app_.sharing(), &Sharing::copiedShareIDChanged, this, &ShareHistoryRow::refresh);
    themedContextMenu(*this, [this](MenuModel& menu) { buildMenu(menu); });
    refresh();
}

void ShareHistoryRow::refresh()
{
    const bool copied = app_.sharing().copiedShareID() == item_.id;
    ShareCard::Look look{.valueSize = 13, .valueWeight = QFont::Normal, .value = nameParts(item_.name)};
    // This branch leaves progress unset and done false, so the card drops the finished ring while
    // the checkmark shows.
    if (copied) {
        look.tint = copiedGreen();
        look.symbol = QStringLiteral("checkmark");
        look.title = localized(QStringLiteral("Link copied"));
    } else {
        const std::optional<ShareDestination> destination = ShareDestination::fromShortName(item_.place);
        look.tint = destination ? destination->tint() : copiedGreen();
        look.symbol = destination ? destination->symbolName() : QStringLiteral("link");
        // The age is fixed as text here and does not advance until refresh() runs again.
        look.title = SharedItem::ageText(item_.date, app_.clock().date()) + QStringLiteral(" · ") + item_.place;
        look.progress = 1;
        look.done = true;
    }
    card_->setLook(look);
}

void ShareHistoryRow::copyLink()
{
    QGuiApplication::clipboard()->setText(item_.link);
    app_.sharing().markShareCopied(item_.id);
}

void ShareHistoryRow::buildMenu(MenuModel& menu)
{
    menu.item(localized(QStringLiteral("Copy Link")), true, [this] { copyLink(); });
    // Strict parsing leaves a malformed link invalid, so it gets no browser entry. QUrl lowercases
    // the scheme, so "HTTPS" matches as well.
    const QUrl link(item_.link, QUrl::StrictMode);
    if (link.isValid() && (link.scheme() == u"http" || link.scheme() == u"https"))
        menu.item(localized(QStringLiteral("Open in Browser")), true, [link] { Workspace::open(link); });
    menu.separator();
    // The removal and limit actions capture the id and the state instead of the row, so they do
    // not depend on the row still existing when they run.
    const QUuid id = item_.id;
    AppState& app = app_;
    menu.item(localized(QStringLiteral("Remove from History")), true,
              [&app, id] { app.sharing().removeShareHistory(id); });
    // No id here stands for the whole history.
    menu.item(localized(QStringLiteral("Clear History")), true,
              [&app] { app.sharing().removeShareHistory(std::nullopt); });
    menu.separator();
    menu.submenu(localized(QStringLiteral("Keep Recent Links")), [&app](MenuModel& limits) {
        for (int count = 1; count <= 10; ++count) {
            MenuEntry& entry =
                limits.item(QString::number(count), true, [&app, count] { app.sharing().limitShareHistory(count); });
            if (count == app.sharing().shareHistoryLimit())
                entry.state = Qt::Checked;
        }
    });
}

double ShareHistoryRow::hoverWash() const { return wash_->value(); }

void ShareHistoryRow::paintEvent(QPaintEvent*)
{
    if (wash_->value() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = ShelfLook::shareRadius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    // The strength follows the ease: halfway in, 0.5 gives an opacity of 0.025.
    painter.fillPath(shape, DeckColors::at(Theme::sidebarText(1).resolve(), 0.05 * wash_->value()));
}

void ShareHistoryRow::mousePressEvent(QMouseEvent* event)
{
    // Taken here, so the release that copies comes back to the row.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void ShareHistoryRow::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Releasing outside the row cancels the copy. Meta is left out because Qt on macOS reports the
    // Control key as Meta, and a Control-click there is a context click.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::MetaModifier) && rect().contains(event->pos()))
        copyLink();
}

void ShareHistoryRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    // Moving onto the close button, a child of the row, sends the row no leave event, so the
    // button stays while the pointer is on it.
    close_->show();
    wash_->moveTo(1, kHoverChange, EasedValue::easeInOut(), true);
}

void ShareHistoryRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    close_->hide();
    wash_->moveTo(0, kHoverChange, EasedValue::easeInOut(), true);
}

} // namespace tarnwick
