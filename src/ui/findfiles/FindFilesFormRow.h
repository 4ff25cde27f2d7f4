#pragma once

#include <QWidget>

namespace tarnwick {

class FlowLayout;
class ThemeText;

// One row of the Find Files sheet's form: a caption, a field and the
// field's check boxes, in the first of two arrangements that fits the width.
//
// Contract:
// - Wide, when the caption's 78 points, the field's least 220 points and
//   the options at their ideal width fit with 8 between each: one line,
//   centred vertically, the caption at the left, the options at the right
//   at their ideal width, the field taking the rest.
// - Stacked otherwise: the caption, the field across the whole width, then
//   the options wrapping as lines of words (FlowLayout, 10 apart); 6
//   between the three.
// - The height follows the width. Main thread.
class FindFilesFormRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 78;
    static constexpr int kFieldMinimum = 220;
    static constexpr int kGap = 8;
    static constexpr int kOptionSpacing = 10;
    static constexpr int kStackSpacing = 6;

    // `options` are the row's check boxes, in order.
    FindFilesFormRow(const QString& label, QWidget* field, const QList<QWidget*>& options, QWidget* parent = nullptr);

    // Whether a row this wide shows the wide arrangement.
    bool fitsWide(int width) const;
    bool wide() const { return wide_; }
    QWidget& field() const { return *field_; }
    QWidget& options() const { return *options_; }
    ThemeText& label() const { return *label_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int optionsWidth() const;
    void place();

    ThemeText* label_;
    QWidget* field_;
    QWidget* options_;
    FlowLayout* flow_;
    bool wide_ = true;
};

} // namespace tarnwick
