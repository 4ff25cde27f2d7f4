/*
 * Fills the share section from the state's Sharing object and sends the user's actions back to it.
 * The constructor builds the blocks, connects the Sharing signals to the follow methods and then
 * runs those methods for a first fill, so the builders must come first. Stop, Dismiss, Send and a
 * drop call Sharing, and the share widgets catch up when its signals run a follow method.
 * followCards writes both cards and starts a fade when a run begins or ends; followQueue and
 * followHistory drop their rows and build new ones. refreshAges loops beside this as a coroutine.
 */
#include "ui/shelf/ShareShelf.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EasedValue.h"
#include "ui/kit/ThemeText.h"
#include "ui/shelf/ShareCard.h"
#include "ui/shelf/ShareCloseButton.h"
#include "ui/shelf/ShareHistoryRow.h"
#include "ui/shelf/ShareQueueRow.h"
#include "ui/shelf/ShareTexts.h"
#include "ui/shelf/ShelfLook.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace tarnwick {
namespace {

// Keeps the local files in the order the drag lists them, so a file dragged together with a web
// link gives just the file. Null data gives an empty list, which eventFilter treats as a refusal.
QList<QUrl> fileURLs(const QMimeData* data)
{
    QList<QUrl> files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url);
    return files;
}

// The dashed accent outline over the drop zone, at the opacity it is
// given; it takes no clicks and no drops.
class DropOutline : public QWidget {
public:
    // Holds a reference to the value, not a copy, so the EasedValue must outlive each paint. The
    // shelf owns it and repaints this widget on its changed signal.
    explicit DropOutline(const EasedValue& opacity, QWidget* parent) : QWidget(parent), opacity_(opacity)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (opacity_.value() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity_.value());
        QPen pen(Theme::accent(), 1.5);
        // Qt counts dashes in pen widths: 4 / 1.5 widths of a 1.5 pen make a dash of 4, and 3 /
        // 1.5 widths a gap of 3.
        pen.setDashPattern({4 / 1.5, 3 / 1.5});
        painter.setPen(pen);
        const double radius = ShelfLook::shareRadius();
        // The stroke is centred on its path, so the rectangle shrinks by half the pen, 0.75 on
        // each side, to keep the outline from being cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    }

private:
    const EasedValue& opacity_;
};

// Rows go later: the click that changed the list may still be running in
// one of them.
template <typename Row>
void dropRows(QList<Row*>& rows)
{
    for (Row* row : std::as_const(rows)) {
        // A row stays in its layout until it is deleted; once hidden it takes no room there, so
        // old and new rows are not seen together.
        row->hide();
        row->deleteLater();
    }
    rows.clear();
}

} // namespace

ShareShelf::ShareShelf(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    stack->addWidget(buildZone());
    stack->addWidget(buildFailure());
    stack->addWidget(buildQueue());
    history_ = new QWidget;
    auto* history = new QVBoxLayout(history_);
    history->setContentsMargins(0, 0, 0, 0);
    history->setSpacing(4);
    stack->addWidget(history_);

    // followCards reads all six of these fields, so one slot serves them; the list compiles
    // because the signals share one signature.
    for (const auto changed :
         {&Sharing::isSharingChanged, &Sharing::shareDestinationChanged, &Sharing::shareRunDestinationChanged,
          &Sharing::shareStatusChanged, &Sharing::shareFractionChanged, &Sharing::shareTotalChanged})
        connect(&app_.sharing(), changed, this, &ShareShelf::followCards);
    // The end of a run matters here too: an error that is still set shows again once nothing runs.
    connect(&app_.sharing(), &Sharing::isSharingChanged, this, &ShareShelf::followFailure);
    connect(&app_.sharing(), &Sharing::shareErrorChanged, this, &ShareShelf::followFailure);
    // Send is hidden during a run, so the queue block follows the run's start and end as well as
    // its own lists.
    connect(&app_.sharing(), &Sharing::isSharingChanged, this, &ShareShelf::followQueue);
    connect(&app_.sharing(), &Sharing::shareQueueChanged, this, &ShareShelf::followQueue);
    connect(&app_.sharing(), &Sharing::shareHistoryChanged, this, &ShareShelf::followHistory);
    // Signals report later changes only, so what the state already holds is read once by hand.
    followCards();
    followFailure();
    followQueue();
    followHistory();
    refreshAges();
}

