#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QUrl>

#include <optional>

namespace tarnwick {

class PreflightSheetState;
class PreflightStatusPill;
class ThemeText;
class TurningArc;

// One checked file of the preflight sheet: its thumbnail tile, its name
// (13 medium, cut in the middle) over the subtitle (11, dim), and its
// verdict pill once it has a report, else a small turning arc while it is
// the file being checked. In a list of two or
// more (`inList`) it is padded 8, the shown file's row has a faint ground
// (the text colour at 5 %, radius 14), and a click shows its report; a
// lone file's row takes no clicks. Follows the state. Main thread; the
// state outlives it.
class PreflightFileRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kSelectedOpacity = 0.05;
    static constexpr double kDesignRadius = 14;

    PreflightFileRow(PreflightSheetState& state, const QUrl& file, bool inList, QWidget* parent = nullptr);

    // The non-empty of: the extension in capitals; the picture size of the
    // report (the value holding "×" of its first item whose name holds
    // "Dimensions", "Resolution", "Frame size" or "Size", in any case);
    // the file's size; joined by " · ".
    static QString subtitle(const QUrl& file, const std::optional<Preflight::Report>& report,
                            const std::optional<qint64>& bytes);

    const QUrl& file() const { return file_; }
    bool inList() const { return inList_; }
    ThemeText& name() const { return *name_; }
    ThemeText& subtitleText() const { return *subtitle_; }
    TurningArc& spinner() const { return *spinner_; }
    // None before the file's report.
    PreflightStatusPill* pill() const { return pill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    PreflightSheetState& state_;
    QUrl file_;
    bool inList_;
    ThemeText* name_;
    ThemeText* subtitle_;
    TurningArc* spinner_;
    QHBoxLayout* row_;
    PreflightStatusPill* pill_ = nullptr;
    std::optional<Preflight::Status> shownStatus_;
};

} // namespace tarnwick
