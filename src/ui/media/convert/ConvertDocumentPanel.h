#pragma once

#include <QHash>
#include <QWidget>

namespace tarnwick {

class AdaptiveChoice;
class ConvertNoteLine;
class ConvertSheetModel;
class FormRow;
class ThemeText;

// The documents' options: the message in the danger colour when the
// documents share no target, else the note on what the conversion does
// and, for a page-picture target, the "DPI" row (locked while the job
// runs). Whether the office program a note names is installed is asked in
// the background when the panel is made and whenever the program comes to
// the front; until the answer the note counts it as missing. Main thread.
class ConvertDocumentPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double kResolutions[] = {72, 150, 300};

    explicit ConvertDocumentPanel(ConvertSheetModel& model, QWidget* parent = nullptr);

    void refresh();

    ThemeText& noCommonFormat() const { return *message_; }
    ConvertNoteLine& note() const { return *note_; }
    FormRow& dpiRow() const { return *dpiRow_; }
    AdaptiveChoice& dpiChoice() const { return *dpi_; }
    // Whether the programs' look-up is still out.
    bool lookingForPrograms() const { return looking_ > 0; }

private:
    void lookForPrograms();

    ConvertSheetModel& model_;
    ThemeText* message_;
    ConvertNoteLine* note_;
    AdaptiveChoice* dpi_;
    FormRow* dpiRow_;
    QHash<QString, bool> installed_;
    int looking_ = 0;
};

} // namespace tarnwick
