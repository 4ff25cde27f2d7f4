/*
 * Shows the state of one work copy and sends its local changes to the cloud. Two coroutines do the
 * slow work on the work pool: refreshing() looks for changes, and syncing() sends them and then
 * looks again. Both hold the bar through a QPointer, since it can be deleted while they wait, and
 * number their looks with run_ so that only the latest answer reaches setChanges(). A look starts
 * when refreshKey(), made from the listing and the last sync time, differs from key_. Whatever
 * changes the state goes through render(), which derives the texts and the button from changes_,
 * syncing_ and copy_.
 */
#include "ui/panes/WorkCopyBar.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/panes/TabListing.h"
#include "core/panes/TabModel.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/Typography.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "state/AppState.h"
#include "ui/command/PhaseIcon.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedMenuButton.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {
namespace {

constexpr double kNoticeSeconds = 4;
const QColor kInk = QColor::fromRgbF(0.07f, 0.06f, 0.05f);

} // namespace

// The orange capsule: a turning spinner while a sync runs, else the sync
// symbol, then "Sync"; dimmed whenever it is disabled.
class WorkCopyBar::SyncButton : public QAbstractButton {
public:
    explicit SyncButton(QWidget* parent) : QAbstractButton(parent), icon_(new PhaseIcon(this))
    {
        setCursor(Qt::PointingHandCursor);
        setText(localized(QStringLiteral("Sync")));
        setGraphicsEffect(opacity_ = new QGraphicsOpacityEffect(this));
        // Without this, a click on the icon would go to the icon and not to the button.
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setBusy(false);
    }

    void setBusy(bool busy)
    {
        if (busy)
            icon_->showSpinner();
        else
            icon_->showSymbol(QStringLiteral("arrow.triangle.2.circlepath"), kInk);
        // The spinner and the symbol may differ in size, so the icon is placed again after each
        // switch.
        place();
    }

