#pragma once

#include "core/files/SelectionFacts.h"

#include <QWidget>

#include <memory>

class QAbstractButton;
class QPlainTextEdit;

namespace tarnwick {

class AppState;

// The comment of one file or of every file of a selection, edited in place.
//
// Contract:
// - It starts with `initial` and is clean; an edit makes it dirty unless the
//   text equals `initial` again. "Save" is enabled while dirty, "Clear"
//   while there is text.
// - Save writes the text to every file (trimmed; nothing left removes the
//   comment), Clear removes the comment of every file; both write on the
//   work pool, only to files still the ones the facts were read from (and
//   nothing before the facts came), then have every tab reload.
// - A new `initial` for the same files (after a reload) leaves the text as
//   it stands. For other files the panel restarts the box: the text is the
//   new initial, clean, without facts; a write still running for the files
//   before finishes without changing the box. Held (the next files' comment
//   is being read) it takes no typing until restarted.
// Main thread.
class CommentBox : public QWidget {
    Q_OBJECT
public:
    CommentBox(AppState& app, const QString& initial, QWidget* parent = nullptr);

    void setFacts(std::shared_ptr<const SelectionFacts> facts);
    void setInitial(const QString& initial) { initial_ = initial; }
    void restart(const QString& initial);
    void hold();

    QString text() const;
    bool isDirty() const { return dirty_; }
    QPlainTextEdit& editor() const { return *editor_; }
    QAbstractButton& saveButton() const { return *save_; }
    QAbstractButton& clearButton() const { return *clear_; }

Q_SIGNALS:
    void written();

private:
    void edited();
    void save();
    void clear();
    void write(std::function<void(const QStringList& paths)> edit);
    void showState();

    AppState& app_;
    QString initial_;
    bool dirty_ = false;
    bool writing_ = false;
    qint64 start_ = 0; // counts the restarts, so a write knows its files
    std::shared_ptr<const SelectionFacts> facts_;
    QPlainTextEdit* editor_;
    QAbstractButton* save_;
    QAbstractButton* clear_;
};

} // namespace tarnwick
