#pragma once

#include "core/panes/TextRange.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <functional>
#include <optional>

namespace tarnwick {

// The line a file list edits a name, a comment or a field value in, laid
// over the row's cell. It only reports: every change goes to `onChange`,
// and the edit ends once with `onFinish` (true: commit, false: cancel).
//
// Contract:
// - Return and Enter commit, Escape cancels; the focus leaving it (Tab, a
//   click elsewhere) commits, on the next turn, unless it has the focus
//   again by then. Whatever comes first, `onFinish` is called once.
// - When it first shows, it takes the focus (on the next turn, if it is
//   still in that window) and selects its `selectOnAppear` range, or puts
//   the caret at the end. For half a second a focus change that would
//   select the whole text keeps that selection; typing ends the protection,
//   after which the user's own selection is what is kept.
// - A double click selects one word of the name (wordRange: a run of
//   letters and digits, or a single other character).
// - Keys it does not use go no further than the list (the list drops them).
// - Main thread.
class FileListEditor : public QLineEdit {
    Q_OBJECT
public:
    FileListEditor(const QString& text, const QString& placeholder, QWidget* parent = nullptr);

    std::function<void(const QString&)> onChange;
    std::function<void(bool)> onFinish;
    // What to select on first showing; `toEnd` puts the caret at the end.
    struct Appearing {
        TextRange range;
        bool toEnd = false;
    };
    std::optional<Appearing> selectOnAppear;

    bool isFinished() const { return finished_; }
    // Ends the edit now (once).
    void finish(bool commit);

    // How long the selection made on appearing is kept.
    static constexpr int kInitialMilliseconds = 500;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void appear();
    void select(TextRange range);

    bool finished_ = false;
    std::optional<TextRange> initialSelection_;
    QElapsedTimer initialSince_;
};

} // namespace tarnwick
