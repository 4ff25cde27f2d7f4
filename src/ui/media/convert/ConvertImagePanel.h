#pragma once

#include <QWidget>

namespace tarnwick {

class ConvertNoteLine;
class ConvertSheetModel;
class FormRow;
class ThemeSlider;
class ThemeText;

// The pictures' options: the note on the chosen target (none while the
// pictures go into one PDF) and, for a target that takes one, the
// "Quality" row with its slider and its value in whole percent. The slider
// is locked while the job runs. Main thread.
class ConvertImagePanel : public QWidget {
    Q_OBJECT
public:
    explicit ConvertImagePanel(ConvertSheetModel& model, QWidget* parent = nullptr);

    // Shows the model's values now.
    void refresh();

    ConvertNoteLine& note() const { return *note_; }
    FormRow& qualityRow() const { return *qualityRow_; }
    ThemeSlider& slider() const { return *slider_; }
    ThemeText& qualityLabel() const { return *value_; }

private:
    ConvertSheetModel& model_;
    ConvertNoteLine* note_;
    ThemeSlider* slider_;
    ThemeText* value_;
    FormRow* qualityRow_;
};

} // namespace tarnwick
