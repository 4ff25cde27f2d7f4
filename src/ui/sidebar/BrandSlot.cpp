/*
 * Runs the brand card: it shows the current guide's name, summary and logo, opens the brand sheet
 * on a click and takes dropped files. Two coroutines put the slow work on the work pool: reading()
 * fetches what the card shows, and takingDrop() imports a book or adds logos and reports through
 * the application's notices. takingDrop() doesn't touch the shown guide; the brand store's change
 * signal leads to refresh(), which starts a reading. Both coroutines hold the card by a guarded
 * pointer, because it may be deleted while they wait.
 */
#include "ui/sidebar/BrandSlot.h"

#include "checks/brand/BrandStore.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/OnWorkPool.h"
#include "search/visual/LayoutReaders.h"
#include "state/AppState.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/ThemeText.h"
#include "ui/shelf/ShelfLook.h"
#include "ui/sidebar/BrandLogoTile.h"
#include "ui/sidebar/SidebarDrops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kTitleSize = 14;
constexpr double kSubtitleSize = 10.5;
constexpr double kLeastTitleScale = 0.85;
constexpr int kSubtitleLines = 3;
constexpr int kTextSpacing = 2;
constexpr int kLeastGap = 4;

QString noticeTitle()
{
    return localized(u"Brand guide"_s);
}

// The program's brand store. Made where it is used, on the work pool: making
// it makes the brands folder.
BrandStore store(Defaults& defaults)
{
    return BrandStore(BrandStore::brandsFolder(), defaults);
}

// The outcome of a book's import, or the sentence of the save that failed.
struct BookOutcome {
    BrandSlotDrop::Imported imported;
    // Set when the store threw; the import is then empty and isn't looked at. The error travels
    // back from the pool as a plain value.
    std::optional<QString> failure;
};

} // namespace

