#pragma once

#include "capture/studio/StudioModel.h"
#include "ui/deck/DeckMenu.h"
#include "ui/kit/SmallSwitch.h"

#include <QPointer>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <concepts>
#include <functional>
#include <type_traits>

namespace tarnwick {

// A two-way connection between a control and one value of the studio's
// style: the control asks `get` at each paint and hands what the user
// chose to `set`; it keeps no copy.
template <typename Value>
struct StudioStyleBinding {
    std::function<Value()> get;
    std::function<void(Value)> set;
};

// The bindings every studio control edits through, so each edit ends in
// the model's restyle (the preview rebuilt after its pause, the style
// saved). A binding holds the model weakly: once the model is gone it
// reads what a new style holds (the mark binding: its fallback) and
// writes nothing.
//
// Contract (main thread):
// - `style`: reads the field of the model's current style; a write stores
//   the value as one change of the style, then restyles, also when the
//   value is the one already there (no equality test).
// - `mark`: reads the field of the first mark of the style's annotations
//   (stored order) whose id is `id`, else `fallback`. A write takes a copy
//   of that first mark, sets the field and puts the copy back in its place
//   (StudioModel::updateAnnotation, which restyles); without such a mark
//   it changes nothing and does not restyle.
// - `toggle`: a flag of the style as a switch's binding.
// - `menu`: an enumeration binding as a DeckMenu's, whose values are the
//   cases' numbers (`menuOption`).
namespace StudioBinding {

template <std::copyable Value>
StudioStyleBinding<Value> style(StudioModel& model, Value StudioStyle::*field)
{
    const QPointer<StudioModel> held(&model);
    return {[held, field] { return held ? held->style().*field : StudioStyle{}.*field; },
            [held, field](Value value) {
                if (!held)
                    return;
                StudioStyle edited = held->style();
                edited.*field = std::move(value);
                held->setStyle(edited);
                held->restyle();
            }};
}

template <std::copyable Value>
StudioStyleBinding<Value> mark(StudioModel& model, QUuid id, Value StudioMark::*field, Value fallback)
{
    const QPointer<StudioModel> held(&model);
    const auto first = [id](const StudioStyle& style) -> const StudioMark* {
        const auto found = std::ranges::find(style.annotations, id, &StudioMark::id);
        return found == style.annotations.end() ? nullptr : &*found;
    };
    return {[held, field, fallback, first] {
                const StudioMark* found = held ? first(held->style()) : nullptr;
                return found ? found->*field : fallback;
            },
            [held, field, first](Value value) {
                const StudioMark* found = held ? first(held->style()) : nullptr;
                if (!found)
                    return;
                StudioMark edited = *found;
                edited.*field = std::move(value);
                held->updateAnnotation(edited);
            }};
}

inline SmallSwitch::Binding toggle(StudioModel& model, bool StudioStyle::*field)
{
    StudioStyleBinding<bool> binding = style(model, field);
    return {std::move(binding.get), std::move(binding.set)};
}

template <typename Enum>
    requires std::is_enum_v<Enum>
QVariant menuOption(Enum value)
{
    return QVariant(int(value));
}

// The binding in the form a DeckMenu takes.
template <typename Enum>
    requires std::is_enum_v<Enum>
DeckMenu::Binding menu(StudioStyleBinding<Enum> binding)
{
    return {[get = binding.get] { return menuOption(get()); },
            [set = binding.set](const QVariant& chosen) { set(Enum(chosen.toInt())); }};
}

} // namespace StudioBinding

} // namespace tarnwick
