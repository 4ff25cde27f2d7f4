/*
 * Builds the row of widgets at the foot of the window and fills it from the application state. The
 * constructor routes change signals down two paths: a change of side, tab or tab list goes to
 * watchActiveTab, which moves the per-tab connections to the new tab and refreshes at once, while
 * the others go to scheduleRefresh, which queues one refresh for a burst of signals. refresh reads
 * the state anew and decides which parts show, so the handlers pass no values along. Fonts and
 * inks are handed to the labels as callbacks, which lets them follow the theme without being
 * rebuilt.
 */
#include "ui/strips/StatusBar.h"

#include "core/files/FileFormatting.h"
#include "core/files/FreeSpace.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemePalette.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemedInk.h"
#include "ui/strips/StatusProgress.h"
#include "ui/strips/StripText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace tarnwick {
namespace {

constexpr double kTextSize = 9.5;

// Returns a maker rather than a font: the label calls it again on a theme change, so the weight is
// captured and the font itself is built late.
StripText::FontMaker contentFont(QFont::Weight weight = QFont::Normal)
{
    return [weight] { return StripText::tracked(Typography::contentFont(kTextSize, weight)); };
}

// The text colour the window's content draws in stands for the inherited
// one (the platform palette does not follow the theme).
QColor statusInk(const QPalette&)
{
    return themedInkIfSet(&ThemePalette::statusText).value_or(Theme::text().resolve());
}

QColor secondaryStatusInk(const QPalette&) { return themedInk(&ThemePalette::statusText, Theme::textDim().resolve()); }

// The tertiary "·" between the counts.
StripText* dot(QWidget* parent)
{
    auto* text = new StripText(contentFont(), [](const QPalette&) {
        QColor dim = Theme::textDim().resolve();
        // This replaces the alpha of the dim colour rather than scaling it, so the dot has an
        // opacity of 0.6 in every theme.
        dim.setAlphaF(0.6);
        return dim;
    }, parent);
    text->setText(QStringLiteral("·"));
    return text;
}

// Clears the margins a layout gets from the platform style, so that nested rows line up and only
// the outer line sets an inset.
QHBoxLayout* row(QWidget* widget, int spacing)
{
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QString mediaNotice(MediaFilter filter)
{
    switch (filter) {
    case MediaFilter::images: return QStringLiteral("Only image files visible");
    case MediaFilter::video: return QStringLiteral("Only video files visible");
    case MediaFilter::documents: return QStringLiteral("Only presentations and PDFs visible");
    case MediaFilter::none: return {};
    }
    // Each filter returns above. A new enumerator needs its own case, since reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

// The containers counts_, pocketsRow_ and freeRow_ are the parents of the labels after them, so
// they must stay declared before those labels in the class: members are initialised in declaration
// order, and a label would otherwise get an unset parent.
StatusBar::StatusBar(AppState& app, FreeSpace& freeSpace, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , freeSpace_(freeSpace)
    , mark_(new GlyphImage(QStringLiteral("arrow.left.square.fill"), 12, std::nullopt, this))
    , counts_(new QWidget(this))
    , items_(new StripText(contentFont(), statusInk, counts_))
    , mediaDot_(dot(counts_))
    , media_(new QPushButton(counts_))
    , selectedDot_(dot(counts_))
    , selected_(new StripText(contentFont(QFont::Medium), statusInk, counts_))
    , sizeDot_(dot(counts_))
    , selectedSize_(new StripText(contentFont(), statusInk, counts_))
    , progress_(new StatusProgress(app.progress(), this))
    , pocketsRow_(new QWidget(this))
    , pockets_(new StripText(contentFont(), statusInk, pocketsRow_))
    , freeRow_(new QWidget(this))
    , freeLabel_(new StripText(contentFont(), secondaryStatusInk, freeRow_))
    , free_(new StripText(contentFont(QFont::Medium),
                          [](const QPalette&) { return Theme::isCalm() ? Theme::text().resolve() : Theme::accent(); },
                          freeRow_))
{
    // The height is fixed at 17, so parts that come and go move their neighbours sideways but
    // leave the window's layout alone.
    setFixedHeight(15 + 4 - 2);
    QHBoxLayout* line = row(this, 10);
    line->setContentsMargins(12, 0, 12, 2);

    QHBoxLayout* counts = row(counts_, 4);
    counts->addWidget(items_);
    counts->addWidget(mediaDot_);
    counts->addWidget(media_);
    counts->addWidget(selectedDot_);
    counts->addWidget(selected_);
    counts->addWidget(sizeDot_);
    counts->addWidget(selectedSize_);
    media_->setFlat(true);
    media_->setFocusPolicy(Qt::NoFocus);
    media_->setToolTip(localized(QStringLiteral("This view hides other files. Click to show all files in List view.")));
    // The side is read at the click, not when connecting, so the button acts on the pane that is
    // active then.
    connect(media_, &QPushButton::clicked, this, [this] {
        const PaneSide side = app_.activeSide();
        app_.setViewMode(ViewMode::list, app_.pane(side), side);
    });

    QHBoxLayout* pockets = row(pocketsRow_, 4);
    pockets->addWidget(new GlyphImage(QStringLiteral("tray.full"), 11, std::nullopt, pocketsRow_));
    pockets->addWidget(pockets_);

    QHBoxLayout* free = row(freeRow_, 3);
    freeLabel_->setText(localized(QStringLiteral("Free:")));
    free->addWidget(freeLabel_);
    free->addWidget(free_);

    line->addWidget(mark_);
    line->addWidget(counts_);
    // While the strip shows, its stretch of 1 gives it the spare width. When it is hidden the
    // layout skips it, and the empty stretch after it takes the room and keeps the pockets and
    // free space at the right edge.
    line->addWidget(progress_, 1);
    line->addStretch(0);
    line->addSpacing(4);
    line->addWidget(pocketsRow_);
    line->addWidget(freeRow_);

    const auto later = [this] { scheduleRefresh(); };
    connect(&app_, &AppState::activeSideChanged, this, [this] { watchActiveTab(); });
    connect(&app_, &AppState::paneCountChanged, this, later);
    connect(&app_.progress(), &OperationProgress::isRunningChanged, this, later);
    connect(&app_.progress(), &OperationProgress::visibleChanged, this, later);
    connect(&app_.shelf(), &ShelfStore::slotsChanged, this, later);
    connect(&freeSpace_, &FreeSpace::valuesChanged, this, later);
    // Defaults reports every key it changes; only the number of visible pockets alters what is
    // drawn here.
    connect(&app_.d(), &Defaults::changed, this, [later](const QString& key) {
        if (key == QLatin1String(ShelfStore::kVisiblePocketsKey))
            later();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, later);
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, later);
    // Both signals are watched on all sides, since any of them may become the active one. A change
    // in an inactive pane merely repeats the watch on the same tab.
    for (const PaneSide::Value side : PaneSide::allCases) {
        PaneModel& pane = app_.pane(side);
        connect(&pane, &PaneModel::activeIndexChanged, this, [this] { watchActiveTab(); });
        connect(&pane, &PaneModel::tabsChanged, this, [this] { watchActiveTab(); });
    }
    // Makes the first connections to a tab and the first fill, so it has to follow the creation of
    // all the widgets.
    watchActiveTab();
}

StatusBar::~StatusBar() = default;

QString StatusBar::markSymbol(int paneCount, int sidePosition)
{
    // Panes are numbered from 0 but shown from 1: position 1 of two panes gives the right arrow,
    // position 2 of four gives "3.square.fill".
    if (paneCount < 3)
        return sidePosition == 0 ? QStringLiteral("arrow.left.square.fill") : QStringLiteral("arrow.right.square.fill");
    return QString::number(sidePosition + 1) + QStringLiteral(".square.fill");
}

// Adds up the sizes of the first visible pockets only. With two shown, holding 3 and 1 files, the
// result is 4, whatever a third one holds. The loop relies on the setting not exceeding the number
// of slots.
int StatusBar::pocketCount() const
{
    const int shown = ShelfStore::visiblePockets(app_.d());
    int count = 0;
    for (int pocket = 0; pocket < shown; ++pocket)
        count += int(app_.shelf().slots()[size_t(pocket)].size());
    return count;
}

bool StatusBar::showsProgress() const { return app_.progress().isRunning() && app_.progress().visible(); }

// Moves the per-tab connections to the tab that is active now. The old ones are cut first;
// otherwise a tab left behind would go on causing refreshes, and returning to it would connect it
// twice.
void StatusBar::watchActiveTab()
{
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    tab_ = app_.pane(app_.activeSide()).activeTab();
    const auto later = [this] { scheduleRefresh(); };
    // Without a tab the list stays empty, and the refresh below still updates the mark and the
    // pockets.
    if (TabModel* tab = tab_) {
        tabWatch_ = {
            connect(tab, &TabModel::urlChanged, this, later),
            connect(&tab->listing(), &TabListing::displayItemsChanged, this, later),
            connect(&tab->selectionState(), &TabSelection::selectionChanged, this, later),
            connect(&tab->displayOptions(), &TabDisplayOptions::mediaFilterChanged, this, later),
        };
    }
    refresh();
}

// Merges a burst of signals into one refresh: the first sets the flag and queues the call, and
// later ones return until it has run. The call is bound to this object, so it is dropped if the
// bar is destroyed first.
void StatusBar::scheduleRefresh()
{
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
}

void StatusBar::refresh()
{
    // Cleared before the state is read, so a change signalled during the refresh queues another
    // one instead of being lost.
    refreshPending_ = false;
    // Gives the index of the active side as the size less the distance from the match to the end:
    // with four sides and the third active, 4 - 2 = 2.
    const int position = int(PaneSide::allCases.size()
                             - (PaneSide::allCases.end()
                                - std::ranges::find(PaneSide::allCases, PaneSide::Value(app_.activeSide()))));
    mark_->setSymbol(markSymbol(app_.paneCount(), position));
    mark_->setInk(Theme::accent());

    const bool progress = showsProgress();
    progress_->setVisible(progress);
    counts_->setVisible(!progress);
    TabModel* tab = tab_;
    // The counts are left stale while the strip hides them. The end of the operation is itself a
    // watched signal, so they are filled again before they are needed.
    if (tab && !progress) {
        items_->setText(countPhrase(tab->fileItemCount(), QStringLiteral("item"), QStringLiteral("items")));
        const MediaFilter filter = tab->mediaFilter();
        mediaDot_->setVisible(filter != MediaFilter::none);
        media_->setVisible(filter != MediaFilter::none);
        media_->setText(mediaNotice(filter));
        media_->setIcon(QIcon());
        media_->setFont(Typography::contentFont(kTextSize, QFont::Medium));
        // Setting a style sheet polishes the button again even when it is
        // the same sheet, and this runs on every selection change.
        const QString sheet
            = QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }").arg(Theme::recordRed().name());
        if (media_->styleSheet() != sheet)
            media_->setStyleSheet(sheet);
        const SelectionTotals::Figures selected = tab->selectionFigures();
        // The separators hide together with the texts they precede, so an empty selection leaves
        // no stray dot.
        for (QWidget* part : {selectedDot_, static_cast<QWidget*>(selected_), sizeDot_,
                              static_cast<QWidget*>(selectedSize_)})
            part->setVisible(selected.rows > 0);
        if (selected.rows > 0) {
            selected_->setText(localizedNumbers(QStringLiteral("%lld selected"), {selected.rows}));
            selectedSize_->setText(formatBytes(selected.bytes));
        }
    }

    const int pockets = pocketCount();
    pocketsRow_->setVisible(!progress && pockets >= 1);
    pockets_->setText(localizedNumbers(QStringLiteral("%lld in pockets"), {pockets}));

    // A missing value hides the row until valuesChanged brings another refresh. Unlike the
    // pockets, free space stays visible during an operation.
    const std::optional<qint64> freeBytes = tab ? freeSpace_.freeSpace(tab->url()) : std::nullopt;
    freeRow_->setVisible(freeBytes.has_value());
    if (freeBytes)
        free_->setText(formatBytes(*freeBytes));
    update();
}

void StatusBar::paintEvent(QPaintEvent*)
{
    // Nothing of its own: the window's column shows through.
}

} // namespace tarnwick
