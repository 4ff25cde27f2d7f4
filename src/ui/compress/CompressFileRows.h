#pragma once

#include "ui/kit/FileRowDelegate.h"
#include "ui/kit/FileRowModel.h"

#include <QListView>
#include <QUrl>

#include <optional>

namespace tarnwick {

class CompressSheetModel;

// What one file's row of the "Reduce File Size" sheet says now, the first
// case that applies: the reason it failed, its result, its progress, or
// (idle) its size and the size it is aimed at.
struct CompressFileRow {
    enum class State { idle, progress, result, failure };

    QUrl url;
    QString name;
    State state = State::idle;
    // Idle: the size and "→ " with the aimed size. Result: "before → after"
    // and the saving ("−42%", rounded half away from zero).
    QString sizes;
    QString second;
    // Progress: the file's share of the meter, 0 without an entry.
    double fraction = 0;
    // Result: whether the target was reached, and the note, localised.
    bool hitTarget = true;
    QString note;
    QString failure;
};

// The rows of the sheet's shown group over the sheet and its job, in the
// group's order. A change of the files resets it; any other change of the
// sheet or the job's lists tells every row; a progress report tells only
// the rows being reduced. Main thread.
class CompressFileRowModel : public FileRowModel {
    Q_OBJECT
public:
    explicit CompressFileRowModel(const CompressSheetModel& sheet, QObject* parent = nullptr);

    CompressFileRow row(int index) const;
    static CompressFileRow rowOf(const CompressSheetModel& sheet, const QUrl& url);

    // The meter moved.
    void progressed();

private:
    const CompressSheetModel& sheet_;
};

// Paints one row: the file's icon at 14 points, its name cut in the middle
// (at least 48 wide), and at the trailing edge its status: dim sizes, an
// 80-point bar in the accent, the sizes and the saving in the accent (or
// the warning colour when it missed the target, the note as its tooltip),
// or the failure in the danger colour, wrapped onto as many lines as it
// needs and taking its width before the name does.
class CompressFileRowDelegate : public FileRowDelegate {
    Q_OBJECT
public:
    using FileRowDelegate::FileRowDelegate;

    // Where the parts of a row go inside `rect`.
    struct Geometry {
        QRect icon;
        QRect name;
        QRect status;
        // The saving of a result, whose hover shows the note.
        QRect saving;
    };
    static Geometry geometry(const QRect& rect, const CompressFileRow& row);
    // The row's height at `width`: one line, or the failure's lines.
    static int height(int width, const CompressFileRow& row);
    // The saving's colour: the accent when the target was reached.
    static QColor savingInk(const CompressFileRow& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The note a hover at `point` shows; none outside a result's saving.
    static std::optional<QString> toolTip(const QRect& rect, const CompressFileRow& row, const QPoint& point);

protected:
    std::optional<Failure> failure(const QRect& row, const QModelIndex& index) const override;
};

// The sheet's file column: the rows in a scrolling list as tall as the
// sheet's file list (fileListHeight), a failed row's reason selectable.
class CompressFileRows : public QListView {
    Q_OBJECT
public:
    explicit CompressFileRows(const CompressSheetModel& sheet, QWidget* parent = nullptr);

    CompressFileRowModel& rows() const { return *model_; }

    // Shows the sheet as it is now.
    void follow();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const CompressSheetModel& sheet_;
    CompressFileRowModel* model_;
};

} // namespace tarnwick
