/*
 * Shows the picture options as a note and a quality row, both read from the model. The slider
 * writes a new quality straight to the model, while the note, the row's visibility and the percent
 * text change only in refresh. The panel connects to no signals itself, so its owner has to call
 * refresh after a change.
 */
#include "ui/media/convert/ConvertImagePanel.h"

#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertNotes.h"
#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertNoteLine.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

ConvertImagePanel::ConvertImagePanel(ConvertSheetModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , note_(new ConvertNoteLine(this))
    , slider_(new ThemeSlider({[this] { return model_.imageOptions().quality; },
                               [this](double quality) {
                                   // The options are copied and only the quality is replaced, so
                                   // the other picture options survive a drag of the slider.
                                   ImageConvertOptions options = model_.imageOptions();
                                   options.quality = quality;
                                   model_.setImageOptions(options);
                               }},
                              0.1, 1.0, std::nullopt, ThemeSlider::Marks::none(), {}, signalOrange()))
    , value_(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }}))
    , qualityRow_(nullptr)
{
    auto* control = new QWidget;
    auto* line = new QHBoxLayout(control);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    slider_->setMinimumWidth(120);
    // At least as wide as "100%", so the slider keeps its length as the
    // value changes.
    value_->setMinimumWidth(36);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(slider_, 1);
    line->addWidget(value_);
    // Made here and not in the initialiser list because it needs the finished control.
    qualityRow_ = new FormRow(QStringLiteral("Quality"), FormRow::Alignment::firstBaseline, control, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(note_);
    column->addWidget(qualityRow_);
    refresh();
}

void ConvertImagePanel::refresh()
{
    note_->setNote(ConvertNotes::imageNote(model_.imageFormat(), model_.imageToPDF(), model_.items()));
    qualityRow_->setVisible(ConvertNotes::showsQuality(model_.imageFormat(), model_.imageToPDF()));
    slider_->setEnabled(!model_.job().running());
    // No value is pushed into the slider: it has a getter for the model's quality, so a repaint is
    // requested instead.
    slider_->update();
    // Set even while the row is hidden, so the text is already right when a target with a quality
    // is chosen.
    value_->setText(ConvertNotes::qualityText(model_.imageOptions().quality));
}

} // namespace tarnwick