// Puts both cards in one column, where followCards shows one and hides the other. Drags arrive at
// zone_, and the event filter installed here handles them in the shelf.
QWidget* ShareShelf::buildZone()
{
    zone_ = new QWidget;
    zone_->setAcceptDrops(true);
    zone_->setAccessibleName(localized(QStringLiteral("Share shelf: drop files to copy a link")));
    auto* column = new QVBoxLayout(zone_);
    column->setContentsMargins(0, 0, 0, 0);
    idle_ = new ShareCard({});
    stop_ = new ShareCloseButton(9, 20, localized(QStringLiteral("Stop sharing")), localized(QStringLiteral("Stop sharing")));
    connect(stop_, &QAbstractButton::clicked, this, [this] { app_.sharing().cancelShare(); });
    running_ = new ShareCard({}, stop_);
    running_->setAccessibleName(localized(QStringLiteral("Sharing progress")));
    column->addWidget(idle_);
    column->addWidget(running_);
    // Taken from the state before the first followCards, so a shelf opened during a run shows the
    // running card at once instead of fading it in.
    showsRunning_ = app_.sharing().isSharing();
    fade_ = new EasedValue(1, this);
    connect(fade_, &EasedValue::changed, this, &ShareShelf::followFade);
    outline_ = new EasedValue(0, this);
    // The outline is a child of the zone but not in its column, so no layout sizes it; eventFilter
    // does that on each resize.
    auto* outline = new DropOutline(*outline_, zone_);
    connect(outline_, &EasedValue::changed, outline, qOverload<>(&QWidget::update));
    zone_->installEventFilter(this);
    return zone_;
}

QWidget* ShareShelf::buildFailure()
{
    failure_ = new QWidget;
    auto* row = new QHBoxLayout(failure_);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(5);
    row->addWidget(new GlyphImage(QStringLiteral("exclamationmark.triangle.fill"), 10, Theme::danger()), 0, Qt::AlignTop);
    failureText_ = new ThemeText({.size = 9, .tracking = true, .ink = [] { return Theme::danger(); }, .wraps = true});
    // With its width hint ignored, a long message wraps within the shelf instead of widening it.
    failureText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(failureText_, 1, Qt::AlignTop);
    auto* dismiss = new ShareCloseButton(10, 16, localized(QStringLiteral("Dismiss")), localized(QStringLiteral("Dismiss")));
    // Clears the error in the state; the line itself hides when shareErrorChanged reaches
    // followFailure.
    connect(dismiss, &QAbstractButton::clicked, this, [this] { app_.sharing().setShareError(std::nullopt); });
    dismiss_ = dismiss;
    row->addWidget(dismiss_, 0, Qt::AlignTop);
    return failure_;
}