BrandSlot::BrandSlot(AppState& app, QWidget* parent)
    : QAbstractButton(parent), app_(app),
      defaults_(&app.d())
{
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    const QString help = localized(u"Brand Guardian — click to check files against the brand guide"_s);
    setToolTip(help);
    setAccessibleName(help);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    row->setSpacing(kSpacing);
    auto* texts = new QWidget(this);
    // Clicks anywhere on the card are the card's.
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The text column is held to the tile's height, so a long summary doesn't stretch the card.
    texts->setMaximumHeight(BrandLogoTile::kHeight);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTextSpacing);
    // The inks are functions, not colours: each asks the theme, and the title's also the guide, at
    // the time it is called.
    const auto dim = [] { return Theme::sidebarTextDim(0.9).resolve(); };
    title_ = new ThemeText({.size = kTitleSize,
                            .weight = QFont::DemiBold,
                            .face = ThemeText::Face::content,
                            .tracking = true,
                            .ink = [this, dim] { return guide_ ? Theme::sidebarText(1.0).resolve() : dim(); },
                            .elide = Qt::ElideRight,
                            .leastScale = kLeastTitleScale},
                           {}, texts);
    subtitle_ = new ThemeText({.size = kSubtitleSize,
                               .face = ThemeText::Face::content,
                               .tracking = true,
                               .ink = dim,
                               .wraps = true,
                               .lines = kSubtitleLines},
                              {}, texts);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    row->addWidget(texts, 1, Qt::AlignVCenter);
    row->addSpacing(kLeastGap);
    tile_ = new BrandLogoTile(this);
    row->addWidget(tile_, 0, Qt::AlignVCenter);
    // No guide has been read yet, so the card starts with the invitation to drop a PDF until the
    // first reading answers.
    restyle();

    connect(this, &QAbstractButton::clicked, this, [this] { app_.setSheet(SheetKind::brandGuardian); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    // The signal comes from an object shared by the class, because each job on the pool makes a
    // store of its own and the card holds none to listen to.
    connect(&BrandStore::changes(), &BrandStoreChanges::changed, this, &BrandSlot::refresh);
    refresh();
}

BrandSlot::~BrandSlot()
{
    // A running import holds its own share of the flag, so it can still see the cancel after the
    // card has gone.
    stop_->cancel();
}

const std::optional<BrandSlotReading::Logo>& BrandSlot::logo() const
{
    return tile_->logo();
}

double BrandSlot::radius()
{
    return ShelfLook::byStyle(16, 10, 12);
}

void BrandSlot::restyle()
{
    title_->setText(guide_ ? guide_->name : localized(u"Brand guide"_s));
    // The ink is asked again with the style.
    title_->setStyle(title_->style());
    subtitle_->setText(guide_ ? guide_->summary() : localized(u"Drop a brandbook PDF"_s));
}

// Keeps to one reading at a time. Three changes during a reading only set the flag, and one
// further reading then covers them all.
void BrandSlot::refresh()
{
    if (refreshing_) {
        readAgain_ = true;
        return;
    }
    reading(this);
}

QCoro::Task<> BrandSlot::reading(QPointer<BrandSlot> slot)
{
    slot->refreshing_ = true;
    do {
        // Cleared before the job starts, so a change that arrives while it runs sets it again and
        // brings another round.
        slot->readAgain_ = false;
        // The guide and the logo are copied into the job here, so the pool thread doesn't reach
        // into the card.
        QCoro::Task<BrandSlotReading::Shown> asking =
            onWorkPool([defaults = slot->defaults_, before = slot->guide_, kept = slot->logo()] {
                return BrandSlotReading::read(store(*defaults), before, kept);
            });
        BrandSlotReading::Shown shown = co_await asking;
        // The card may have been deleted during the wait, and from then on none of its members may
        // be touched.
        if (!slot)
            co_return;
        slot->apply(std::move(shown));
    } while (slot->readAgain_);
    // Nothing is awaited between the loop's last test and this line, so no refresh() on this
    // thread can slip in between and be lost.
    slot->refreshing_ = false;
}

void BrandSlot::apply(BrandSlotReading::Shown shown)
{
    guide_ = std::move(shown.guide);
    tile_->setLogo(std::move(shown.logo));
    // Comes after the guide is stored, because the texts and the title's ink are worked out from
    // it.
    restyle();
    // The parameter has the same name as the signal and hides it, hence the explicit this.
    Q_EMIT this->shown();
}

void BrandSlot::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

// While this is set, takes() refuses further files, so one drop is worked through before the next
// is let in.
void BrandSlot::setReading(bool reading)
{
    if (reading_ == reading)
        return;
    reading_ = reading;
    Q_EMIT readingChanged();
}

bool BrandSlot::takes(const QMimeData* data) const
{
    // Whether there is a guide matters because dropped pictures are added to an existing one;
    // without it takingDrop() would pass them over.
    return !reading_ && BrandSlotDrop::acts(BrandSlotDrop::plan(SidebarDrops::files(data)), guide_.has_value());
}

void BrandSlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Theme::sidebarAccent().resolve();
    const QRectF card(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(targeted_ ? withOpacity(accent, 0.2) : Theme::sidebarCard().resolve());
    painter.drawRoundedRect(card, radius(), radius());
    if (!targeted_)
        return;
    // The line lies inside the card's edge.
    const double half = kTargetedBorder / 2;
    QPen border(Theme::outlineInk(accent), kTargetedBorder);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(half, half, -half, -half), radius() - half, radius() - half);
}

void BrandSlot::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a copy: a move would let the drag's source remove the files.
    if (!(event->possibleActions() & Qt::CopyAction) || !takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setTargeted(true);
}

