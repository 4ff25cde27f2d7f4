#pragma once

#include "media/convert/GIFOptions.h"
#include "media/convert/MediaConvert.h"

#include <QWidget>

#include <iterator>

namespace tarnwick {

class AdaptiveChoice;
class ConvertNoteLine;
class ConvertSheetModel;
class FormRow;
class ThemeText;

// The videos' options: for a GIF target its frame rate and scale, the note
// on the chosen target, and the "Output" row with the estimated total of
// the group's files. The panel starts an estimate run when it is made and
// whenever the target or the GIF options change; the total grows as the
// sizes arrive, a spinner with "estimating…" stands in until the first
// one, and "—" shows when nothing could be sized. Main thread.
class ConvertVideoPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFrameRates[] = {5, 10, 12, 15, 24};
    static constexpr double kScales[] = {1.0, 0.5, 0.25};

    explicit ConvertVideoPanel(ConvertSheetModel& model, QWidget* parent = nullptr);

    void refresh();

    FormRow& frameRateRow() const { return *fpsRow_; }
    FormRow& scaleRow() const { return *scaleRow_; }
    AdaptiveChoice& frameRateChoice() const { return *fps_; }
    AdaptiveChoice& scaleChoice() const { return *scale_; }
    ConvertNoteLine& note() const { return *note_; }
    // The "Output" row's text and whether its spinner shows.
    ThemeText& outputText() const { return *output_; }
    bool spinning() const;

private:
    void showEstimate();

    ConvertSheetModel& model_;
    AdaptiveChoice* fps_;
    AdaptiveChoice* scale_;
    FormRow* fpsRow_;
    FormRow* scaleRow_;
    ConvertNoteLine* note_;
    QWidget* spinner_;
    ThemeText* output_;
    MediaConvert::VideoFormat estimatedFormat_;
    MediaConvert::GIFOptions estimatedGif_;
};

} // namespace tarnwick