QWidget* ShareShelf::buildQueue()
{
    queue_ = new QWidget;
    auto* column = new QVBoxLayout(queue_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The rows have a layout of their own, so rebuilt rows land above the note and the Send button
    // rather than below them.
    queueRowsLayout_ = new QVBoxLayout;
    queueRowsLayout_->setSpacing(4);
    column->addLayout(queueRowsLayout_);
    waitingNote_ = new ThemeText({.size = 10, .face = ThemeText::Face::interface, .tracking = true,
                                  .ink = ShareCard::sidebarDimInk(), .wraps = true},
                                 pseudoMarked(localized(QStringLiteral("Will be added when the current send finishes"))));
    waitingNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(waitingNote_);
    auto* send = new QToolButton;
    send->setAutoRaise(true);
    send->setAccessibleName(localized(QStringLiteral("Send the waiting files")));
    QPalette palette = send->palette();
    palette.setColor(QPalette::ButtonText, Theme::accent());
    send->setPalette(palette);
    connect(send, &QAbstractButton::clicked, this, [this] { app_.sharing().sendReadyShares(); });
    send_ = send;
    column->addWidget(send_, 0, Qt::AlignLeft);
    return queue_;
}

double ShareShelf::outlineOpacity() const { return outline_->value(); }

void ShareShelf::setTargeted(bool targeted)
{
    // A repeated call must not start the animation again.
    if (targeted == targeted_)
        return;
    targeted_ = targeted;
    outline_->moveTo(targeted ? 1 : 0, 120ms, EasedValue::easeInOut(), true);
    // The idle card's symbol and words depend on targeted_, so it is written again.
    followCards();
}

// Acts for zone_ alone. Returning true ends a drag event here, while Resize goes on to the base
// class after the outline is fitted.
bool ShareShelf::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != zone_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        // DropOutline has no Q_OBJECT, so Qt's child search cannot tell it from other widgets and
        // dynamic_cast picks it out. Raising it keeps it drawn above the cards.
        for (QWidget* child : zone_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (dynamic_cast<DropOutline*>(child)) {
                child->setGeometry(zone_->rect());
                child->raise();
            }
        break;
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (fileURLs(drag->mimeData()).isEmpty()) {
            drag->ignore();
            return true;
        }
        drag->acceptProposedAction();
        setTargeted(true);
        return true;
    }
    case QEvent::DragMove:
        // The data needs no second look: Qt sends move events to a widget only after it has
        // accepted the enter.
        static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::DragLeave:
        setTargeted(false);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A drop ends the drag without a DragLeave, so the outline and the "Release" text are
        // reset here, even when the drop is then refused.
        setTargeted(false);
        const QList<QUrl> files = fileURLs(drop->mimeData());
        if (files.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        app_.sharing().shareSelection(files, std::nullopt);
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// Writes the hidden card as well as the shown one, so either is up to date at the moment a run
// starts or ends.
void ShareShelf::followCards()
{
    const ShareDestination chosen = app_.sharing().shareDestination();
    zone_->setToolTip(localizedFilled(QStringLiteral("Drop files here to copy a shareable link (%@)"), {chosen.title()}));
    idle_->setLook({.tint = chosen.tint(),
                    .symbol = targeted_ ? QStringLiteral("arrow.down") : chosen.symbolName(),
                    .title = chosen.title(),
                    .valueSize = 13,
                    .valueWeight = QFont::Normal,
                    .value = {{localized(targeted_ ? QStringLiteral("Release") : QStringLiteral("Drop files")),
                               ShareCard::sidebarInk()},
                              {QStringLiteral(" ") + localized(QStringLiteral("for a link")),
                               ShareCard::sidebarDimInk()}}});

    // A run keeps its own destination: choosing another one meanwhile changes the idle card and
    // the tooltip but not the running card. Without a run destination the chosen one stands in.
    const ShareDestination running = app_.sharing().shareRunDestination().value_or(chosen);
    // A fraction that is not a number says as little as none.
    std::optional<double> fraction = app_.sharing().shareFraction();
    if (fraction && !std::isfinite(*fraction))
        fraction.reset();
    const std::optional<qint64> total = app_.sharing().shareTotal();
    QList<ShareCard::Part> value;
    // Amounts need both a fraction and a total of at least one byte; otherwise the status stands
    // in, or "Preparing…" while that is empty. A fraction known without a total still goes to the
    // card as progress, and -1 is passed when there is none.
    if (!fraction || !total || *total < 1) {
        const QString status = app_.sharing().shareStatus().isEmpty()
            ? pseudoMarked(localized(QStringLiteral("Preparing…")))
            : app_.sharing().shareStatus();
        value = {{status, ShareCard::sidebarInk()}};
    } else {
        // The sent bytes are cut to a whole number: 0.5 of 3,000,000 is 1,500,000, shown as "1.5"
        // in the full ink and " / 3.0 MB" in the dim one.
        const auto [sent, of] = ShareTexts::shareAmountText(qint64(std::trunc(double(*total) * *fraction)), *total);
        value = {{sent, ShareCard::sidebarInk()}, {of, ShareCard::sidebarDimInk()}};
    }
    running_->setLook({.tint = running.tint(),
                       .symbol = running.symbolName(),
                       .title = pseudoMarked(localizedFilled(
                           QStringLiteral("%@ · %@"),
                           {localized(ShareTexts::shareCaption(app_.sharing().shareStatus())), running.shortName()})),
                       .progress = fraction.value_or(-1),
                       .valueSize = 14,
                       .valueWeight = QFont::DemiBold,
                       .value = value});
    running_->setAccessibleDescription(app_.sharing().shareStatus());
    idle_->setVisible(!app_.sharing().isSharing());
    running_->setVisible(app_.sharing().isSharing());
    // std::exchange stores the new state and returns the old one, so a fade starts only if the run
    // began or ended since the last call. Status and progress changes, which also come through
    // here, leave it alone.
    if (std::exchange(showsRunning_, app_.sharing().isSharing()) != app_.sharing().isSharing())
        fadeIn(app_.sharing().isSharing() ? running_ : idle_);
}

double ShareShelf::contentOpacity() const { return fading_ ? fade_->value() : 1.0; }

void ShareShelf::fadeIn(ShareCard* card)
{
    // The effect lives only while the card fades: a card drawn through it
    // is drawn twice, and the running card repaints often.
    if (fading_)
        fading_->setGraphicsEffect(nullptr);
    fading_ = card;
    card->setGraphicsEffect(new QGraphicsOpacityEffect(card));
    // Back to 0 first, so a fade that interrupts another starts from nothing and not from where
    // the last one stood.
    fade_->moveTo(0, {}, EasedValue::easeInOut(), false);
    fade_->moveTo(1, std::chrono::milliseconds(200), EasedValue::easeInOut(), true);
    // A new QGraphicsOpacityEffect starts at Qt's default of 0.7, so the fade's own value is
    // written now. If the value is already 1, this call takes the effect off again.
    followFade();
}

// Hands the eased value on to the fading card. At 1 the effect is removed, which also deletes it,
// and fading_ is cleared, so contentOpacity reads 1 and later calls do nothing.
void ShareShelf::followFade()
{
    if (!fading_)
        return;
    if (fade_->value() >= 1) {
        fading_->setGraphicsEffect(nullptr);
        fading_ = nullptr;
        return;
    }
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(fading_->graphicsEffect()))
        effect->setOpacity(fade_->value());
}

void ShareShelf::followFailure()
{
    const std::optional<QString>& error = app_.sharing().shareError();
    failureText_->setText(error.value_or(QString()));
    failure_->setAccessibleName(localizedFilled(QStringLiteral("Sharing failed: %@"), {error.value_or(QString())}));
    failure_->setVisible(error && !app_.sharing().isSharing());
}

// Builds all rows anew instead of matching old to new, with the ready files above the waiting
// ones. The whole block hides when both lists are empty.
void ShareShelf::followQueue()
{
    dropRows(queueRows_);
    const ShareQueue& queue = app_.sharing().shareQueue();
    for (const QUrl& url : queue.ready)
        queueRows_.append(new ShareQueueRow(app_, url, pseudoMarked(localized(QStringLiteral("Ready")))));
    for (const QUrl& url : queue.waiting)
        queueRows_.append(new ShareQueueRow(app_, url, pseudoMarked(localized(QStringLiteral("Next")))));
    for (ShareQueueRow* row : std::as_const(queueRows_))
        queueRowsLayout_->addWidget(row);
    waitingNote_->setVisible(!queue.waiting.isEmpty());
    send_->setText(pseudoMarked(localizedNumbers(QStringLiteral("Send %lld"), {queue.ready.size()})));
    send_->setVisible(!queue.ready.isEmpty() && !app_.sharing().isSharing());
    queue_->setVisible(!queue.ready.isEmpty() || !queue.waiting.isEmpty());
}

void ShareShelf::followHistory()
{
    dropRows(historyRows_);
    for (const SharedItem& item : app_.sharing().shareHistory()) {
        auto* row = new ShareHistoryRow(app_, item);
        history_->layout()->addWidget(row);
        historyRows_.append(row);
    }
    history_->setVisible(!historyRows_.isEmpty());
}

// The constructor drops the returned task, so the loop has to end by itself: it wakes after the
// shelf is gone, sees the null pointer and returns.
QCoro::Task<> ShareShelf::refreshAges()
{
    const QPointer<ShareShelf> self(this);
    // The coroutine holds its own share of the clock, so the clock is still there when a sleep
    // outlasts the shelf.
    const std::shared_ptr<Clock> clock = app_.sharedClock();
    while (self) {
        QCoro::Task<> sleeping = clock->sleep(std::chrono::duration_cast<Clock::Duration>(60s));
        co_await sleeping;
        // The shelf may have been deleted during the sleep, so its rows are reached through self
        // and only after this check.
        if (!self)
            co_return;
        for (ShareHistoryRow* row : std::as_const(self->historyRows_))
            row->refresh();
    }
}

} // namespace tarnwick
