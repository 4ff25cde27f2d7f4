#pragma once

#include <QWidget>

namespace tarnwick {

class AdaptiveChoice;
class ConvertLameHint;
class ConvertNoteLine;
class ConvertSheetModel;
class FormRow;

// The sounds' options: where the sound comes from with the target's note,
// the "Bitrate" row for a lossy target or the "Depth" row for a lossless
// one (locked while the job runs), and the LAME hint while no MP3 encoder
// was found. The model looks for the encoder again whenever the program
// comes to the front. Main thread.
class ConvertAudioPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBitrates[] = {128000, 192000, 256000, 320000};

    explicit ConvertAudioPanel(ConvertSheetModel& model, QWidget* parent = nullptr);

    void refresh();

    ConvertNoteLine& note() const { return *note_; }
    FormRow& bitrateRow() const { return *bitrateRow_; }
    FormRow& depthRow() const { return *depthRow_; }
    AdaptiveChoice& bitrateChoice() const { return *bitrate_; }
    AdaptiveChoice& depthChoice() const { return *depth_; }
    ConvertLameHint& lameHint() const { return *hint_; }

private:
    ConvertSheetModel& model_;
    ConvertNoteLine* note_;
    AdaptiveChoice* bitrate_;
    AdaptiveChoice* depth_;
    FormRow* bitrateRow_;
    FormRow* depthRow_;
    ConvertLameHint* hint_;
};

} // namespace tarnwick
