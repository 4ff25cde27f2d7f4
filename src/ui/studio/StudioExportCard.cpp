/*
 * Puts the export choices into one column and keeps them in step with the sheet's state. A pick on
 * the format switch goes to the state, whose exportGIFChanged comes back through follow, which
 * sets switch and note together. The size menu reads and writes the style through a pair of
 * closures, so it needs only a new measure and a repaint when the style changes. The card keeps no
 * copy of either choice.
 */
#include "ui/studio/StudioExportCard.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/studio/StudioSheetState.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

// The menu deals in QVariant and the style in qint64, so both directions convert. Each closure
// holds its own copy of the binding, which lets them outlive this function.
DeckMenu::Binding sizeBinding(StudioSheetState& state)
{
    const StudioStyleBinding<qint64> size = state.binding(&StudioStyle::outputSize);
    return {[size] { return QVariant::fromValue(size.get()); },
            [size](const QVariant& value) { size.set(value.toLongLong()); }};
}

} // namespace

StudioExportCard::StudioExportCard(StudioSheetState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , format_(new PillSwitch({u"MP4"_s, u"GIF"_s}, PillSwitch::Style::light))
    , sizeLabel_(new ThemeText({.size = 13, .tracking = true}, localized(u"Size"_s)))
    , size_(new DeckMenu(sizeBinding(state), sizeOptions(), false, true))
    , note_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true}))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(format_);
    auto* row = new QHBoxLayout;
    row->addWidget(sizeLabel_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(size_, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // With its width ignored, the wrapped note takes the width the card has instead of asking for
    // its own.
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(note_);

    // Index 1 is GIF by the order of the titles given to the switch; follow relies on the same
    // order.
    connect(format_, &PillSwitch::picked, this, [this](int index) { state_.setExportGIF(index == 1); });
    connect(&state_, &StudioSheetState::exportGIFChanged, this, &StudioExportCard::follow);
    // Another size's title has another width.
    connect(&state_.model(), &StudioModel::styleChanged, size_, [this] {
        size_->updateGeometry();
        size_->update();
    });
    // The signal reports only changes, so the first state is fetched by hand.
    follow();
}

QList<DeckMenu::Option> StudioExportCard::sizeOptions()
{
    QList<DeckMenu::Option> options;
    // The loop variable is qint64 so that each option's variant has the type the binding's getter
    // returns.
    for (const qint64 lines : {720, 1080, 1440, 2160})
        options.append({QVariant::fromValue(lines), QString::number(lines) + u'p'});
    options.append({QVariant::fromValue(qint64(0)), u"As recorded"_s});
    return options;
}

QString StudioExportCard::note(bool gif)
{
    return gif ? localized(u"GIF is made at up to 720p, 15 frames per second; sound is dropped."_s)
               : localized(u"Saved next to the recording; the sound stays."_s);
}

void StudioExportCard::follow()
{
    const bool gif = state_.exportGIF();
    format_->setSelection(gif ? 1 : 0);
    note_->setText(note(gif));
}

} // namespace tarnwick
