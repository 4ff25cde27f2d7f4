#pragma once

#include "fonts/library/FontFamily.h"
#include "fonts/library/FontInfoRow.h"

#include <QScrollArea>

class QVBoxLayout;

namespace tarnwick {

class ActivationSwitch;
class FamilyActions;
class FontManagerState;
class ThemeText;

// The information column beside the list, 260 points wide on the sidebar
// colour, describing the selected family: its name (content font 15
// semibold), "N styles · formats", its switch with the state word (22,
// toggling the whole family), the information rows of its representative
// face (a dim label of 10 over a selectable value of 11), and under the
// heading "Styles" one "Style · weight class" line per face in face order.
// The rows are read from the face's file on the work pool and come once
// read; a face that cannot be read gives none, leaving the two dividers.
// The switch follows activation. Main thread.
class FamilyInfoColumn : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;

    FamilyInfoColumn(FamilyActions& actions, QWidget* parent = nullptr);

    // The summary line of a family: "12 styles · OTF/TTF".
    static QString summary(const QList<FontFace>& faces);
    // A style's line: "Bold · 700".
    static QString styleLine(const FontFace& face);

    // Parts as shown, for the selected family; none without one.
    ThemeText* title() const { return title_; }
    ThemeText* summaryText() const { return summary_; }
    ActivationSwitch* activation() const { return switch_; }
    // The labels and values of the information rows, in order.
    QList<std::pair<ThemeText*, ThemeText*>> infoRows() const { return rows_; }
    QList<ThemeText*> styleLines() const { return styles_; }
    // The information rows have been read for the family shown.
    bool rowsRead() const { return rowsRead_; }

Q_SIGNALS:
    void rowsLoaded();

private:
    void fill();
    void showRows(const QList<FontInfoRow>& rows);
    void showLevel();
    void showLook();

    FamilyActions& actions_;
    FontManagerState& state_;
    quint64 generation_ = 0;
    ThemeText* title_ = nullptr;
    ThemeText* summary_ = nullptr;
    ActivationSwitch* switch_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    QList<std::pair<ThemeText*, ThemeText*>> rows_;
    QList<ThemeText*> styles_;
    bool rowsRead_ = false;
};

} // namespace tarnwick
