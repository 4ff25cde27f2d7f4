/*
 * Sorts the sections of the current page into a fixed top area, a scrolling list and a fixed
 * bottom area, and restacks them when settings or sidebar state change. Those signals reach
 * schedule(), which queues a single reflow(); that reads the state afresh and moves cached blocks
 * between the areas, with blockFor() making the missing ones. Theme signals take a separate path
 * through restyle(), which changes fonts and colours but not the stacking. The empty page lies
 * outside the layout, so placeEmptyPage() has to position it whenever size, text or fonts change.
 */
#include "ui/sidebar/SidebarView.h"

#include "core/theme/GlassColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/disks/Disks.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/kit/FrostedGlass.h"
#include "ui/sidebar/SectionHeader.h"
#include "ui/sidebar/SidebarCurrentTracker.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/sidebar/SidebarModeSwitch.h"
#include "ui/strips/StripText.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

const QString kModeKey = QStringLiteral("sidebarMode");
const QString kAnimateKey = QStringLiteral("animateTabSwitch");
constexpr int kEmptyInset = 20;

// The new layout is installed on the widget and owned by it, so later code can reach it again
// through widget->layout(). Margins and spacing are zeroed because the style's defaults would
// otherwise add gaps.
QVBoxLayout* stack(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The glass belongs to no layout, so eventFilter() keeps it as large as its area. Lowering it
// keeps it behind the area's other children.
FrostedGlass* areaGlass(QWidget* area)
{
    auto* glass = new FrostedGlass(area);
    glass->setLook({.tint = Qt::transparent, .solid = false, .saturation = 1.0});
    glass->lower();
    return glass;
}

} // namespace

// Members initialise in the order the header declares them, and several depend on earlier ones:
// topGlass_ and topPinned_ need top_, and each stack needs its widget. Keep that order when adding
// or moving fields.
SidebarView::SidebarView(AppState& app, SidebarContents contents, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , contents_(std::move(contents))
    , switch_(new SidebarModeSwitch({QStringLiteral("Main"), QStringLiteral("Sub")}))
    , top_(new QWidget(this))
    , topGlass_(areaGlass(top_))
    , topPinned_(new QWidget(top_))
    , topStack_(stack(topPinned_))
    , scroll_(new QScrollArea(this))
    , list_(new QWidget)
    , listStack_(stack(list_))
    , bottom_(new QWidget(this))
    , bottomGlass_(areaGlass(bottom_))
    , bottomStack_(stack(bottom_))
    , empty_(new QWidget(this))
    , emptyTitle_(new QLabel(empty_))
    , emptyHint_(new QLabel(empty_))
    , emptySettings_(new QPushButton(localized(QStringLiteral("Open Settings")), empty_))
{
    QVBoxLayout* topColumn = stack(top_);
    auto* switchBox = new QWidget(top_);
    stack(switchBox)->addWidget(switch_);
    switchBox->layout()->setContentsMargins(10, 10, 10, 5);
    topColumn->addWidget(switchBox);
    topColumn->addWidget(topPinned_);
    topPinned_->layout()->setContentsMargins(0, 10, 0, 0);
    bottom_->layout()->setContentsMargins(0, 10, 0, 10);
    // The areas are plain widgets without a subclass, so their glass is sized and their fill
    // painted from this view's event filter.
    top_->installEventFilter(this);
    bottom_->installEventFilter(this);

    // This stretch stays the last item of the list: reflow() inserts blocks by index in front of
    // it, so a short list gathers at the top instead of spreading out.
    listStack_->addStretch();
    scroll_->setWidget(list_);
    // The list lies on the sidebar's own surface; setWidget made it opaque.
    list_->setAutoFillBackground(false);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);

    QVBoxLayout* layout = stack(this);
    layout->addWidget(top_);
    layout->addWidget(scroll_, 1);
    layout->addWidget(bottom_);

    // empty_ gets a column of its own but is never added to the view's layout, since it has to lie
    // over the areas rather than take room among them.
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(kEmptyInset, 0, kEmptyInset, 0);
    emptyColumn->setSpacing(6);
    emptyColumn->addWidget(emptyTitle_);
    emptyColumn->addWidget(emptyHint_);
    emptyColumn->addSpacing(2);
    emptyColumn->addWidget(emptySettings_, 0, Qt::AlignHCenter);
    for (QLabel* line : {emptyTitle_, emptyHint_}) {
        line->setAlignment(Qt::AlignCenter);
        line->setTextFormat(Qt::PlainText);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    emptyHint_->setWordWrap(true);
    emptySettings_->setFlat(true);
    emptySettings_->setCursor(Qt::PointingHandCursor);
    connect(emptySettings_, &QPushButton::clicked, this, [this] { SettingsFrame::shared().show(app_, QStringLiteral("sidebar")); });
    empty_->hide();

    new SidebarCurrentTracker(app_, this);

    // The switch only writes the setting. The page turns when the change signal comes back below,
    // so a write from elsewhere takes the same path.
    connect(switch_, &SidebarModeSwitch::chosen, this, [this](int index) { app_.d().set(kModeKey, index); });
    connect(&app_.d(), &Defaults::changed, this, [this](const QString& key) {
        if (key == kModeKey || key == kAnimateKey)
            schedule();
    });
    for (auto changed : {&SidebarLayout::sidebarOrderChanged, &SidebarLayout::sidebarHiddenChanged,
                         &SidebarLayout::sidebarSubChanged, &SidebarLayout::sidebarPinsChanged})
        connect(&app_.sidebar(), changed, this, &SidebarView::schedule);
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, &SidebarView::restyle);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &SidebarView::restyle);
    restyle();
    reflow();
}

