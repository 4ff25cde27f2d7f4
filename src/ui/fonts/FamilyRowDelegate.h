#pragma once

#include <QRectF>
#include <QStyledItemDelegate>

class QListView;

namespace tarnwick {

class FaceCharacters;
class FamilyActions;
class FontFamilyModel;
struct FontFace;
struct FontFamily;

// Paints the rows of the family list and answers their clicks.
//
// Contract (points):
// - A family row: 12 above and below, 16 at the sides; a header line 20
//   high of the family's switch (18), its name (content font 13 semibold),
//   formats and face count (11), the favourite star, and at the right the
//   chevron (up while unfolded); 6 below it the representative face's
//   preview: the sample text (the family name when the text is empty) at
//   the library's size in at most two lines, or with glyphs on its glyph
//   grid. The selected family's row is tinted with the accent.
// - A style row, 34 in: the face's switch (14), its compare star, its
//   style name in 130, its preview at no more than 28 in one line, and its
//   weight class at the right. After the styles, the action row: the
//   family toggle, the reveal and Show in Panes as text buttons.
// - A divider closes each family's item.
// - A left click on a switch, star or button acts on it; elsewhere on a
//   family row it selects the family and folds or unfolds it. Nothing is
//   a widget: every part is drawn and hit-tested here.
// Main thread.
class FamilyRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Hit { none, row, familySwitch, favorite, faceSwitch, compareStar, toggle, reveal, panes };

    static constexpr double kSide = 16;
    static constexpr double kAbove = 12;
    static constexpr double kHeader = 20;
    static constexpr double kGap = 6;
    static constexpr double kStyleIndent = 34;
    static constexpr double kStylePreviewMost = 28;
    static constexpr double kStyleNameWidth = 130;

    FamilyRowDelegate(FontFamilyModel& model, FamilyActions& actions, FaceCharacters& characters, QListView& view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where a part of the row `row` lies when the row fills `rect`; empty
    // for a part the row does not have.
    QRectF area(const QRectF& rect, int row, Hit part) const;
    Hit hitAt(const QRectF& rect, int row, QPointF point) const;
    // The preview's box in a family row.
    QRectF previewBox(const QRectF& rect, int row) const;
    // A style row's weight class: "400".
    static QString weightLabel(const FontFace& face);
    // The size a style row's preview is drawn at.
    double stylePreviewSize() const;

private:
    double previewHeight(int row, double width) const;
    // The action row's buttons: the toggle, the reveal, Show in Panes.
    QStringList actionTitles(const FontFamily& family) const;
    void paintFamily(QPainter& painter, const QRectF& rect, int row) const;
    void paintStyle(QPainter& painter, const QRectF& rect, int row) const;
    void paintActions(QPainter& painter, const QRectF& rect, int row) const;
    void act(int row, Hit hit) const;

    FontFamilyModel& model_;
    FamilyActions& actions_;
    FaceCharacters& characters_;
    QListView& view_;
};

} // namespace tarnwick
