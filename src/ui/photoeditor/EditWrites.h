#pragma once

#include "media/photo/PhotoEditorController.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditSlider.h"

#include <utility>

// How the editor's panels write the edit: each write copies the edit,
// changes what it must and hands the copy back as one change, which the
// controller records by bursts and renders. Nothing here keeps a value.
namespace tarnwick::EditWrites {

template <typename Change>
void change(PhotoEditorController& editor, Change&& apply)
{
    PhotoEdit edit = editor.edit();
    std::forward<Change>(apply)(edit);
    editor.setEdit(std::move(edit));
}

template <typename T>
void write(PhotoEditorController& editor, T PhotoEdit::*field, T value)
{
    change(editor, [&](PhotoEdit& edit) { edit.*field = std::move(value); });
}

// A slider bound to one number of the edit.
inline EditSlider::Binding number(PhotoEditorController& editor, double PhotoEdit::*field)
{
    return {[&editor, field] { return editor.edit().*field; },
            [&editor, field](double value) { write(editor, field, value); }};
}

// A group's eye bound to its switch in the edit.
inline EditSection::Binding flag(PhotoEditorController& editor, bool PhotoEdit::*field)
{
    return {[&editor, field] { return editor.edit().*field; },
            [&editor, field](bool value) { write(editor, field, value); }};
}

} // namespace tarnwick::EditWrites
