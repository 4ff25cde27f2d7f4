/*
 * Builds the zoom card's rows on bindings to the model's style and keeps them in step with the
 * model. The model's signals lead to refresh(), which sets the note, the enabled rows, the
 * slider's visibility and the badge. The constructor ends with the same call, so the first state
 * and later ones come from one place.
 */
#include "ui/studio/StudioZoomSection.h"

#include "capture/studio/StudioModel.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/studio/StudioBinding.h"
#include "ui/studio/StudioCardColumn.h"
#include "ui/studio/StudioSheetTexts.h"
#include "ui/studio/StudioSlider.h"

#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

// The project is tested first because there may be none; that counts the same as a project without
// a track.
bool hasTrack(const StudioModel& model) { return model.project() && model.project()->track; }

QString zoomNote(const StudioModel& model)
{
    // The row localises its note.
    return hasTrack(model) ? u"Starts just before a click and follows the pointer; clicks close together share one zoom."_s
                           : u"This video was not recorded in Tarnwick, so there are no clicks to follow."_s;
}

} // namespace

StudioZoomSection::StudioZoomSection(StudioModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , zoom_(new DeckSwitchRow(u"Zoom in where you clicked"_s, zoomNote(model), StudioBinding::toggle(model, &StudioStyle::autoZoom)))
    , depth_(new StudioSlider(u"Depth"_s, StudioBinding::style(model, &StudioStyle::zoomDepth), 1.25, 3))
    , rings_(new DeckSwitchRow(u"Show clicks"_s, u"A soft ring where you clicked."_s,
                               StudioBinding::toggle(model, &StudioStyle::clickRings)))
    , badge_(new DeckBadge(QString(), this))
{
    QVBoxLayout& column = studioCardColumn(*this);
    column.addWidget(zoom_);
    column.addWidget(depth_);
    column.addWidget(rings_);
    for (auto changed : {&StudioModel::styleChanged, &StudioModel::allZoomsChanged, &StudioModel::projectChanged})
        connect(&model, changed, this, &StudioZoomSection::refresh);
    refresh();
}

// Works everything out from the model and remembers nothing, so the three signals may call it in
// any order and repeatedly.
void StudioZoomSection::refresh()
{
    const bool clicks = hasTrack(model_);
    zoom_->setNote(zoomNote(model_));
    zoom_->setEnabled(clicks);
    rings_->setEnabled(clicks);
    // Both tests are needed, as the style can hold autoZoom on while the project has no track.
    depth_->setVisible(clicks && model_.style().autoZoom);
    zoom_->toggle().update();
    rings_->toggle().update();
    depth_->refresh();
    badge_->setText(StudioSheetTexts::zoomBadgeText(model_));
}

} // namespace tarnwick
