#pragma once

#include <QString>
#include <QWidget>

#include <utility>

class QHBoxLayout;
class QProgressBar;

namespace tarnwick {

class CompressSheetModel;
class DeckHeroNumber;
class Mono;
class ThemeSlider;
class ThemeText;

// The content of the compress deck's target card: "TARGET FILE SIZE", the
// group's target size in large type with the "50% smaller" badge, the line
// that sets the group's size beside the estimate of the real result, the
// slider of the target share in the signal orange (disabled while the job
// runs) and its end words. Main thread.
class CompressTargetCard : public QWidget {
    Q_OBJECT
public:
    // Which estimate line shows: no estimate for this group (not pictures,
    // none or more than 8), the estimate, the one file's failure, every
    // file failed, or still working it out.
    enum class EstimateForm { target, ready, failed, unshrinkable, working };

    explicit CompressTargetCard(CompressSheetModel& sheet, QWidget* parent = nullptr);

    // The share of the total the target is, truncated to whole bytes.
    static qint64 targetBytes(double ratio, qint64 total);
    // The saving the share stands for in whole percent, from the share in
    // hundredths so that 0.7 gives 30.
    static qint64 targetPercent(double ratio);
    // formatBytes' text split at its last (no-break) space into number and
    // unit; the whole text and no unit without one.
    static std::pair<QString, QString> splitSizeText(const QString& text);
    // How far the estimate lies from the target, against at least 1 byte.
    static double deviation(qint64 estimate, qint64 target);
    static EstimateForm estimateForm(const CompressSheetModel& sheet);

    void follow();

    DeckHeroNumber& size() const { return *size_; }
    Mono& badge() const { return *badge_; }
    ThemeSlider& slider() const { return *slider_; }
    EstimateForm form() const { return form_; }
    // The estimate line's first text, and for the ready form the estimate.
    ThemeText& estimateText() const { return *line_; }
    ThemeText& estimateValue() const { return *value_; }
    ThemeText& estimateNote() const { return *note_; }
    QWidget& spinner() const;

private:
    CompressSheetModel& sheet_;
    DeckHeroNumber* size_;
    Mono* badge_;
    ThemeText* line_;
    QHBoxLayout* lineRow_ = nullptr;
    ThemeText* value_;
    ThemeText* note_;
    QProgressBar* spinner_;
    ThemeSlider* slider_;
    EstimateForm form_ = EstimateForm::target;
};

} // namespace tarnwick
