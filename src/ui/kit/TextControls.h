#pragma once

class QWidget;

// Which widgets hold text the keyboard and the editing commands belong to:
// the questions the key watcher, the lists, the menus' editing commands and
// the focus routine ask of the focus widget. A null widget is none of them.
// Main thread.
namespace tarnwick {

// A text object: a line edit, a text view or a plain-text view, or a spin
// box's editor, whatever it allows.
bool isTextObject(const QWidget* widget);
// A text object that takes typing (not read-only).
bool isEditableText(const QWidget* widget);
// A text object whose text can be selected and copied: a line edit always
// (also read-only), a text or plain-text view when its interaction flags let
// the text be selected by mouse or keyboard; spin boxes not.
bool isSelectableText(const QWidget* widget);

} // namespace tarnwick
