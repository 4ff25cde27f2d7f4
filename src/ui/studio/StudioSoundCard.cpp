/*
 * Keeps up to two volume sliders in step with the sound tracks the project names. A project change
 * runs `rebuild`, which makes or deletes only the sliders whose track came or went, while a style
 * change just refreshes those present. Both paths go through `sliders`, which skips the missing
 * ones.
 */
#include "ui/studio/StudioSoundCard.h"

#include "capture/studio/StudioModel.h"
#include "ui/studio/StudioBinding.h"
#include "ui/studio/StudioCardColumn.h"
#include "ui/studio/StudioSlider.h"

#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

// A free function because the base class needs the body before this card's own members exist.
QWidget* holder()
{
    auto* made = new QWidget;
    studioCardColumn(*made);
    return made;
}

QStringList soundTracks(const StudioModel& model)
{
    const std::optional<StudioRender::Project>& project = model.project();
    if (!project || !project->track || !project->track->audioTracks)
        return {};
    return *project->track->audioTracks;
}

} // namespace

StudioSoundCard::StudioSoundCard(StudioModel& model, QWidget* parent)
    : DeckCard(u"Sound"_s, nullptr, holder(), parent), model_(model)
{
    connect(&model, &StudioModel::projectChanged, this, &StudioSoundCard::rebuild);
    connect(&model, &StudioModel::styleChanged, this, [this] {
        for (StudioSlider* slider : sliders())
            slider->refresh();
    });
    rebuild();
}

QList<StudioSlider*> StudioSoundCard::sliders() const
{
    QList<StudioSlider*> shown;
    for (StudioSlider* slider : {system_, mic_})
        if (slider)
            shown.append(slider);
    return shown;
}

void StudioSoundCard::rebuild()
{
    const QStringList names = soundTracks(model_);
    const auto follow = [this](StudioSlider*& slider, bool wanted, const QString& title, double StudioStyle::*field) {
        // A slider already in the wanted state is kept, not remade; its binding reads the model,
        // so it needs no new value.
        if (wanted == (slider != nullptr))
            return;
        delete slider;
        // Cleared at once, since `sliders` and the test above take a non-null pointer for a living
        // slider.
        slider = nullptr;
        if (wanted)
            slider = new StudioSlider(title, StudioBinding::style(model_, field), 0, 1, ThemeSlider::Marks::percent());
    };
    follow(system_, names.contains(u"system"_s), u"Sound from the computer"_s, &StudioStyle::systemVolume);
    follow(mic_, names.contains(u"mic"_s), u"Microphone"_s, &StudioStyle::micVolume);
    // In the fixed order, system sound first.
    auto* body = static_cast<QVBoxLayout*>(content()->layout());
    // Both come out before either goes back. If the microphone's slider stood alone and the
    // system's is new, appending only the new one would put it below. Removing a slider that is
    // not yet in the layout does nothing.
    for (StudioSlider* slider : sliders())
        body->removeWidget(slider);
    for (StudioSlider* slider : sliders())
        body->addWidget(slider);
}

} // namespace tarnwick
