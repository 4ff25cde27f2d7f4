#pragma once

#include "media/convert/ConvertGroup.h"

#include <QWidget>

#include <optional>

namespace tarnwick {

class ConvertAudioPanel;
class ConvertDocumentPanel;
class ConvertImagePanel;
class ConvertNoteLine;
class ConvertSheetModel;
class ConvertVideoPanel;

// The current group's options under the format tiles: the pictures',
// videos', sounds' or documents' panel, or the note of the fonts,
// subtitles or models. A panel is made anew each time its group becomes
// the current one (so the videos' sizes are estimated again on every
// return) and shows the model's values on every refresh. Main thread.
class ConvertOptionsSection : public QWidget {
    Q_OBJECT
public:
    explicit ConvertOptionsSection(ConvertSheetModel& model, QWidget* parent = nullptr);

    void refresh();

    ConvertGroup shownGroup() const { return *group_; }
    // The panel shown now, or null when another group's is.
    ConvertImagePanel* imagePanel() const { return images_; }
    ConvertVideoPanel* videoPanel() const { return video_; }
    ConvertAudioPanel* audioPanel() const { return audio_; }
    ConvertDocumentPanel* documentPanel() const { return documents_; }
    // The note of the fonts, subtitles and models; null for other groups.
    ConvertNoteLine* groupNote() const { return note_; }

private:
    void rebuild();

    ConvertSheetModel& model_;
    std::optional<ConvertGroup> group_;
    QWidget* panel_ = nullptr;
    ConvertImagePanel* images_ = nullptr;
    ConvertVideoPanel* video_ = nullptr;
    ConvertAudioPanel* audio_ = nullptr;
    ConvertDocumentPanel* documents_ = nullptr;
    ConvertNoteLine* note_ = nullptr;
};

} // namespace tarnwick
