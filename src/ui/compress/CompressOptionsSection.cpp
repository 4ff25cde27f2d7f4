/*
 * Keeps the options column in step with the sheet in two stages. shape() gathers what decides
 * which controls exist and what they are built with; when that differs from the shape last built,
 * follow() throws the column away and rebuilds it. Otherwise the controls stay and get their
 * selection, enabled state and text refreshed. Clicks write to the sheet, and follow() has to be
 * called afterwards for the column to show the change.
 */
#include "ui/compress/CompressOptionsSection.h"

#include "core/theme/ThemeRoles.h"
#include "media/compress/CompressSheetModel.h"
#include "ui/compress/CompressDestinationRules.h"
#include "ui/compress/CompressMethodControls.h"
#include "ui/compress/CompressVideoOutputCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

using CompressSheet::Group;
namespace Controls = CompressMethodControls;

bool CompressOptionsSection::hasLosslessPictures(const QList<QUrl>& files)
{
    return std::any_of(files.begin(), files.end(), CompressSheet::isLosslessPicture);
}

CompressOptionsSection::CompressOptionsSection(CompressSheetModel& sheet, QWidget* parent)
    : QWidget(parent), sheet_(sheet), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(22);
    follow();
}

// A value that a control reads only while being made belongs in here, or its change would go
// unseen. The lock is part of it because the cards fix their wording by it, and the files because
// the JPEG note may name one.
CompressOptionsSection::Shape CompressOptionsSection::shape() const
{
    const QList<QUrl> files = sheet_.files();
    const bool jpegSwitch = sheet_.group() == Group::images && CompressSheet::compressesPictures(sheet_) &&
                            hasLosslessPictures(files);
    return {sheet_.group(), sheet_.lockResolution(), jpegSwitch, sheet_.videoPlan().has_value(), files};
}

void CompressOptionsSection::rebuild()
{
    // The control being clicked may be among them: it goes once its click
    // has returned.
    while (QLayoutItem* item = column_->takeAt(0)) {
        // Deleting a layout item leaves its widget alive, so the widget is disposed of separately.
        // It is hidden at once because it remains a child of this section until the deferred
        // deletion.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // A group makes only some of these controls. Clearing the pointers first lets follow() tell by
    // null what is absent, and keeps it off widgets awaiting deletion.
    first_ = second_ = nullptr;
    lock_ = jpeg_ = nullptr;
    codec_ = nullptr;
    video_ = nullptr;
    videoLine_ = nullptr;

    // The label and control become children of the box, so a later rebuild removes them together
    // with it.
    const auto labelled = [this](const QString& label, QWidget* control) {
        auto* box = new QWidget;
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(12);
        stack->addWidget(new Mono(label));
        stack->addWidget(control);
        column_->addWidget(box);
    };
    const auto [group, lock, jpegSwitch, planned, files] = shape();
    switch (group) {
    case Group::images:
        first_ = Controls::compressionCard(sheet_);
        second_ = Controls::resolutionCard(sheet_);
        labelled(u"REDUCE BY"_s, new DeckPair(first_, second_));
        break;
    case Group::video:
        codec_ = Controls::codecPill(sheet_);
        labelled(u"CODEC"_s, codec_);
        break;
    case Group::pdf:
        first_ = Controls::keepTextCard(sheet_);
        second_ = Controls::pagesAsImagesCard(sheet_);
        labelled(u"REDUCE BY"_s, new DeckPair(first_, second_));
        break;
    case Group::office: break;
    }
    lock_ = Controls::lockResolutionRow(sheet_);
    column_->addWidget(lock_);
    if (jpegSwitch) {
        jpeg_ = new DeckSwitchRow(u"Save opaque PNG / TIFF as JPEG"_s, Controls::jpegNote(files),
                                  {[this] { return sheet_.allowJPEG(); },
                                   [this](bool allow) { sheet_.setAllowJPEG(allow); }});
        column_->addWidget(jpeg_);
    }
    if (group == Group::video && planned) {
        video_ = new CompressVideoOutputCard;
        column_->addWidget(video_);
    } else if (group == Group::video) {
        videoLine_ =
            new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true});
        // The text's own width is ignored, so a long line wraps within the column instead of
        // widening it.
        videoLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column_->addWidget(videoLine_);
    }
}

void CompressOptionsSection::follow()
{
    const Shape now = shape();
    // built_ is empty on the constructor's call, which makes the first comparison differ and
    // forces a build.
    if (now != built_) {
        rebuild();
        built_ = now;
    }
    const bool running = sheet_.job().running();
    if (first_ && second_) {
        // Cards exist for pictures and PDFs alone, so a pair that is not for pictures belongs to
        // PDFs.
        const bool images = sheet_.group() == Group::images;
        first_->setSelected(images ? Controls::compressionChosen(sheet_) : Controls::keepTextChosen(sheet_));
        second_->setSelected(images ? Controls::resolutionChosen(sheet_) : Controls::pagesAsImagesChosen(sheet_));
    }
    // No null check is needed: rebuild() makes this row for every group.
    lock_->setEnabled(!running);
    // The switch was given a getter instead of a value, so a repaint is requested to show what the
    // sheet holds now.
    lock_->toggle().update();
    if (jpeg_) {
        jpeg_->setEnabled(!running);
        jpeg_->toggle().update();
    }
    if (codec_) {
        codec_->setSelection(Controls::codecIndex(sheet_.codec()));
        codec_->setEnabled(!running);
    }
    if (video_)
        if (const std::optional<CompressSheet::VideoPlanLine> line = sheet_.videoPlan())
            video_->follow(*line, sheet_.files());
    if (videoLine_)
        videoLine_->setText(sheet_.videoLine());
}

} // namespace tarnwick
