/*
 * Builds the convert view's bottom bar once, then only shows, hides and relabels its parts. The
 * constructor connects the sheet's model and several of the job's signals to refresh, which
 * derives the flags running and finished from the job and sets the left side and both buttons to
 * match. The buttons' actions come in as callbacks; nothing here starts or stops the job directly.
 */
#include "ui/media/convert/ConvertFooter.h"

#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertSheetModel.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/media/convert/ConvertViewText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

ConvertFooter::ConvertFooter(ConvertSheetModel& model, bool inToolTab, ConvertColumnParts::Part runStatus,
                             std::function<void()> cancelOrClose, std::function<void()> convert, QWidget* parent)
    : QWidget(parent),
      model_(model),
      inToolTab_(inToolTab),
      idle_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())})),
      progress_(new QWidget),
      bar_(new ToolProgressBar([] { return signalOrange(); })),
      converting_(new ThemeText(
          {.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .elide = Qt::ElideMiddle})),
      secondary_(new SheetButton(QString(), SheetButtonStyle::Weight::normal)),
      convert_(new DeckMainButton(u"Convert"_s, false, std::nullopt, true, std::move(convert)))
{
    // Laid out inside progress_, the bar and the text become its children, so refresh shows or
    // hides both through that one widget.
    auto* progressColumn = new QVBoxLayout(progress_);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(6);
    bar_->setMaximumWidth(kProgressWidth);
    progressColumn->addWidget(bar_);
    progressColumn->addWidget(converting_);

    auto* leading = new QWidget;
    auto* status = new QVBoxLayout(leading);
    status->setContentsMargins(0, 0, 0, 0);
    status->addWidget(idle_);
    status->addWidget(progress_);
    // runStatus may be empty. runStatus_ then stays null and the left side is blank after a run.
    // As a QPointer it also turns null if the widget is destroyed, which the check in refresh
    // covers.
    if (runStatus) {
        runStatus_ = runStatus(model, DeckFlags::compact(*this), DeckFlags::narrow(*this));
        status->addWidget(runStatus_);
    }

    auto* main = new QWidget;
    auto* buttons = new QHBoxLayout(main);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(secondary_, 0, Qt::AlignVCenter);
    buttons->addWidget(convert_, 0, Qt::AlignVCenter);
    connect(secondary_, &QAbstractButton::clicked, this, std::move(cancelOrClose));

    footer_ = new DeckFooter(leading, main);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(footer_);

    const ConversionJob& job = model.job();
    connect(&model, &ConvertSheetModel::changed, this, &ConvertFooter::refresh);
    for (auto signal : {&ConversionJob::runningChanged, &ConversionJob::overallChanged,
                        &ConversionJob::currentChanged, &ConversionJob::failuresChanged,
                        &ConversionJob::outputsChanged})
        connect(&job, signal, this, &ConvertFooter::refresh);
    // Comes last because refresh touches the widgets built above.
    refresh();
}

void ConvertFooter::refresh()
{
    const ConversionJob& job = model_.job();
    const bool running = job.running();
    // Outputs can already exist while the job runs, so running is ruled out first. A run with only
    // failures counts as finished too, and the idle text returns only when both lists are empty.
    const bool finished = !running && (!job.outputs().isEmpty() || !job.failures().isEmpty());

    progress_->setVisible(running);
    bar_->setFraction(job.overall());
    converting_->setText(ConvertViewText::convertingText(job.current()));
    idle_->setVisible(!running && !finished);
    idle_->setText(ConvertViewText::idleText(model_.filesToConvert().size(), ConvertViewText::statusWord(model_)));
    if (runStatus_)
        runStatus_->setVisible(finished);

    secondary_->setVisible(!inToolTab_ || running);
    // The title depends on outputs, not on finished: after a run that only failed, the second
    // argument is false, just as before any run.
    secondary_->setText(ConvertViewText::secondaryTitle(running, !job.outputs().isEmpty()));
    secondary_->setWeight(running ? SheetButtonStyle::Weight::danger : SheetButtonStyle::Weight::normal);
    // The new title may need another width, so the layout is told to ask for the size again.
    secondary_->updateGeometry();

    convert_->setText(ConvertViewText::convertTitle(model_.group(), model_.imageToPDF()));
    // A finished run does not by itself disable Convert; it stays enabled as long as files remain
    // to convert and the destination has no problem.
    convert_->setActionEnabled(!running && !model_.filesToConvert().isEmpty() && !model_.destinationProblem());
    convert_->updateGeometry();
}

} // namespace tarnwick
