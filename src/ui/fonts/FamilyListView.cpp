/*
 * Gives lists of drawn rows a common setup and keeps their layout, ground and scroll position in
 * step with the state, the theme and their own size. Derived lists supply only the lookup from a
 * family's name to its row. The constructor must not reach that lookup, as it is pure virtual
 * there; showEvent serves a target that was set earlier.
 */
#include "ui/fonts/FamilyListView.h"

#include "core/theme/ThemeNotifier.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/ScrollTarget.h"

namespace tarnwick {

FamilyListView::FamilyListView(FontManagerState& state, QWidget* parent) : QListView(parent), state_(state)
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    connect(&state_, &FontManagerState::scrollTargetChanged, this, [this] { serveScrollTarget(); });
    connect(&state_, &FontManagerState::lightPreviewChanged, this, [this] { showLook(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        showLook();
        // A theme can change the fonts and so the row heights, while the light preview changes
        // only colours and needs no new layout.
        scheduleDelayedItemsLayout();
    });
    showLook();
}

void FamilyListView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    serveScrollTarget();
}

void FamilyListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Rows are as wide as the list, and wrap their previews in that width.
    scheduleDelayedItemsLayout();
}

void FamilyListView::serveScrollTarget()
{
    serveScrollTargetOf(*this, state_, [this](const QString& name) {
        // The row is looked up when the scroll happens, so it is right even if rows moved since
        // the request.
        if (const std::optional<int> row = rowOfFamily(name))
            scrollTo(model()->index(*row, 0), QAbstractItemView::PositionAtTop);
    });
}

void FamilyListView::showLook()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, state_.previewSurface());
    setPalette(palette);
    viewport()->update();
}

} // namespace tarnwick