bool SidebarView::showsSubPage() const { return app_.d().integer(kModeKey) == 1; }

QList<SidebarSection> SidebarView::pageSections() const
{
    return SidebarSection::visible(app_.sidebar().sidebarOrder(), app_.sidebar().sidebarHidden(),
                                   app_.sidebar().sidebarSub(), showsSubPage());
}

// Returns what the last reflow() placed, while pageSections() reads the live state; the two can
// differ until a queued reflow has run.
QList<SidebarSection> SidebarView::sections(Area area) const { return placed_.value(area); }

// Blocks of the other page stay in blocks_, hence the check against the page. The result is also
// null for a section that has just joined the page and has not been reflowed yet.
SidebarSectionBlock* SidebarView::block(SidebarSection section) const
{
    return pageSections().contains(section) ? blocks_.value(section) : nullptr;
}

// Makes a block at most once per section, so its content survives page and pin changes. Either
// factory may be unset, which passes null on to the block. list_ is only the first parent;
// reflow() sets the right one.
SidebarSectionBlock* SidebarView::blockFor(SidebarSection section)
{
    if (SidebarSectionBlock* made = blocks_.value(section))
        return made;
    const SidebarContents::Entry entry = contents_.entry(section);
    QWidget* content = entry.content ? entry.content(app_, nullptr) : nullptr;
    QWidget* accessory = entry.headerAccessory ? entry.headerAccessory(app_, nullptr) : nullptr;
    auto* made = new SidebarSectionBlock(app_, section, content, accessory, list_);
    blocks_.insert(section, made);
    return made;
}

void SidebarView::schedule()
{
    // exchange() returns the old flag while setting it: of three changes in one turn, the first
    // queues a reflow and the other two return here.
    if (std::exchange(scheduled_, true))
        return;
    QMetaObject::invokeMethod(this, [this] { reflow(); }, Qt::QueuedConnection);
}

