#pragma once

#include <QRectF>
#include <QStyledItemDelegate>

class QListView;
class QTimer;

namespace tarnwick {

class GoogleFamilyActions;
class GoogleFamilyModel;

// Paints the rows of the Google Fonts list and answers their clicks, with
// the switches, stars and previews the library's rows draw (FamilyPainting).
//
// Contract (points):
// - A family row: 12 above and below, 16 at the sides; a header line 20
//   high of the switch (18), the name (content font 13 semibold), the
//   category (11, dim), the variant count (11 semibold), the designers
//   joined by ", " (11, dim, one line, cut at the end), and at the right
//   the trailing control (a turning arc while the family downloads, else
//   "Activate", "Deactivate" or "Download & Activate") and the chevron (up
//   while unfolded); 6 below it the preview in at most two lines at the
//   library's size: the preview style's face once the library has it,
//   else the sample text (the family name when the text is empty) in the
//   system font in the dim text at half strength, which also asks for the
//   preview style.
// - A style row, 34 in: the compare star (unusable while the style's face
//   is missing), the style name in 130, its preview at no more than 28 in
//   one line (the placeholder at 0.4), and at the right the variant's code
//   without its "i"; 3 above and below, 4 between two style rows and 8
//   below the family's last one.
// - A divider at 0.4 closes each family's item.
// - A left click on the switch, the trailing button or a usable star acts
//   on it; elsewhere on a family row it folds or unfolds the family and
//   selects nothing.
// Main thread.
class GoogleRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Hit { none, row, familySwitch, trailing, compareStar };

    static constexpr double kSide = 16;
    static constexpr double kAbove = 12;
    static constexpr double kHeader = 20;
    static constexpr double kGap = 6;
    static constexpr double kStyleIndent = 34;
    static constexpr double kStyleNameWidth = 130;
    static constexpr double kStylePreviewMost = 28;
    static constexpr double kPlaceholderStrength = 0.5;
    static constexpr double kStylePlaceholderStrength = 0.4;

    GoogleRowDelegate(GoogleFamilyModel& model, GoogleFamilyActions& actions, QListView& view);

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
    QRectF previewBox(const QRectF& rect, int row) const;
    // The designers as the header shows them: "A, B".
    static QString designersText(const QStringList& designers);
    // The code at a style row's right: "700" for "700i".
    static QString variantCode(const QString& variant);
    double stylePreviewSize() const;

private:
    double previewHeight(int row, double width) const;
    QString placeholderText(int row) const;
    void paintFamily(QPainter& painter, const QRectF& rect, int row) const;
    void paintStyle(QPainter& painter, const QRectF& rect, int row) const;
    void act(int row, Hit hit) const;
    void turn();

    GoogleFamilyModel& model_;
    GoogleFamilyActions& actions_;
    QListView& view_;
    QTimer* turning_;
    int angle_ = 0;
};

} // namespace tarnwick
