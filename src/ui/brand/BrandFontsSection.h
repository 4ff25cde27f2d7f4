#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class BrandGuardianState;
class SheetButton;
class SheetTextField;
class ThemeText;

// The fonts section's content on the guide card: the guide's font
// families. With the editor closed, one line per family in content font
// 18 medium, or "any" (18 regular, dim) when it lists none. In the editor,
// the families joined by ", " (or "any") in 13 regular, and under it the
// entry row, 6 points apart: a field prompting "Helvetica Neue" holding the
// state's `newFont`, whose Return adds the family; "Add", which does the
// same; and "Clear", shown only while the guide lists families. The field
// keeps its text and focus across the guide's changes; only the lines are
// made again, and only when the families change. The card decides whether
// it shows. Main thread.
class BrandFontsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;
    static constexpr int kEntrySpacing = 6;

    explicit BrandFontsSection(BrandGuardianState& state, QWidget* parent = nullptr);

    // The families joined by ", ", or the localised "any" without them.
    static QString editorLine(const QList<QString>& fonts);

    // The closed card's lines: one per family, or the one "any".
    const QList<ThemeText*>& lines() const { return lines_; }
    ThemeText& editorText() const { return *editorText_; }
    SheetTextField& field() const { return *field_; }
    SheetButton& addButton() const { return *add_; }
    SheetButton& clearButton() const { return *clear_; }

private:
    void follow();

    BrandGuardianState& state_;
    QWidget* closed_;
    QVBoxLayout* closedColumn_;
    QList<ThemeText*> lines_;
    QWidget* editor_;
    ThemeText* editorText_;
    SheetTextField* field_;
    SheetButton* add_;
    SheetButton* clear_;
    std::optional<QList<QString>> shown_;
};

} // namespace tarnwick
