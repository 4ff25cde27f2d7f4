#pragma once

#include "checks/preflight/PreflightReport.h"
#include "checks/preflight/PreflightSheetTexts.h"

#include <QWidget>

namespace tarnwick {

class BrandPillButton;
class DeckFileTile;

// The head of one report's section: the file's tile, its name (13 medium,
// cut in the middle) over "PDF · Brand compliance" (11 dim), then at the
// end the Preview button when given and the status badge ("PASSED",
// "WARNING", "FAILED" in the monospaced caption, in the verdict's colour
// on that colour at 16 %, padded 10 and 6, corners of the theme's radius
// for 8), 14 apart, centred on one line. The texts and the badge are
// drawn; the tile and the button are widgets. Main thread.
class BrandReportHeader : public QWidget {
    Q_OBJECT
public:
    BrandReportHeader(const Preflight::Report& report, BrandPillButton* preview, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    const QString& subtitle() const { return subtitle_; }
    const PreflightSheetTexts::Verdict& badge() const { return verdict_; }
    BrandPillButton* preview() const { return preview_; }
    QRectF badgeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF badgeSize() const;
    double textsHeight() const;

    QString name_;
    QString subtitle_;
    PreflightSheetTexts::Verdict verdict_;
    DeckFileTile* tile_;
    BrandPillButton* preview_;
};

} // namespace tarnwick
