#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace tarnwick {

// The convert view's orange card: the source format with its caption, an
// arrow, and the output format with its caption, drawn in the signal ink.
//
// Contract:
// - Of four layouts it shows the first whose ideal width fits inside its
//   padding: the row with labels of 60, 46 or 36 points (source leading,
//   output trailing, an arrow of 0.3 × the size between flexible gaps of
//   at least 20), else the stack (source, a 13-point down arrow, output,
//   10 apart) with labels of 40, 32 when narrow. Labels are never wrapped:
//   in the stack they shrink down to 40 % before they are cut.
// - Padding 14 × 13 when compact, else 24 × 20; the corner Theme::radius of
//   13 when compact, else 17. Flags through the view environment.
// - Labels are shown as given; captions as the monospaced caption (Mono).
// Main thread.
class ConvertConversionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLeastScale = 0.4;

    explicit ConvertConversionCard(QWidget* parent = nullptr);

    void setTexts(const QString& sourceLabel, const QString& sourceCaption, const QString& outputLabel,
                  const QString& outputCaption);

    const QString& sourceLabel() const { return sourceLabel_; }
    const QString& sourceCaption() const { return sourceCaption_; }
    const QString& outputLabel() const { return outputLabel_; }
    const QString& outputCaption() const { return outputCaption_; }

    // The label size of the layout shown at the present width, and whether
    // it is the stack.
    double labelSize() const;
    bool stacked() const;
    // The same for a given width.
    double labelSizeAt(int width) const;
    bool stackedAt(int width) const;

    static QFont labelFont(double size);
    static QFont captionFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double horizontalPadding() const;
    double verticalPadding() const;
    double stackSize() const;
    double rowWidth(double size) const;
    // The row size that fits the inner width; none when only the stack does.
    double fittingRowSize(double inner) const;

    QString sourceLabel_;
    QString sourceCaption_;
    QString outputLabel_;
    QString outputCaption_;
};

} // namespace tarnwick
