#pragma once

#include "checks/preflight/PreflightReport.h"
#include "checks/preflight/PreflightSheetTexts.h"

#include <QColor>
#include <QWidget>

namespace tarnwick {

class Mono;

// A file's verdict word (PreflightSheetTexts::verdict) as a Mono label in
// its colour, padded 10 at the sides and 6 above and below, on that colour
// at 16 % with corners of the theme's radius for 8. Main thread.
class PreflightStatusPill : public QWidget {
    Q_OBJECT
public:
    static constexpr double kGroundOpacity = 0.16;

    PreflightStatusPill(Preflight::Status status, bool missing, QWidget* parent = nullptr);

    // The colour of a tone, as the pill's ground is made of it.
    static QColor toneColour(PreflightSheetTexts::Tone tone);

    const PreflightSheetTexts::Verdict& verdict() const { return verdict_; }
    Mono& word() const { return *word_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreflightSheetTexts::Verdict verdict_;
    Mono* word_;
};

} // namespace tarnwick
