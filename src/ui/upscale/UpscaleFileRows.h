#pragma once

#include "ui/kit/FileRowDelegate.h"
#include "ui/kit/FileRowModel.h"

#include <QListView>
#include <QUrl>

#include <optional>

namespace tarnwick {

class UpscaleSheetState;

// What one picture's row of the upscale tool says at its trailing edge, the
// first case that applies: the reason it failed, the name of its result,
// its progress while it is the one being enlarged, its size and the size
// it will have ("4 000 × 3 000 → 16 000 × 12 000", grouped by U+202F), or
// nothing for a picture without a size.
struct UpscaleFileRow {
    enum class Status { none, size, progress, result, failure };

    QUrl url;
    QString name;
    Status status = Status::none;
    // Size: the line; result: the written file's name; failure: the reason.
    QString text;
    // Size: too large at the factor, drawn in the danger colour.
    bool tooLarge = false;
    double fraction = 0;

    static UpscaleFileRow of(const UpscaleSheetState& sheet, const QUrl& url);
};

// Paints one row (points): the file's icon at 14, its name in content 11
// cut in the middle (at least 48 wide), then, 6 apart, at the trailing
// edge: a size line in content 10 (dim, or the danger colour when too
// large), an 80-wide bar in the accent, the result's check mark and name
// in the accent, or the failure in the danger colour wrapped onto as many
// lines as it needs, taking its width before the name does.
class UpscaleFileRowDelegate : public FileRowDelegate {
    Q_OBJECT
public:
    using FileRowDelegate::FileRowDelegate;

    // The row's height at `width`: one line, or the failure's lines.
    static int height(int width, const UpscaleFileRow& row);
    static QColor statusInk(const UpscaleFileRow& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    std::optional<Failure> failure(const QRect& row, const QModelIndex& index) const override;
};

// The list box of the tool's pictures: the rows in a scrolling list 6
// points inside a rounded box (the theme's corner radius, the raised fill
// or on glass the glass card fill, a 1-point outline), min(max(n, 1) × 20 +
// 12, 140) points tall, or up to 640 where the form is wide (FormWideKey).
// Main thread.
class UpscaleFileRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 6;
    static constexpr int kLimit = 140;
    static constexpr int kWideLimit = 640;

    explicit UpscaleFileRows(const UpscaleSheetState& sheet, QWidget* parent = nullptr);

    FileRowModel& rows() const { return *model_; }
    // What the row at `index` shows now.
    UpscaleFileRow row(int index) const;
    QListView& list() const { return *list_; }
    static int boxHeight(qsizetype count, bool wide);

    // Shows the sheet as it is now.
    void follow();
    void progressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const UpscaleSheetState& sheet_;
    FileRowModel* model_;
    QListView* list_;
    qsizetype shownFailures_ = 0;
};

} // namespace tarnwick
