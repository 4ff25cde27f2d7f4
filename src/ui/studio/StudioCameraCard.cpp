/*
 * Puts the camera's settings on a card and keeps them in step with the model's style. Each control
 * reads and writes one style field through a StudioBinding, so the card stores no values itself. A
 * change from any source arrives as styleChanged, and refresh then shows or hides the details and
 * has the controls read their values again.
 */
#include "ui/studio/StudioCameraCard.h"

#include "capture/studio/StudioModel.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/studio/StudioBinding.h"
#include "ui/studio/StudioCardColumn.h"
#include "ui/studio/StudioCameraSpots.h"
#include "ui/studio/StudioRowLabel.h"
#include "ui/studio/StudioSlider.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;
using Shape = StudioStyle::CameraShape;

namespace {

constexpr int kGroupGap = 18;
constexpr int kLeastSpace = 8;

// Stacks a label over its control, both held to the same side, so the left group lines up at the
// card's left edge and the right group at its right. The widget has no parent until a layout takes
// it in.
QWidget* column(QWidget* label, QWidget* control, Qt::Alignment side)
{
    auto* made = new QWidget;
    auto* stack = new QVBoxLayout(made);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(label, 0, side);
    stack->addWidget(control, 0, side);
    return made;
}

QWidget* holder()
{
    auto* made = new QWidget;
    studioCardColumn(*made);
    return made;
}

} // namespace

StudioCameraCard::StudioCameraCard(StudioModel& model, QWidget* parent)
    : DeckCard(u"Camera"_s, nullptr, holder(), parent)
    , model_(model)
    , show_(new DeckSwitchRow(u"Show the camera"_s,
                              u"Recorded next to the screen; it stays in place when the screen zooms."_s,
                              StudioBinding::toggle(model, &StudioStyle::cameraVisible)))
    , details_(holder())
{
    // The position grid takes two plain functions, so the binding is handed over in halves: `get`
    // names the selected cell, `set` stores the pressed one.
    const StudioStyleBinding<CameraSpot> spot = StudioBinding::style(model, &StudioStyle::cameraSpot);
    position_ = new StudioCameraSpots(spot.get, spot.set);
    // The binding and the entries both turn a case into its number through menuOption; an entry
    // made otherwise might not match the current value.
    shape_ = new DeckMenu(StudioBinding::menu(StudioBinding::style(model, &StudioStyle::cameraShape)),
                          {{StudioBinding::menuOption(Shape::circle), u"Circle"_s},
                           {StudioBinding::menuOption(Shape::rounded), u"Rounded"_s},
                           {StudioBinding::menuOption(Shape::square), u"Square"_s}},
                          false, true);
    size_ = new StudioSlider(u"Size"_s, StudioBinding::style(model, &StudioStyle::cameraSize), 0.12, 0.45);
    mirror_ = new DeckSwitchRow(u"Mirror"_s, u"As you see yourself in a mirror."_s,
                                StudioBinding::toggle(model, &StudioStyle::cameraMirror));

    // The two groups stand 18 from a flexible space of at least 8 between
    // them: a layout's spacing is not put beside a space, so it is one.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(column(new StudioRowLabel(u"Position"_s), position_, Qt::AlignLeft), 0, Qt::AlignTop);
    // 18 + 8 + 18 = 44 points at the least; the space takes up any width left over.
    row->addItem(new QSpacerItem(kGroupGap + kLeastSpace + kGroupGap, 0, QSizePolicy::MinimumExpanding));
    row->addWidget(column(new StudioRowLabel(u"Shape"_s), shape_, Qt::AlignRight), 0, Qt::AlignTop);
    // The cast is unchecked: it relies on studioCardColumn giving each holder a QVBoxLayout, as
    // does the one for the card's body below.
    auto* details = static_cast<QVBoxLayout*>(details_->layout());
    details->addLayout(row);
    details->addWidget(size_);
    details->addWidget(mirror_);

    auto* body = static_cast<QVBoxLayout*>(content()->layout());
    body->addWidget(show_);
    body->addWidget(details_);
    connect(&model, &StudioModel::styleChanged, this, &StudioCameraCard::refresh);
    refresh();
}

void StudioCameraCard::refresh()
{
    details_->setVisible(model_.style().cameraVisible);
    show_->toggle().update();
    mirror_->toggle().update();
    shape_->update();
    size_->refresh();
    // When the spot moves, the old cell and the new one both change, and a cell asks whether it is
    // selected only as it paints.
    for (QWidget* cell : position_->cells())
        cell->update();
}

} // namespace tarnwick
