#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class GlyphImage;
class ThemeText;

// What stands in place of an empty list, a search still under way or
// content that failed to load: centred in all the room it is given, a
// 26-point symbol (dim, or in the danger colour for an error), the title
// in the interface font 13 semibold and, when there is one, the note in
// content font 11, dim, centred on every line and wrapped within 360
// points, 8 points apart and padded 12. Title and note are passed in
// English and shown localized. Main thread.
class SheetEmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoteWidth = 360;

    SheetEmptyState(const QString& symbol, const QString& title, const std::optional<QString>& note, bool isError,
                    QWidget* parent = nullptr);

    GlyphImage& symbol() const { return *symbol_; }
    ThemeText& title() const { return *title_; }
    // None without a note.
    ThemeText* note() const { return note_; }

private:
    GlyphImage* symbol_;
    ThemeText* title_;
    ThemeText* note_ = nullptr;
};

} // namespace tarnwick
