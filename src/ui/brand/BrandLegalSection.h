#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tarnwick {

class BrandGuardianState;
class SheetButton;
class SheetTextField;
class SymbolButton;
class ThemeText;

// The mandatory legal text's content on the guide card: one row per legal
// line of the guide, in its order, the line between curly quotes in
// content font 13 on at most two lines, and in the editor a remove button
// at its right end (a dim circled cross, 10 points) that takes out every
// copy of the line; "none" (12, dim) when the guide has no lines; and in
// the editor the entry row, 6 points apart: a field prompting "Enjoy
// responsibly" holding the state's `newLegal`, whose Return adds the line,
// and "Add". The field keeps its text and focus across the guide's
// changes; the rows are made again only when the lines or the editor
// change. The card decides whether it shows. Main thread.
class BrandLegalSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;
    static constexpr int kEntrySpacing = 6;
    static constexpr int kMostLines = 2;

    explicit BrandLegalSection(BrandGuardianState& state, QWidget* parent = nullptr);

    // The line as the card quotes it: “© Acme Ltd”.
    static QString quoted(const QString& line);

    qsizetype rowCount() const { return rows_.size(); }
    ThemeText& line(qsizetype row) const { return *rows_.at(row).text; }
    // None while the editor is closed.
    SymbolButton* removeButton(qsizetype row) const { return rows_.at(row).remove; }
    ThemeText& none() const { return *none_; }
    // The entry row, shown in the editor.
    QWidget& entry() const { return *entry_; }
    SheetTextField& field() const { return *field_; }
    SheetButton& addButton() const { return *add_; }

private:
    struct Row {
        QWidget* widget = nullptr;
        ThemeText* text = nullptr;
        SymbolButton* remove = nullptr;
    };

    void follow();

    BrandGuardianState& state_;
    QVBoxLayout* column_;
    QList<Row> rows_;
    ThemeText* none_;
    QWidget* entry_;
    SheetTextField* field_;
    SheetButton* add_;
    // What the rows show: the lines and whether they can be removed.
    std::optional<std::pair<QList<QString>, bool>> shown_;
};

} // namespace tarnwick
