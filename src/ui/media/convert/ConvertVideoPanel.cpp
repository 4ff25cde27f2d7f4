/*
 * Lays out the video options and keeps them in step with the model. The two choices get their
 * values through closures that read the model's GIF options and write a changed copy back, so the
 * panel holds no selection of its own. refresh() brings the model's state to the widgets and
 * starts a new estimate run only when the target or the GIF options differ from the pair last
 * sized. Arriving sizes take a shorter path, from the estimates' change signal straight to
 * showEstimate().
 */
#include "ui/media/convert/ConvertVideoPanel.h"

#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertNotes.h"
#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertNoteLine.h"
#include "platform/text/Localization.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/TurningArc.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

QList<AdaptiveChoice::Option> options(const double* values, std::size_t count, QString (*title)(double))
{
    QList<AdaptiveChoice::Option> list;
    for (std::size_t at = 0; at < count; ++at)
        list.append({QVariant(values[at]), title(values[at])});
    return list;
}

} // namespace

ConvertVideoPanel::ConvertVideoPanel(ConvertSheetModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , fps_(new AdaptiveChoice({[this] { return QVariant(model_.gif().fps); },
                               [this](const QVariant& value) {
                                   // Setting starts from a copy of the current options, so a new
                                   // frame rate leaves the scale as it was.
                                   MediaConvert::GIFOptions gif = model_.gif();
                                   gif.fps = value.toDouble();
                                   model_.setGif(gif);
                               }},
                              options(kFrameRates, std::size(kFrameRates), ConvertNotes::fpsTitle),
                              AdaptiveChoice::Wide::segmented))
    , scale_(new AdaptiveChoice({[this] { return QVariant(model_.gif().scale); },
                                 [this](const QVariant& value) {
                                     MediaConvert::GIFOptions gif = model_.gif();
                                     gif.scale = value.toDouble();
                                     model_.setGif(gif);
                                 }},
                                options(kScales, std::size(kScales), ConvertNotes::scaleTitle),
                                AdaptiveChoice::Wide::segmented))
    , fpsRow_(new FormRow(QStringLiteral("Frame rate"), FormRow::Alignment::firstBaseline, fps_, this))
    , scaleRow_(new FormRow(QStringLiteral("Scale"), FormRow::Alignment::firstBaseline, scale_, this))
    , note_(new ConvertNoteLine(this))
    , spinner_(nullptr)
    , output_(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }}))
    , estimatedFormat_(model.videoFormat())
    , estimatedGif_(model.gif())
{
    // showEstimate() uses the spinner without a null check, so it has to exist before the signal
    // is connected and refresh() runs.
    auto* estimate = new QWidget;
    auto* line = new QHBoxLayout(estimate);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    spinner_ = new TurningArc(12, [] { return Theme::textDim().resolve(); }, estimate);
    line->addWidget(spinner_);
    line->addWidget(output_);
    line->addStretch(1);
    auto* outputRow = new FormRow(QStringLiteral("Output"), FormRow::Alignment::firstBaseline, estimate, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(fpsRow_);
    column->addWidget(scaleRow_);
    column->addWidget(note_);
    column->addWidget(outputRow);
    // Connected before the first run starts, so a change reported during that call is already
    // seen. The refresh() after it starts no second run, because the remembered pair was set from
    // the same model in the initialiser list.
    connect(&model_.estimates(), &VideoEstimates::changed, this, [this] { showEstimate(); });
    // Coming to the video group, or back to it, sizes its files afresh.
    model_.refreshEstimates();
    refresh();
}

void ConvertVideoPanel::refresh()
{
    const bool gif = model_.videoFormat() == MediaConvert::VideoFormat::gif;
    fpsRow_->setVisible(gif);
    scaleRow_->setVisible(gif);
    const bool running = model_.job().running();
    fps_->setEnabled(!running);
    scale_->setEnabled(!running);
    fps_->refresh();
    scale_->refresh();
    note_->setNote(model_.videoFormat().detail());
    // A refresh for another reason, such as the job starting, keeps the sizes already found; going
    // from 10 to 15 frames a second sizes again. The pair is stored before the run starts, so a
    // refresh() caused by that call would find nothing changed.
    if (model_.videoFormat() != estimatedFormat_ || !(model_.gif() == estimatedGif_)) {
        estimatedFormat_ = model_.videoFormat();
        estimatedGif_ = model_.gif();
        model_.refreshEstimates();
    }
    showEstimate();
}

bool ConvertVideoPanel::spinning() const
{
    // Asks for the spinner's own flag, which isVisible() would not give while the panel or its
    // window is not shown.
    return !spinner_->isHidden();
}

void ConvertVideoPanel::showEstimate()
{
    const VideoEstimates& estimates = model_.estimates();
    const qint64 total = estimates.total(model_.items());
    // Waiting needs both a run under way and a total of 0. Once a first size makes the total
    // 4,000,000, that sum shows even if the run goes on; a finished run with 0 falls to the dash.
    const bool waiting = estimates.estimating() && total == 0;
    spinner_->setVisible(waiting);
    QFont::Weight weight = QFont::Normal;
    std::function<QColor()> ink = [] { return Theme::textDim().resolve(); };
    if (waiting) {
        output_->setText(localized(QStringLiteral("estimating…")));
    } else if (total < 1) {
        output_->setText(QStringLiteral("—"));
    } else {
        output_->setText(ConvertNotes::totalText(total));
        weight = QFont::DemiBold;
        ink = {};
    }
    // Starting from the present style keeps the size and tracking; both weight and ink are set
    // each time, so a bold total turns dim and normal again when a new run begins.
    ThemeText::Style style = output_->style();
    style.weight = weight;
    style.ink = ink;
    output_->setStyle(style);
}

} // namespace tarnwick