void SidebarView::reflow()
{
    // Cleared before any work, so a change signalled during this pass queues another one instead
    // of being lost.
    scheduled_ = false;
    switch_->setAnimate(app_.d().boolean(kAnimateKey).value_or(true));
    switch_->setSelection(int(app_.d().integer(kModeKey)));

    QHash<Area, QList<SidebarSection>> areas;
    for (const SidebarSection section : pageSections()) {
        const QString word = section.rawValue();
        // A section without a stored pin falls back to its default. Appending in page order keeps
        // that order within each area: with A, B, C and only B unpinned, A and C at the top give
        // top = A, C and list = B.
        const SidebarPin pin = app_.sidebar().sidebarPins().value(word, SidebarPin::defaultPin(word));
        areas[pin == SidebarPin::top ? Area::top : pin == SidebarPin::bottom ? Area::bottom : Area::list].append(section);
    }

    // Blocks leave their layouts first, so one moving between areas is
    // never in two at once.
    for (SidebarSectionBlock* each : std::as_const(blocks_)) {
        // removeWidget() does nothing on a layout that lacks the widget, so there is no need to
        // know where a block stood.
        for (QVBoxLayout* layout : {topStack_, listStack_, bottomStack_})
            layout->removeWidget(each);
    }
    const QList<SidebarSection>& top = areas[Area::top];
    const QList<SidebarSection>& list = areas[Area::list];
    const QList<SidebarSection>& bottom = areas[Area::bottom];
    for (qsizetype i = 0; i < top.size(); ++i) {
        SidebarSectionBlock* each = blockFor(top[i]);
        // Changing the parent hides a widget, and blocks that were off the page were hidden by an
        // earlier pass; show() below covers both cases.
        each->setParent(topPinned_);
        each->placePinned(Area::top, i == 0, false);
        topStack_->addWidget(each);
        each->show();
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        SidebarSectionBlock* each = blockFor(list[i]);
        each->setParent(list_);
        each->placeInList(i == 0 && top.isEmpty());
        // Index i always falls before the trailing stretch: two blocks take 0 and 1, and the
        // stretch moves to 2.
        listStack_->insertWidget(int(i), each);
        each->show();
    }
    for (qsizetype i = 0; i < bottom.size(); ++i) {
        SidebarSectionBlock* each = blockFor(bottom[i]);
        each->setParent(bottom_);
        each->placePinned(Area::bottom, i == 0, i == bottom.size() - 1);
        bottomStack_->addWidget(each);
        each->show();
    }
    const QList<SidebarSection> shown = top + list + bottom;
    for (auto each = blocks_.cbegin(); each != blocks_.cend(); ++each)
        if (!shown.contains(each.key()))
            each.value()->hide();
    // Hiding the container also removes its 10-point top margin. top_ itself stays, because it
    // holds the switch.
    topPinned_->setVisible(!top.isEmpty());
    bottom_->setVisible(!bottom.isEmpty());
    // Moved only after the last use of the three references into areas; the code below relies on
    // shown, which is a separate list.
    placed_ = std::move(areas);

    const bool sub = showsSubPage();
    emptyTitle_->setText(sub ? localized(QStringLiteral("Nothing on Sub yet"))
                             : localized(QStringLiteral("Everything is on Sub")));
    emptyHint_->setText(
        sub ? localized(QStringLiteral("Right-click a section title ▸ Move to Sub, or choose in Settings ▸ Sidebar."))
            : localized(QStringLiteral("Right-click a section title ▸ Move to Main, or choose in Settings ▸ Sidebar.")));
    empty_->setVisible(shown.isEmpty());
    // isVisible() is false while the sidebar itself is not shown, as during construction;
    // resizeEvent() places the page in that case.
    if (empty_->isVisible()) {
        placeEmptyPage();
        empty_->raise();
    }
}

void SidebarView::restyle()
{
    const bool glass = Theme::resolved().glass;
    topGlass_->setVisible(glass);
    bottomGlass_->setVisible(glass);
    QFont title = StripText::tracked(Typography::contentFont(12, QFont::Medium));
    QFont hint = StripText::tracked(Typography::contentFont(11));
    emptyTitle_->setFont(title);
    emptyHint_->setFont(hint);
    // Each palette is copied, changed in one role and set back, so the other roles keep their
    // colours.
    QPalette titleInk = emptyTitle_->palette();
    titleInk.setColor(QPalette::WindowText, Theme::sidebarText(1).resolve());
    emptyTitle_->setPalette(titleInk);
    QPalette hintInk = emptyHint_->palette();
    hintInk.setColor(QPalette::WindowText, Theme::sidebarTextDim(0.9).resolve());
    emptyHint_->setPalette(hintInk);
    emptySettings_->setFont(StripText::tracked(Typography::contentFont(11)));
    QPalette buttonInk = emptySettings_->palette();
    buttonInk.setColor(QPalette::ButtonText, Theme::accent());
    emptySettings_->setPalette(buttonInk);
    // New fonts can change the height of the lines, so the page is centred again.
    placeEmptyPage();
    update();
    top_->update();
    bottom_->update();
}

void SidebarView::placeEmptyPage()
{
    // The hint wraps, so the height depends on the width. A page 120 high in a view 600 high
    // starts at 240; one taller than the view gets a negative top and overhangs equally at both
    // ends.
    const int height = empty_->layout()->hasHeightForWidth() ? empty_->layout()->totalHeightForWidth(width())
                                                              : empty_->sizeHint().height();
    empty_->setGeometry(0, (this->height() - height) / 2, width(), height);
}

void SidebarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool glass = Theme::resolved().glass;
    painter.fillRect(rect(), glass ? Theme::glassColor(GlassSurface::sidebar).resolve() : Theme::sidebarFill().resolve());
}

bool SidebarView::eventFilter(QObject* watched, QEvent* event)
{
    // Only top_ and bottom_ are watched, which the cast and the choice of glass below rely on:
    // anything other than top_ counts as the bottom area.
    auto* area = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Resize) {
        (area == top_ ? topGlass_ : bottomGlass_)->setGeometry(area->rect());
    } else if (event->type() == QEvent::Paint && !Theme::resolved().glass) {
        // Runs before the area handles its own paint event, so the fill lies beneath it. The
        // temporary painter ends with this statement, before the event goes on.
        QPainter(area).fillRect(area->rect(), Theme::sidebarFill().resolve());
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeEmptyPage();
}

void SidebarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window coming back from the desktop is no new appearance.
    if (!event->spontaneous())
        app_.disks().refreshVolumes();
}

} // namespace tarnwick
