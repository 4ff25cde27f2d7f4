/*
 * Stacks the output heading, format menu, format tiles and options of one convert model, and
 * brings them up to date together. A change of the model, or the start or end of its job, runs
 * refresh(), which reads the choices once and hands them down. The layout flags go to the tiles
 * alone.
 */
#include "ui/media/convert/ConvertOutputControls.h"

#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertFormatMenuButton.h"
#include "ui/media/convert/ConvertOptionsSection.h"
#include "ui/media/convert/ConvertTileGrid.h"
#include "ui/kit/Mono.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

ConvertOutputControls::ConvertOutputControls(ConvertSheetModel& model, bool compact, bool narrow, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , heading_(new Mono(QStringLiteral("OUTPUT")))
    , menu_(new ConvertFormatMenuButton(model))
    , tiles_(new ConvertTileGrid(model, compact || narrow))
    , options_(new ConvertOptionsSection(model))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(heading_, 0, Qt::AlignVCenter);
    head->addStretch(1);
    head->addWidget(menu_, 0, Qt::AlignVCenter);
    column->addLayout(head);
    column->addWidget(tiles_);
    column->addWidget(options_);
    connect(&model_, &ConvertSheetModel::changed, this, [this] { refresh(); });
    // The tiles are disabled while the job runs, so the start and end of a run must refresh them
    // even when the model's values stay the same.
    connect(&model_.job(), &ConversionJob::runningChanged, this, [this] { refresh(); });
}

void ConvertOutputControls::setLayoutFlags(bool compact, bool narrow)
{
    tiles_->setTwoColumns(compact || narrow);
}

void ConvertOutputControls::refresh()
{
    // One list for both: it is made afresh at every call.
    const QList<ConvertChoice> choices = model_.choices();
    menu_->refresh(choices.size());
    tiles_->refresh(choices);
    options_->refresh();
}

} // namespace tarnwick