    // Padding, icon, gap, text, padding: an icon 16 wide and a text 30 wide give 14 + 16 + 6 + 30
    // + 14 = 80. The font must match the one in paintEvent(), or the text would not fit its width.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(Typography::contentFont(12, QFont::DemiBold));
        const QSize icon = icon_->sizeHint();
        return {14 + icon.width() + 6 + metrics.horizontalAdvance(text()) + 14,
                6 + std::max(icon.height(), metrics.height()) + 6};
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QAbstractButton::changeEvent(event);
        // Change events can arrive before the effect has been made, hence the null check.
        if (event->type() == QEvent::EnabledChange && opacity_)
            opacity_->setOpacity(isEnabled() ? 1.0 : 0.45);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        place();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        const QRectF box = QRectF(rect());
        capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.fillPath(capsule, QColor::fromRgb(kSignalOrange));
        painter.setFont(Typography::contentFont(12, QFont::DemiBold));
        painter.setPen(kInk);
        // QRect's right() is the last column inside the rectangle, so 1 is added before the gap of
        // 6. An icon 16 wide at x 14 has right() 29, and the text starts at 36.
        const int textLeft = icon_->geometry().right() + 1 + 6;
        painter.drawText(QRect(textLeft, 0, width() - textLeft, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

    // Uses the painted shape, so clicks in the rectangle's corners outside the capsule do not
    // press the button.
    bool hitButton(const QPoint& point) const override
    {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        return capsule.contains(point);
    }

private:
    void place()
    {
        const QSize icon = icon_->sizeHint();
        icon_->setGeometry(14, (height() - icon.height()) / 2, icon.width(), icon.height());
    }

    PhaseIcon* icon_;
    QGraphicsOpacityEffect* opacity_ = nullptr;
};

WorkCopyBar::WorkCopyBar(AppState& app, WorkCopy copy, TabModel& tab, QWidget* parent)
    : QWidget(parent),
      app_(app),
      copy_(std::move(copy)),
      tab_(tab),
      icon_(new GlyphImage(QStringLiteral("icloud.and.arrow.up"), 15, QColor::fromRgb(kSignalOrange), this)),
      title_(new ThemeText({.size = 12, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle}, {}, this)),
      status_(new ThemeText({.size = 11,
                             .tracking = true,
                             .ink = [this] { return statusColor(); },
                             .elide = Qt::ElideRight},
                            {}, this)),
      menuButton_(new ThemedMenuButton(
          [this](MenuModel& menu) {
              // The entries' actions hold QPointers and copies instead of `this`, because an
              // action can run after the bar or its tab is gone; it then does nothing.
              MenuEntry& option = menu.item(localized(QStringLiteral("Also Delete Removed Files in the Cloud (to Trash)")),
                                            true, [bar = QPointer<WorkCopyBar>(this)] {
                                                if (bar)
                                                    bar->setDeleteRemoved(!bar->deleteRemoved());
                                            });
              option.state = deleteRemoved_ ? Qt::Checked : Qt::Unchecked;
              menu.item(localized(QStringLiteral("Open Cloud Folder")), true,
                        [tab = QPointer<TabModel>(&tab_), cloud = copy_.cloud] {
                            if (tab)
                                tab->navigate(fileURL(cloud), true);
                        });
              menu.separator();
              menu.item(localized(QStringLiteral("Stop Tracking This Copy")), true,
                        [store = QPointer<WorkCopyStore>(&app_.workCopies()), copy = copy_] {
                            if (store)
                                store->remove(copy);
                        });
          },
          this)),
      menuGlyph_(new GlyphImage(QStringLiteral("ellipsis"), 13, std::nullopt, menuButton_)),
      syncButton_(new SyncButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 7, 12, 7);
    row->setSpacing(10);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(title_);
    texts->addWidget(status_);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    menuButton_->setFixedSize(26, 26);
    menuButton_->setLabel(menuGlyph_);
    menuButton_->setToolTip(localized(QStringLiteral("More")));
    row->addWidget(menuButton_, 0, Qt::AlignVCenter);
    row->addWidget(syncButton_, 0, Qt::AlignVCenter);
    connect(syncButton_, &QAbstractButton::clicked, this, [this] { sync(); });

    // A changed listing may mean changed files in the copy. The key filters out signals that leave
    // the listing's signature as it was.
    connect(&tab_.listing(), &TabListing::itemsChanged, this, [this] { refreshIfKeyChanged(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    restyle();
    render();
    // Starts the first look; the texts rendered just before stand until its answer comes.
    refreshIfKeyChanged();
}

WorkCopyBar::~WorkCopyBar() = default;

// Keeps the bar for the same local folder when its record changes. A new last sync time alters the
// key, so it also starts a new look.
void WorkCopyBar::setCopy(const WorkCopy& copy)
{
    if (copy == copy_)
        return;
    copy_ = copy;
    render();
    refreshIfKeyChanged();
}

void WorkCopyBar::setDeleteRemoved(bool on)
{
    deleteRemoved_ = on;
}

// Conflicts are not counted: they get their own part in the status line, but do not enable syncing
// by themselves.
qsizetype WorkCopyBar::total() const
{
    return changes_.added.size() + changes_.modified.size() + changes_.deleted.size();
}

QString WorkCopyBar::title() const
{
    return localized(QStringLiteral("Synchronized with %1")).arg(displayName(fileURL(copy_.cloud)));
}

// A running sync comes before pending changes, and those before the last sync time. Two modified
// files and one added give "2 changed · 1 new"; empty groups are left out.
QString WorkCopyBar::statusLine() const
{
    if (syncing_)
        return QStringLiteral("Syncing…");
    if (total() > 0) {
        QStringList parts;
        if (!changes_.modified.isEmpty())
            parts.append(QString::number(changes_.modified.size()) + QStringLiteral(" changed"));
        if (!changes_.added.isEmpty())
            parts.append(QString::number(changes_.added.size()) + QStringLiteral(" new"));
        if (!changes_.deleted.isEmpty())
            parts.append(QString::number(changes_.deleted.size()) + QStringLiteral(" removed"));
        if (!changes_.conflicts.isEmpty())
            parts.append(QString::number(changes_.conflicts.size())
                         + QStringLiteral(" also changed in the cloud — kept side by side"));
        return parts.join(QStringLiteral(" · "));
    }
    if (copy_.lastSync)
        return lastSyncText(*copy_.lastSync);
    return QStringLiteral("In sync with the cloud");
}

QString WorkCopyBar::lastSyncText(const QDateTime& lastSync)
{
    return QStringLiteral("In sync · last sync ") + QLocale().toString(lastSync.toLocalTime().time(), QLocale::ShortFormat);
}

QString WorkCopyBar::syncToolTip() const
{
    return total() > 0 ? localized(QStringLiteral("Send the changes to %1")).arg(displayText(nativePath(copy_.cloud)))
                       : localized(QStringLiteral("Nothing to send"));
}

bool WorkCopyBar::canSync() const
{
    return !syncing_ && total() > 0;
}

QColor WorkCopyBar::statusColor() const
{
    return changes_.conflicts.isEmpty() ? Theme::textDim().resolve() : Theme::warning();
}

QWidget& WorkCopyBar::syncButton() const
{
    return *syncButton_;
}

// A cheap fingerprint made of the item count plus each item's size and hashed date. Two items of
// 10 and 20 bytes give 2 + 30 plus both hashes. A sum does not depend on order, so sorting the
// listing starts no new look, and unsigned overflow simply wraps.
quint64 WorkCopyBar::listingSignature(const TabModel& tab)
{
    const QList<FileItem>& items = tab.listing().items();
    quint64 signature = quint64(items.size());
    for (const FileItem& item : items)
        signature += quint64(qHash(item.dateModified)) + quint64(item.size);
    return signature;
}

QString WorkCopyBar::refreshKey() const
{
    const double lastSync = copy_.lastSync ? double(copy_.lastSync->toMSecsSinceEpoch()) / 1000 : 0;
    // 17 significant digits keep the milliseconds apart. The default of 6 would write times far
    // apart as the same text, and a new sync would then leave the key unchanged.
    return QString::number(listingSignature(tab_)) + u'|' + QString::number(lastSync, 'g', 17);
}

void WorkCopyBar::refreshIfKeyChanged()
{
    const QString key = refreshKey();
    if (key == key_)
        return;
    key_ = key;
    startRefresh();
}

// Raising run_ makes the answer of any look still under way out of date.
void WorkCopyBar::startRefresh()
{
    refreshing(QPointer<WorkCopyBar>(this), ++run_, copy_);
}

// The arguments are taken by value, so they live in the coroutine while the bar may not. If look 3
// is still running when look 4 starts, run_ is 4 and the answer of 3 is dropped, whichever
// finishes first.
QCoro::Task<> WorkCopyBar::refreshing(QPointer<WorkCopyBar> bar, quint64 run, WorkCopy copy)
{
    auto work = [copy] { return copy.changes(); };
    QCoro::Task<WorkCopy::Changes> looking = onWorkPool(std::move(work));
    const WorkCopy::Changes changes = co_await looking;
    // A newer key started a newer look: this one's answer is out of date.
    if (bar && bar->run_ == run)
        bar->setChanges(changes);
}

void WorkCopyBar::sync()
{
    // A disabled button already blocks clicks, but the test also holds for other callers and keeps
    // a second sync from starting during the first.
    if (!canSync())
        return;
    setSyncing(true);
    syncing(QPointer<WorkCopyBar>(this), QPointer<AppState>(&app_), copy_, deleteRemoved_);
}

// Sends the changes, records the updated copy, looks again and reports. The bar may vanish at any
// wait; the store update and the notice still happen as long as the app state lives.
QCoro::Task<> WorkCopyBar::syncing(QPointer<WorkCopyBar> bar, QPointer<AppState> app, WorkCopy copy, bool deleteRemoved)
{
    // Declared outside the try block so that an empty value can mark the failure afterwards, once
    // the handler has been left.
    std::optional<std::pair<WorkCopy::SyncResult, WorkCopy>> done;
    QString refused;
    auto work = [copy, deleteRemoved] { return copy.sync(deleteRemoved); };
    try {
        QCoro::Task<std::pair<WorkCopy::SyncResult, WorkCopy>> sending = onWorkPool(std::move(work));
        done = co_await sending;
    } catch (const Error& error) {
        refused = error.message();
    }
    if (!app)
        co_return;
    if (!done) {
        // The changes are still pending after a failure, so ending the busy state makes the button
        // usable for another try.
        if (bar)
            bar->setSyncing(false);
        app->showNotice({.title = QStringLiteral("Sync"), .text = refused, .action = std::nullopt, .failed = true},
                        kNoticeSeconds);
        co_return;
    }
    const WorkCopy::SyncResult result = done->first;
    const WorkCopy updated = done->second;
    // Set before the store update, whose signal can lead back to setCopy(). That then finds an
    // equal copy and returns, instead of starting a look of its own.
    if (bar)
        bar->copy_ = updated;
    app->workCopies().update(updated);
    if (bar) {
        // The new sync time changes the key. Recording it here keeps the next listing signal from
        // repeating the look started below.
        bar->key_ = bar->refreshKey();
        const quint64 run = ++bar->run_;
        auto look = [updated] { return updated.changes(); };
        QCoro::Task<WorkCopy::Changes> looking = onWorkPool(std::move(look));
        const WorkCopy::Changes changes = co_await looking;
        // A newer look may have started during the wait and will bring its own answer.
        if (bar && bar->run_ == run)
            bar->setChanges(changes);
        // Ended only after the look, so the button does not light up again for changes that were
        // just sent. It is separate from the test above because syncing must end even when this
        // answer is out of date.
        if (bar)
            bar->setSyncing(false);
    }
    if (!app)
        co_return;
    // Three files sent, one kept twice and two failed read "3 sent · 1 kept side by side · 2
    // failed", shown as a failed notice. The sent count appears even at 0.
    QStringList parts{QString::number(result.uploaded) + QStringLiteral(" sent")};
    if (result.keptBoth > 0)
        parts.append(QString::number(result.keptBoth) + QStringLiteral(" kept side by side"));
    if (result.trashed > 0)
        parts.append(QString::number(result.trashed) + QStringLiteral(" moved to Trash in the cloud"));
    if (!result.failed.isEmpty())
        parts.append(QString::number(result.failed.size()) + QStringLiteral(" failed"));
    app->showNotice({.title = QStringLiteral("Sync"),
                     .text = parts.join(QStringLiteral(" · ")),
                     .action = std::nullopt,
                     .failed = !result.failed.isEmpty()},
                    kNoticeSeconds);
}

void WorkCopyBar::setChanges(const WorkCopy::Changes& changes)
{
    // Looks often find the same changes; returning here spares the redraw and the signal.
    if (changes == changes_)
        return;
    changes_ = changes;
    render();
    Q_EMIT changesChanged();
}

void WorkCopyBar::setSyncing(bool on)
{
    if (on == syncing_)
        return;
    syncing_ = on;
    syncButton_->setBusy(on);
    render();
    Q_EMIT syncingChanged();
}

void WorkCopyBar::render()
{
    title_->setText(title());
    status_->setText(statusLine());
    // The style's ink calls statusColor(), whose result depends on the conflicts, so the style is
    // set again along with the text.
    status_->setStyle(status_->style());
    syncButton_->setEnabled(canSync());
    syncButton_->setToolTip(syncToolTip());
}

// The menu glyph holds a fixed colour and needs the new one; the background is resolved in
// paintEvent() and only has to be repainted.
void WorkCopyBar::restyle()
{
    menuGlyph_->setInk(Theme::textDim().resolve());
    update();
}

QSize WorkCopyBar::sizeHint() const
{
    // The height is at least 44, and PaneView uses it directly when placing the content below the
    // bar.
    return {QWidget::sizeHint().width(), std::max(QWidget::sizeHint().height(), 44)};
}

void WorkCopyBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(12);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(card, (Theme::resolved().glass ? Theme::glassCard() : Theme::elevated()).resolve());
}

} // namespace tarnwick
