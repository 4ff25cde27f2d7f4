/*
 * Shows the export's status and buttons in one of three forms chosen by the model's phase. The
 * connected signals all end in follow, which compares the form the phase asks for with the one
 * built. Only a difference replaces the whole inner footer through rebuild; texts, bar and enabled
 * state are otherwise set in place. Pointers to the parts, also those handed out by the accessors,
 * are therefore good only until the next rebuild.
 */
#include "ui/studio/StudioExportFooter.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckProgressColumn.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/studio/StudioSheetState.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {

using namespace Qt::StringLiterals;
using Kind = StudioModel::Phase::Kind;

namespace {

const QString kExportIcon = u"square.and.arrow.down"_s;

} // namespace

StudioExportFooter::StudioExportFooter(StudioSheetState& state, Actions actions, QWidget* parent)
    : QWidget(parent), state_(state), actions_(std::move(actions))
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    StudioModel& model = state_.model();
    for (auto changed : {&StudioModel::phaseChanged, &StudioModel::progressChanged, &StudioModel::projectChanged})
        connect(&model, changed, this, &StudioExportFooter::follow);
    connect(&state_, &StudioSheetState::exportGIFChanged, this, &StudioExportFooter::follow);
    // Must come before follow: form_ starts as resting, so with a resting phase follow would see
    // no difference, build nothing and use line_ and main_ while they are null.
    rebuild(form());
    follow();
}

QString StudioExportFooter::progressText(double progress)
{
    // Cutting rather than rounding keeps "100%" for a finished export: 0.999 gives 99.9 and shows
    // as 99, while 1.0 shows as 100.
    return localized(u"Exporting… %1%"_s).arg(qint64(std::trunc(progress * 100)));
}

QString StudioExportFooter::exportTitle(bool gif)
{
    return gif ? localized(u"Export GIF"_s) : localized(u"Export MP4"_s);
}

StudioExportFooter::Form StudioExportFooter::form() const
{
    switch (state_.model().phase().kind) {
    case Kind::exporting: return Form::exporting;
    case Kind::done: return Form::done;
    // Every other phase rests, so a kind added to the model gets the plain export button until it
    // has a case here.
    default: return Form::resting;
    }
}

void StudioExportFooter::rebuild(Form form)
{
    form_ = form;
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The old bar goes away with the old footer, so the pointer is cleared here and set again only
    // in the exporting form.
    bar_ = nullptr;
    if (form == Form::exporting) {
        const DeckProgressColumn progress = deckProgressColumn(kBarWidth);
        bar_ = progress.bar;
        line_ = progress.line;
        row->addWidget(progress.column, 0, Qt::AlignVCenter);
        secondary_ = new DeckSecondaryButton(u"Stop"_s, false, actions_.stop);
    } else {
        const bool done = form == Form::done;
        // Naming std::function in one arm gives both arms of the choice a common type. Only the
        // file's name is elided and held to a width; the resting line has neither limit.
        line_ = new ThemeText({.size = 12,
                               .tracking = true,
                               .ink = done ? std::function<QColor()>([] { return Theme::readable(doneGreen()); })
                                           : DeckColors::role(Theme::textDim()),
                               .elide = done ? Qt::ElideMiddle : Qt::ElideNone});
        line_->setMaximumWidth(done ? kNameWidth : QWIDGETSIZE_MAX);
        row->addWidget(line_, 0, Qt::AlignVCenter);
        secondary_ = new DeckSecondaryButton(u"Close"_s, false, actions_.close);
    }
    row->addWidget(secondary_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (form == Form::done) {
        main_ = new DeckMainButton(u"Show file"_s, true, u"folder"_s, false, [this] {
            // The phase is asked at the click, not remembered from when the button was made: if it
            // has left done by then, nothing is revealed.
            const StudioModel::Phase& phase = state_.model().phase();
            if (phase.kind == Kind::done && actions_.reveal)
                actions_.reveal(phase.file);
        });
    } else {
        main_ = new DeckMainButton(exportTitle(state_.exportGIF()), false, kExportIcon, false, [this] {
            if (actions_.start)
                actions_.start();
        });
    }
    if (footer_) {
        // Later: the press of its own button may be what remakes it.
        layout()->removeWidget(footer_);
        // Deletion waits for the event loop, so without hiding it the old footer could still show
        // beside the new one.
        footer_->hide();
        footer_->deleteLater();
    }
    footer_ = new DeckFooter(leading, main_);
    layout()->addWidget(footer_);
}

void StudioExportFooter::follow()
{
    // Comes first so that line_, bar_ and main_ belong to the form handled below; in the exporting
    // case this is what guarantees a bar.
    if (form() != form_)
        rebuild(form());
    const StudioModel& model = state_.model();
    switch (form_) {
    case Form::exporting:
        bar_->setFraction(model.progress());
        line_->setText(progressText(model.progress()));
        break;
    case Form::done:
        line_->setText(displayName(model.phase().file));
        break;
    case Form::resting:
        line_->setText(localized(u"The recording stays untouched"_s));
        // Hiding the line does not carry over to another form, because each rebuild makes a new
        // one.
        line_->setVisible(model.project().has_value());
        break;
    }
    // In the done form the button reads "Show file" and must keep that title and stay enabled.
    if (form_ != Form::done) {
        const QString title = exportTitle(state_.exportGIF());
        // Progress signals pass through here too, so the layout is asked to measure again only
        // when the title really changes.
        if (main_->text() != title) {
            main_->setText(title);
            main_->updateGeometry();
        }
        main_->setActionEnabled(form_ == Form::resting && model.project().has_value());
    }
}

} // namespace tarnwick
