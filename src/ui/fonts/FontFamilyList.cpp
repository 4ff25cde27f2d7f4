#include "ui/fonts/FontFamilyList.h"

#include "core/theme/ThemeNotifier.h"
#include "fonts/library/FontLibrary.h"
#include "ui/fonts/FaceCharacters.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FamilyRowDelegate.h"
#include "ui/fonts/FontFamilyModel.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/GlyphGrid.h"
#include "ui/fonts/ScrollTarget.h"
#include "ui/menus/ContextClickCatcher.h"

namespace tarnwick {

FontFamilyList::FontFamilyList(FamilyActions& actions, QWidget* parent)
    : QListView(parent)
    , actions_(actions)
    , model_(new FontFamilyModel(actions.state(), true, this))
    , characters_(new FaceCharacters(actions.state().library(), GlyphGrid::kLimit, this))
    , delegate_(new FamilyRowDelegate(*model_, actions, *characters_, *this))
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    setModel(model_);
    setItemDelegate(delegate_);
    connect(model_, &FontFamilyModel::looksChanged, this, [this] { scheduleDelayedItemsLayout(); });
    connect(characters_, &FaceCharacters::loaded, this, [this] { scheduleDelayedItemsLayout(); });
    FontManagerState& state = actions_.state();
    connect(&state.library(), &FontLibrary::stateChanged, this, [this] { scheduleDelayedItemsLayout(); });
    connect(&state, &FontManagerState::scrollTargetChanged, this, [this] { serveScrollTarget(); });
    connect(&state, &FontManagerState::lightPreviewChanged, this, [this] { showLook(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        showLook();
        scheduleDelayedItemsLayout();
    });
    themedContextMenuAt(*this, [this](MenuModel& menu, QPoint at) {
        const QModelIndex index = indexAt(at);
        if (index.isValid())
            actions_.familyMenu(menu, model_->familyOf(index.row()));
    });
    showLook();
}

FontFamilyList::~FontFamilyList() = default;

void FontFamilyList::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    serveScrollTarget();
}

void FontFamilyList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Rows are as wide as the list, and wrap their previews in that width.
    scheduleDelayedItemsLayout();
}

void FontFamilyList::serveScrollTarget()
{
    serveScrollTargetOf(*this, actions_.state(), [this](const QString& name) {
        if (const std::optional<int> row = model_->rowOf(name))
            scrollTo(model_->index(*row), QAbstractItemView::PositionAtTop);
    });
}

void FontFamilyList::showLook()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, actions_.state().previewSurface());
    setPalette(palette);
    viewport()->update();
}

} // namespace tarnwick