void BrandSlot::dragMoveEvent(QDragMoveEvent* event)
{
    // The highlight doubles as the answer given on entry, so the files aren't examined again at
    // each move.
    if (!targeted_) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void BrandSlot::dragLeaveEvent(QDragLeaveEvent* event)
{
    QAbstractButton::dragLeaveEvent(event);
    setTargeted(false);
}

void BrandSlot::dropEvent(QDropEvent* event)
{
    setTargeted(false);
    // Asked again because things may have changed since the drag came in: a reading may have
    // begun, or the guide may have gone.
    if (!(event->possibleActions() & Qt::CopyAction) || !takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The plan is made before this handler returns, as the event's data can't be relied on
    // afterwards, and the coroutine takes it by value.
    takingDrop(this, &app_, BrandSlotDrop::plan(SidebarDrops::files(event->mimeData())));
}

QCoro::Task<> BrandSlot::takingDrop(QPointer<BrandSlot> slot, QPointer<AppState> app, BrandSlotDrop::Plan plan)
{
    // Runs before the first wait, so a second drop is refused as soon as this handler has
    // returned.
    slot->setReading(true);
    // What the later steps need is copied now, since the card may be gone after a wait. Pictures
    // therefore go to the guide that was current at the drop.
    Defaults* const defaults = slot->defaults_;
    const std::shared_ptr<CancelFlag> stop = slot->stop_;
    const std::optional<BrandGuide> guide = slot->guide_;
    QStringList lines;
    bool failed = false;
    // Stays false without a book or when the book can't be read as a PDF. With an unreadable book
    // and two pictures, the pictures still go to the current guide; once a book gives a guide or
    // its save fails, that step is skipped.
    bool bookDone = false;
    if (plan.book) {
        app->setNotice(AppNotice{.title = noticeTitle(),
                                 .text = localizedFilled(u"Reading “%@”…"_s, {displayName(*plan.book)}),
                                 .action = std::nullopt,
                                 .failed = false});
        // The job captures the shared flag itself, which keeps it alive for the import even if the
        // card is deleted meanwhile.
        QCoro::Task<BookOutcome> importing = onWorkPool([book = *plan.book, defaults, stop] {
            try {
                const BrandStore brands = store(*defaults);
                return BookOutcome{BrandSlotDrop::importBook(book, brands, VisualAnalysis::bookColours(), *stop),
                                   std::nullopt};
            } catch (const BrandStore::Failure& failure) {
                return BookOutcome{{}, failure.message()};
            }
        });
        const BookOutcome outcome = co_await importing;
        // The card's destructor sets this flag, so a card deleted during the import ends the work
        // here, before its pointers are used again.
        if (stop->isCancelled())
            co_return;
        if (outcome.failure) {
            lines.append(*outcome.failure);
            failed = bookDone = true;
        } else if (const std::optional<BrandGuide>& made = outcome.imported.guide) {
            lines.append(localizedFilled(u"The brand guide “%@” was made from “%@”."_s,
                                         {BrandStore::title(*made), displayName(*plan.book)}));
            bookDone = true;
            // The guide exists but its logo failed: both sentences are shown, and the notice
            // counts as failed although the guide was made.
            if (outcome.imported.logoFailure) {
                lines.append(*outcome.imported.logoFailure);
                failed = true;
            }
        } else {
            lines.append(localizedFilled(u"“%@” can't be read as a PDF, so no brand guide was made of it."_s,
                                         {displayName(*plan.book)}));
            failed = true;
        }
    }
    // A book that gave no guide leaves the pictures to the current guide.
    if (!bookDone && guide && !plan.images.isEmpty()) {
        // The application state may have gone during the import's wait, so it is tested before
        // each use from here on.
        if (app)
            app->setNotice(AppNotice{.title = noticeTitle(),
                                     .text = localizedFilled(u"Adding %@ to “%@”…"_s,
                                                             {countPhrase(plan.images.size(), u"logo"_s),
                                                              BrandStore::title(*guide)}),
                                     .action = std::nullopt,
                                     .failed = false});
        QCoro::Task<BrandSlotDrop::Added> adding = onWorkPool([images = plan.images, id = guide->id, defaults] {
            return BrandSlotDrop::addLogos(images, id, store(*defaults));
        });
        const BrandSlotDrop::Added added = co_await adding;
        // Part success gives both kinds of line: of three pictures with one failing, the notice
        // says that two were added, then why the third was not, and is marked as failed.
        if (!added.names.isEmpty())
            lines.append(localizedFilled(u"%@ added to “%@”."_s, {countPhrase(added.names.size(), u"logo"_s),
                                                                 BrandStore::title(*guide)}));
        lines.append(added.failures);
        failed = failed || !added.failures.isEmpty();
    }
    // Takes the place of the progress notice with all sentences, one to a line, for a limited
    // time; with nothing to tell it isn't called.
    if (app && !lines.isEmpty())
        app->showNotice(AppNotice{.title = noticeTitle(), .text = lines.join(u'\n'), .action = std::nullopt,
                                  .failed = failed},
                        kNoticeSeconds);
    // Opens the card to drops again, if it still exists.
    if (slot)
        slot->setReading(false);
}

} // namespace tarnwick
