/*
 * Turns a set of path facts into positioned child widgets and sends each choice back to the tab as
 * a navigation. New facts, a resize and a font or palette change all end in relayout, which works
 * out the shown range, keeps it in range_ and places the widgets from left to right. The fold and
 * trail menus read range_ and facts_ when they are filled, so they list what the last layout left
 * out. Choosing a crumb only asks the tab to move; the row changes when setFacts is called again.
 */
#include "ui/pathbar/PathCrumbRow.h"

#include "core/panes/PathCrumbs.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemePalette.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemedInk.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/pathbar/PathBarMetrics.h"
#include "ui/pathbar/PathCrumb.h"
#include "ui/pathbar/PathInk.h"
#include "ui/strips/StripText.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kLabelPadding = 4;
constexpr double kLabelSpacing = 4;
constexpr double kSubfolderGlyph = 12;

// The label of the fold and trail controls: a chevron and "…".
class FoldLabel : public QWidget {
public:
    FoldLabel(bool trail, QWidget* parent = nullptr) : QWidget(parent), trail_(trail) {}

    // Static, so relayout can reserve the space without a label at hand. It also hides
    // QWidget::width(), so width() in this class means the wanted width and not the widget's: 4 +
    // 14 + 4 + 4 = 26 plus the text.
    static double width()
    {
        return kLabelPadding + PathInk::kChevronWidth + kLabelSpacing + PathBarMetrics::textWidth(dots()) +
               kLabelPadding;
    }

    QSize sizeHint() const override { return {int(std::ceil(width())), int(PathBarMetrics::kHeight)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PathInk::paintChevron(painter, QRectF(kLabelPadding, 0, PathInk::kChevronWidth, height()));
        painter.setFont(StripText::tracked(Typography::contentFont(13)));
        painter.setPen(themedInk(&ThemePalette::pathTextDim, Theme::textDim().resolve()));
        // Set after the chevron is painted, so only the dots of the trail label fade.
        if (trail_)
            painter.setOpacity(0.6);
        const double left = kLabelPadding + PathInk::kChevronWidth + kLabelSpacing;
        painter.drawText(QRectF(left, 0, width() - left, height()), Qt::AlignVCenter | Qt::AlignLeft, dots());
    }

private:
    static QString dots() { return QStringLiteral("…"); }

    bool trail_;
};

// The subfolder control's label: "chevron.down" in the dim text colour.
class SubfolderLabel : public QWidget {
public:
    using QWidget::QWidget;

    QSize sizeHint() const override
    {
        return {int(PathBarMetrics::kSubfolderControl), int(PathBarMetrics::kHeight)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.35);
        const QRectF box((width() - kSubfolderGlyph) / 2, (height() - kSubfolderGlyph) / 2, kSubfolderGlyph,
                         kSubfolderGlyph);
        GlyphImage::paint(painter, box, QStringLiteral("chevron.down"), Theme::textDim().resolve(), false);
    }
};

ThemedMenuButton* menuControl(std::function<void(MenuModel&)> build, ThemedMenu& menu, QWidget* label,
                              const QString& help, QWidget* parent)
{
    auto* button = new ThemedMenuButton(std::move(build), menu, parent);
    button->setLabel(label);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(localized(help));
    button->setAccessibleName(localized(help));
    return button;
}

// An entry that shows its title as it is: folder names are never looked up.
void verbatimItem(MenuModel& menu, const QString& title, std::function<void()> action)
{
    MenuModel::EntryList entries = menu.entries();
    entries.append(MenuEntry::makeAction(title, true, std::move(action)));
    menu.setEntries(std::move(entries));
}

} // namespace

