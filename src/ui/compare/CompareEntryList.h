#pragma once

#include "files/compare/CompareEntry.h"
#include "ui/compare/CompareSheetText.h"

#include <QAbstractListModel>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

namespace tarnwick {

// The rows of the folder comparison's tool page: the entries of one filter
// group, in their order, with what each row's detail line needs (the newer
// set, the lock reasons, the side names) and the layout's narrow flag.
// The display text is the relPath; the other texts have roles of their
// own. Main thread.
class CompareEntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        detailRole = Qt::UserRole + 1, // the whole detail line
        detailInkRole,                 // CompareSheetText::DetailInk as int
        wrapsRole,                     // the detail may take more lines
        leftTextRole,
        rightTextRole,
        differsRole, // the row lies on the difference tint
    };

    struct Rows {
        QList<CompareEntry> group;
        QSet<QString> newer;
        QHash<QString, QString> locked;
        CompareSheetText::SideNames names;
        bool narrow = false;
        friend bool operator==(const Rows&, const Rows&) = default;
    };

    explicit CompareEntryListModel(QObject* parent = nullptr);

    // Replaces the rows (a reset) unless nothing changed.
    void setRows(Rows rows);
    const Rows& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    Rows rows_;
    QList<CompareSheetText::DetailLine> details_;
};

// Paints one entry row: the relPath (13, one line, cut in the middle) over
// its detail line (11, in the detail colour; one line cut at the end, or
// wrapped when it warns or is locked), and unless narrow the two sizes
// right-aligned in columns of `sideWidth`; padded 12, 12 apart, a 1-point
// stroke line below; rows that differ lie on the signal orange at 9 %
// (13 % in the dark). Rows are one height except wrapping details, which
// take the lines they need at the width given by setRowWidth.
class CompareEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 12;
    static constexpr int kLineGap = 4;

    explicit CompareEntryDelegate(QObject* parent = nullptr);

    // 180 points for pages wider than 900, else 104.
    static int sideWidth(double paneWidth) { return paneWidth > 900 ? 180 : 104; }
    void setLayout(int rowWidth, int sideWidth, bool narrow);
    int rowWidth() const { return rowWidth_; }
    int sideColumnWidth() const { return sideWidth_; }
    // The height of a row whose detail is one line.
    int plainHeight() const;
    // The tint under a row that differs, or none.
    static QColor differenceTint(bool dark);
    static QColor detailColor(CompareSheetText::DetailInk ink, bool dark);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void restyle();
    int textWidth(int rowWidth) const;

    int rowWidth_ = 600;
    int sideWidth_ = 104;
    bool narrow_ = false;
    QFont path_;
    QFont detail_;
    QColor text_;
    QColor stroke_;
    bool dark_ = false;
};

} // namespace tarnwick
