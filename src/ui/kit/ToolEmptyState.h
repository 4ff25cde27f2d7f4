#pragma once

#include <QString>
#include <QWidget>

namespace tarnwick {

class GlyphImage;
class ThemeText;

// What a tool page shows in place of a result it does not have (nothing
// found, a search stopped): centred in all the room it is given, a
// 40-point symbol in the dim text colour, the title in the interface font
// 17 bold and the description in content font 13, dim, centred on every
// line and wrapped within 420 points; 10 points apart, padded 24. Texts are
// shown as given: callers localise (a description often carries names).
// Main thread.
class ToolEmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSymbolSize = 40;
    static constexpr int kDescriptionWidth = 420;

    ToolEmptyState(const QString& symbol, const QString& title, const QString& description,
                   QWidget* parent = nullptr);

    void setDescription(const QString& description);

    GlyphImage& symbol() const { return *symbol_; }
    ThemeText& title() const { return *title_; }
    ThemeText& description() const { return *description_; }

private:
    GlyphImage* symbol_;
    ThemeText* title_;
    ThemeText* description_;
};

} // namespace tarnwick