PathCrumbRow::PathCrumbRow(AppState& app, ThemedMenu& menu, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , root_(new PathCrumb(app, [this] { go(0); }, this))
{
    fold_ = menuControl([this](MenuModel& model) { foldMenu(model); }, menu, new FoldLabel(false),
                        QStringLiteral("Show the rest of the path"), this);
    trail_ = menuControl([this](MenuModel& model) { trailMenu(model); }, menu, new FoldLabel(true),
                         QStringLiteral("Deeper folders you came from"), this);
    subfolders_ = menuControl([this](MenuModel& model) { subfolderMenu(model); }, menu, new SubfolderLabel,
                              QStringLiteral("Jump to a subfolder"), this);
    subfolders_->setEnabled(false);
    fold_->hide();
    trail_->hide();
}

void PathCrumbRow::setFacts(const CrumbFacts& facts, TabModel* tab)
{
    tab_ = tab;
    // Compared before facts_ is replaced. When only the current index changes, as in a step up
    // along the same path, the crumb widgets stay and just get new faces.
    if (facts.titles != facts_.titles || facts.location != facts_.location) {
        // The crumbs stand for other folders now.
        qDeleteAll(crumbs_);
        crumbs_.clear();
    }
    facts_ = facts;
    relayout();
}

void PathCrumbRow::setSubfoldersAvailable(bool available)
{
    subfolders_->setEnabled(available);
    subfolders_->update();
}

// The index counts from 1, as the root is not in the list: crumb(3) is crumbs_[2]. Missing crumbs
// are made up to the index, each with its own number fixed in its tap; with one crumb there,
// crumb(3) makes numbers 2 and 3.
PathCrumb& PathCrumbRow::crumb(qsizetype index)
{
    while (crumbs_.size() < index)
        crumbs_.append(new PathCrumb(app_, [this, at = crumbs_.size() + 1] { go(at); }, this));
    return *crumbs_[index - 1];
}

QList<PathCrumb*> PathCrumbRow::shownCrumbs() const
{
    QList<PathCrumb*> shown;
    for (PathCrumb* each : crumbs_) {
        // isHidden tells whether relayout hid the crumb itself; isVisible would also be false
        // while the row or its window is not on screen.
        if (!each->isHidden())
            shown.append(each);
    }
    return shown;
}

void PathCrumbRow::go(qsizetype crumb) const
{
    if (tab_)
        tab_->navigate(crumbURL(crumb, facts_.location), true);
}

void PathCrumbRow::menuOfCrumbs(MenuModel& menu, qsizetype from, qsizetype to) const
{
    for (qsizetype index = from; index <= to && index < facts_.titles.size(); ++index)
        verbatimItem(menu, facts_.titles[index], [this, index] { go(index); });
}

// Both ends count: with 4 as the first shown crumb the menu gets 1, 2 and 3, and with 0 or 1 it
// stays empty.
void PathCrumbRow::foldMenu(MenuModel& menu) const { menuOfCrumbs(menu, 1, range_.first - 1); }

void PathCrumbRow::trailMenu(MenuModel& menu) const
{
    menuOfCrumbs(menu, range_.second + 1, facts_.titles.size() - 1);
}

void PathCrumbRow::subfolderMenu(MenuModel& menu) const
{
    if (!tab_)
        return;
    // The entries hold this tab rather than the row's tab_, so a choice moves the tab whose
    // folders were listed even if the row has been given another since. Once that tab is gone the
    // choice does nothing.
    const QPointer<TabModel> tab = tab_;
    for (const FileItem& item : tab_->displayItems()) {
        if (!item.isDirectory || item.isPackage)
            continue;
        const QUrl target = item.url;
        verbatimItem(menu, item.name, [tab, target] {
            if (tab)
                tab->navigate(target, true);
        });
    }
}

void PathCrumbRow::relayout()
{
    const qsizetype count = facts_.titles.size();
    // The inner max keeps the upper bound at 0 when there are no titles, since std::clamp needs a
    // lower bound no greater than the upper one.
    const qsizetype current = std::clamp<qsizetype>(facts_.current, 0, std::max<qsizetype>(0, count - 1));
    const double area = std::max(0.0, width() - PathBarMetrics::kSubfolderControl);
    range_ = PathBarMetrics::shownCrumbs(facts_.titles, current, area);
    const auto [first, last] = range_;
    const auto face = [&](qsizetype index) {
        PathCrumb::Face made;
        made.title = index == 0 ? QString() : facts_.titles.value(index);
        made.url = crumbURL(index, facts_.location);
        made.isCurrent = index == current;
        made.showsChevron = index > 0;
        made.isTrail = index > current;
        made.onServer = facts_.onServer;
        made.isArchive = facts_.archives.value(index);
        made.insideArchive = facts_.insideArchive.value(index);
        return made;
    };

    const int height = int(PathBarMetrics::kHeight);
    double x = 0;
    root_->setFace(face(0));
    root_->setGeometry(0, 0, int(PathBarMetrics::kRootCrumb), height);
    x += PathBarMetrics::kRootCrumb;
    const auto placeControl = [&](ThemedMenuButton& control, bool shown) {
        control.setVisible(shown);
        if (!shown)
            return;
        const int width = int(std::ceil(FoldLabel::width()));
        control.setGeometry(int(std::lround(x)), 0, width, height);
        x += width;
    };
    placeControl(*fold_, first >= 2);
    // The root has its own widget, so the loop must not show anything below 1 even when the range
    // begins at 0.
    const qsizetype start = first >= 2 ? first : 1;
    for (qsizetype index = 1; index < count; ++index) {
        PathCrumb& each = crumb(index);
        const bool shown = index >= start && index <= last;
        each.setVisible(shown);
        if (!shown)
            continue;
        each.setFace(face(index));
        const double width = PathBarMetrics::crumbWidth(facts_.titles[index], index == current);
        // x stays fractional and is rounded only here, so rounding errors do not add up along the
        // row. A crumb at 40.4 that is 50.3 wide sits at 40 with width 51, and the next one, at
        // 90.7, sits at 91.
        each.setGeometry(int(std::lround(x)), 0, int(std::ceil(width)), height);
        x += width;
    }
    placeControl(*trail_, last < count - 1);
    // The area plus this control makes up the row's width, so the control sits at the right edge
    // however few crumbs there are. In a row narrower than the control the area is 0 and it starts
    // at the left.
    subfolders_->setGeometry(int(std::lround(area)), 0, int(PathBarMetrics::kSubfolderControl), height);
}

void PathCrumbRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void PathCrumbRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The crumb widths were measured with the old font, so another range may fit now.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        relayout();
}

} // namespace tarnwick
