#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace tarnwick {

class VisualSearchState;
class WordsField;

// Ctrl+V in the words field of a visual search, which may paste a picture
// instead of text.
//
// Contract: main thread. Only Ctrl+V itself is looked at (Shift, Alt or
// Meta held, or another key, pass through), only while the field has the
// focus and `shown` says its view is the one in front (a tool tab that is
// not the active tab of the active pane lets it through). From the
// clipboard, in this order:
// 1. the first local file URL with a picture's extension is decoded as a
//    drop would be and searched by, the paste taken; when it cannot be
//    decoded the paste goes on with 2 and 3 instead;
// 2. a text is left to the field, which pastes it as usual;
// 3. picture data is searched by as "Pasted picture", without a file;
// anything else passes through.
class PasteMonitor : public QObject {
    Q_OBJECT
public:
    PasteMonitor(WordsField& field, VisualSearchState& state, std::function<bool()> shown,
                 QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the paste was taken as a picture.
    bool paste();
    // Steps 2 and 3; `insertText` when the field is no longer pasting
    // itself.
    bool pasteTextOrData(bool insertText);

    QPointer<WordsField> field_;
    VisualSearchState& state_;
    std::function<bool()> shown_;
};

} // namespace tarnwick
