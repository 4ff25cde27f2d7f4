/*
 * Keeps one option panel for the model's current group and swaps it when the group changes.
 * refresh compares group_ with the model, has rebuild replace the panel if they differ, and
 * otherwise passes the call on to the present panel. After a rebuild a single typed pointer is set
 * beside panel_, and refresh finds its target by it.
 */
#include "ui/media/convert/ConvertOptionsSection.h"

#include "media/convert/ConvertNotes.h"
#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertAudioPanel.h"
#include "ui/media/convert/ConvertDocumentPanel.h"
#include "ui/media/convert/ConvertImagePanel.h"
#include "ui/media/convert/ConvertNoteLine.h"
#include "ui/media/convert/ConvertVideoPanel.h"

#include <QVBoxLayout>

namespace tarnwick {

ConvertOptionsSection::ConvertOptionsSection(ConvertSheetModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    refresh();
}

void ConvertOptionsSection::rebuild()
{
    // The typed pointers alias panel_, so they are all cleared with it; one left over would send
    // refresh to a deleted panel.
    delete panel_;
    panel_ = nullptr;
    images_ = nullptr;
    video_ = nullptr;
    audio_ = nullptr;
    documents_ = nullptr;
    note_ = nullptr;
    using Group = ConvertGroup;
    switch (*group_) {
    case Group::images: panel_ = images_ = new ConvertImagePanel(model_, this); break;
    case Group::video: panel_ = video_ = new ConvertVideoPanel(model_, this); break;
    case Group::audio: panel_ = audio_ = new ConvertAudioPanel(model_, this); break;
    case Group::documents: panel_ = documents_ = new ConvertDocumentPanel(model_, this); break;
    case Group::fonts:
    case Group::subtitles:
    case Group::models: panel_ = note_ = new ConvertNoteLine(this); break;
    }
    layout()->addWidget(panel_);
}

void ConvertOptionsSection::refresh()
{
    if (group_ != model_.group()) {
        // Set before rebuild, which picks the panel from group_.
        group_ = model_.group();
        rebuild();
        // A new panel already shows the model's values.
        if (!note_)
            return;
    }
    // After a rebuild only a note line gets here, since it starts blank: going from images to
    // fonts builds the line and sets its note in the same call.
    if (images_)
        images_->refresh();
    else if (video_)
        video_->refresh();
    else if (audio_)
        audio_->refresh();
    else if (documents_)
        documents_->refresh();
    else if (*group_ == ConvertGroup::fonts)
        note_->setNote(ConvertNotes::fontNote(model_.fontFormat(), model_.items()));
    else if (*group_ == ConvertGroup::subtitles)
        note_->setNote(ConvertNotes::subtitlesNote());
    else
        note_->setNote(ConvertNotes::modelsNote());
}

} // namespace tarnwick
