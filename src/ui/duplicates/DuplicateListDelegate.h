#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

class ThumbView;

// Paints the rows of the duplicates list (DuplicateListModel): a group's
// header and one row per copy, never a widget per row.
//
// Contract:
// - Header, 46 high: inset 24 at the sides, 10 above and 4 below, the
//   group's first file's picture (ThumbView, 32 points, fitted) in a slot
//   rounded 10 (instrument), 4 (teenage) or 6, then 8 points on "N copies ·
//   1.5 MB each" in content font 13. The picture is asked for when the
//   header is first painted, its file read off the main thread; until then
//   the slot is clear.
// - Copy row, 28 high: inset 36 before and 24 after, the check box (the
//   accent's filled box when marked, a dim box otherwise), 8 points, then
//   the first of three arrangements whose full widths fit: name, folder and
//   modification date (8 apart, at least 8 before the date); name and
//   folder; the name alone, cut in the middle. Name in content font 13,
//   folder and date 11 in the dim colour. The row under the pointer is
//   filled with the elevated colour.
// Main thread.
class DuplicateListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 46;
    static constexpr int kRowHeight = 28;
    static constexpr int kThumb = 32;
    static constexpr int kCheckBox = 16;

    // Where the parts of one copy row go; a part left out has no text.
    struct RowLayout {
        QRect checkBox;
        QRect name;
        QString nameText;
        std::optional<QRect> folder;
        std::optional<QRect> date;
        QString folderText;
        QString dateText;
    };

    // The row's folder text for a file (DuplicatesView::relativeFolder).
    using Relative = std::function<QString(const QUrl&)>;

    explicit DuplicateListDelegate(Relative relative, QObject* parent = nullptr);
    ~DuplicateListDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QFont nameFont();
    static QFont detailFont();
    // The parts of a copy row in `rect` for these texts.
    static RowLayout rowLayout(const QRect& rect, const QString& name, const QString& folder, const QString& date);
    // The modification date as a row shows it: short date and time of the
    // user's locale.
    static QString dateText(const QDateTime& modified);
    static QString headerText(qsizetype copies, qint64 size);
    // The parts of the copy row at `index` painted in `rect`.
    RowLayout layoutFor(const QRect& rect, const QModelIndex& index) const;
    // The picture of a header painted so far; none before its first paint.
    ThumbView* thumb(const QString& groupId) const;

Q_SIGNALS:
    // A header's picture arrived; the list repaints.
    void thumbChanged();

private:
    void paintHeader(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    ThumbView& thumbFor(const QString& groupId, const QUrl& first) const;

    Relative relative_;
    mutable QHash<QString, ThumbView*> thumbs_;
};

} // namespace tarnwick
