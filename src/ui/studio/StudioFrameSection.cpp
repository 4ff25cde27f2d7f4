/*
 * Ties four fields of the model's style to a menu and three sliders in one card column. An edit
 * goes from the control through its binding into the model, and styleChanged then leads to
 * refresh, so changes made elsewhere show as well. The section itself keeps no copy of the values.
 */
#include "ui/studio/StudioFrameSection.h"

#include "capture/studio/StudioModel.h"
#include "ui/deck/DeckMenu.h"
#include "ui/studio/StudioBinding.h"
#include "ui/studio/StudioCardColumn.h"
#include "ui/studio/StudioRowLabel.h"
#include "ui/studio/StudioSlider.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;
using Aspect = StudioStyle::Aspect;

// The menu offers just the aspects listed here, so one added to the style needs its own entry to
// be selectable. The model is not stored: the bindings made here are the controls' way to the
// style.
StudioFrameSection::StudioFrameSection(StudioModel& model, QWidget* parent)
    : QWidget(parent)
    , proportion_(new DeckMenu(StudioBinding::menu(StudioBinding::style(model, &StudioStyle::aspect)),
                               {{StudioBinding::menuOption(Aspect::source), u"As recorded"_s},
                                {StudioBinding::menuOption(Aspect::wide), u"16:9"_s},
                                {StudioBinding::menuOption(Aspect::tall), u"9:16"_s},
                                {StudioBinding::menuOption(Aspect::square), u"1:1"_s},
                                {StudioBinding::menuOption(Aspect::portrait), u"4:5"_s}},
                               false, true))
    , padding_(new StudioSlider(u"Padding"_s, StudioBinding::style(model, &StudioStyle::padding), 0, 0.25))
    , corners_(new StudioSlider(u"Rounded corners"_s, StudioBinding::style(model, &StudioStyle::corner), 0, 0.08))
    , shadow_(new StudioSlider(u"Shadow"_s, StudioBinding::style(model, &StudioStyle::shadow), 0, 1))
{
    QVBoxLayout& column = studioCardColumn(*this);
    auto* row = new QHBoxLayout;
    row->addWidget(new StudioRowLabel(u"Proportion"_s), 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(proportion_, 0, Qt::AlignVCenter);
    column.addLayout(row);
    column.addWidget(padding_);
    column.addWidget(corners_);
    column.addWidget(shadow_);
    connect(&model, &StudioModel::styleChanged, this, &StudioFrameSection::refresh);
}

void StudioFrameSection::refresh()
{
    // The menu needs no value handed over, since its binding reads the style; a repaint is enough.
    proportion_->update();
    for (StudioSlider* slider : {padding_, corners_, shadow_})
        slider->refresh();
}

} // namespace tarnwick
