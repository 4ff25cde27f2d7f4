#include "ui/panes/PaneHeader.h"

#include "ui/pathbar/PathBarView.h"
#include "ui/tabstrip/TabStrip.h"

namespace tarnwick {
namespace {

constexpr int kStripInset = 10;
constexpr int kStripBelow = 5;
constexpr int kBarInset = 12;
constexpr int kBarAround = 8;

} // namespace

PaneHeader::PaneHeader(AppState& app, PaneSide side, QWidget* parent)
    : QWidget(parent)
    , glass_(new FrostedGlass(this))
    , strip_(new TabStrip(app, side, this))
    , pathBar_(new PathBarView(app, this))
{
    glass_->hide();
    pathBar_->hide();
    strip_->raise();
}

int PaneHeader::heightFor(bool showsPathBar)
{
    const int strip = kStripInset + TabStrip::kHeight + kStripBelow;
    return showsPathBar ? strip + kBarAround + PathBarView::kHeight + kBarAround : strip;
}

void PaneHeader::setPathTab(TabModel* tab)
{
    pathBar_->setTab(tab);
    pathBar_->setVisible(tab != nullptr);
    place();
}

bool PaneHeader::showsPathBar() const { return !pathBar_->isHidden(); }

void PaneHeader::setSurface(const std::optional<FrostedGlass::Look>& surface)
{
    if (surface)
        glass_->setLook(*surface);
    glass_->setVisible(surface.has_value());
}

QSize PaneHeader::sizeHint() const { return {400, heightFor(showsPathBar())}; }

void PaneHeader::place()
{
    glass_->setGeometry(rect());
    glass_->lower();
    strip_->setGeometry(kStripInset, kStripInset, std::max(0, width() - 2 * kStripInset), TabStrip::kHeight);
    const int barTop = kStripInset + TabStrip::kHeight + kStripBelow + kBarAround;
    pathBar_->setGeometry(kBarInset, barTop, std::max(0, width() - 2 * kBarInset), PathBarView::kHeight);
}

void PaneHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace tarnwick
