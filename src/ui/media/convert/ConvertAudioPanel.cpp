/*
 * Shows the sound options and writes the user's choice back to the model. The two choices keep no
 * value of their own here: their getters read the model's audio options and their setters store a
 * changed copy. refresh brings the note, the visible row, the lock and the encoder hint in line
 * with the model. The constructor connects no model signal, so a row appears or goes only when
 * refresh is called.
 */
#include "ui/media/convert/ConvertAudioPanel.h"

#include "media/convert/ConvertNotes.h"
#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertLameHint.h"
#include "ui/media/convert/ConvertNoteLine.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/FormRow.h"

#include <QVBoxLayout>

namespace tarnwick {
namespace {

using MediaConvert::AudioDepth;

QList<AdaptiveChoice::Option> bitrates()
{
    QList<AdaptiveChoice::Option> list;
    for (const int bitrate : ConvertAudioPanel::kBitrates)
        list.append({QVariant(bitrate), ConvertNotes::bitrateTitle(bitrate)});
    return list;
}

// QVariant carries the depth as a plain int, and the setter below casts it back to the enum.
QList<AdaptiveChoice::Option> depths()
{
    QList<AdaptiveChoice::Option> list;
    for (const AudioDepth depth : {AudioDepth::source, AudioDepth::bits16, AudioDepth::bits24})
        list.append({QVariant(int(depth)), MediaConvert::depthTitle(depth)});
    return list;
}

} // namespace

// The rows are handed bitrate_ and depth_, and members are initialized in the order of their
// declaration, so both must stay declared before the rows.
ConvertAudioPanel::ConvertAudioPanel(ConvertSheetModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , note_(new ConvertNoteLine(this))
    , bitrate_(new AdaptiveChoice({[this] { return QVariant(model_.audioOptions().bitrate); },
                                   [this](const QVariant& value) {
                                       // The options are stored as a whole, so a copy is changed
                                       // in one field and the others keep their values.
                                       MediaConvert::AudioOptions options = model_.audioOptions();
                                       options.bitrate = value.toInt();
                                       model_.setAudioOptions(options);
                                   }},
                                  bitrates(), AdaptiveChoice::Wide::segmented))
    , depth_(new AdaptiveChoice({[this] { return QVariant(int(model_.audioOptions().depth)); },
                                 [this](const QVariant& value) {
                                     MediaConvert::AudioOptions options = model_.audioOptions();
                                     options.depth = AudioDepth(value.toInt());
                                     model_.setAudioOptions(options);
                                 }},
                                depths(), AdaptiveChoice::Wide::segmented))
    , bitrateRow_(new FormRow(QStringLiteral("Bitrate"), FormRow::Alignment::firstBaseline, bitrate_, this))
    , depthRow_(new FormRow(QStringLiteral("Depth"), FormRow::Alignment::firstBaseline, depth_, this))
    , hint_(new ConvertLameHint(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(note_);
    column->addWidget(bitrateRow_);
    column->addWidget(depthRow_);
    column->addWidget(hint_);
    // refresh leaves the hint untouched while the encoder is being looked for, so the hidden state
    // has to be set before the first call.
    hint_->setVisible(false);
    refresh();
}

void ConvertAudioPanel::refresh()
{
    note_->setNote(ConvertNotes::audioLine(model_.items(), model_.audioFormat()));
    const bool lossy = model_.audioFormat().isLossy();
    // Lossy and lossless exclude each other, so exactly one of the two rows is shown.
    bitrateRow_->setVisible(lossy);
    depthRow_->setVisible(!lossy);
    const bool running = model_.job().running();
    // Both choices are locked during a run, the hidden one too, so a change of format cannot
    // reveal an unlocked row.
    bitrate_->setEnabled(!running);
    depth_->setEnabled(!running);
    bitrate_->refresh();
    depth_->refresh();
    // While a look for an encoder is out the hint stays as it was: hidden
    // before the first answer, and not flickering at each look again when
    // the program comes to the front.
    if (!model_.lookingForEncoder())
        hint_->setVisible(!model_.canEncodeMP3());
}

} // namespace tarnwick
