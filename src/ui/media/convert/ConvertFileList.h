#pragma once

#include <QWidget>

class QListView;

namespace tarnwick {

class ConvertFileFacts;
class ConvertFileListModel;
class ConvertFileRowDelegate;
class ConvertSheetModel;

// The scrolling box of the convert view's files: one list view over the
// rows of the current group (never a widget per row), on the card fill
// with a hairline, 6 points inside.
//
// Contract:
// - Height: 20 per file plus 12, at most 640 when `wide`, else 140.
// - The box's corner is the style's (10 instrument, 4 teenage, else 6).
// - The remove button of a row takes its file out of the conversion
//   (ConvertSheetModel::remove).
// Main thread.
class ConvertFileList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 6;

    ConvertFileList(ConvertSheetModel& model, const ConvertFileFacts& facts, bool wide, QWidget* parent = nullptr);

    static int heightFor(qsizetype files, bool wide);
    void setWide(bool wide);

    QListView& view() const { return *view_; }
    ConvertFileListModel& rows() const { return *rows_; }
    ConvertFileRowDelegate& delegate() const { return *delegate_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    ConvertFileListModel* rows_;
    ConvertFileRowDelegate* delegate_;
    QListView* view_;
    bool wide_;
};

} // namespace tarnwick
