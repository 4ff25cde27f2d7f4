#pragma once

#include "core/files/FinderTags.h"
#include "core/files/SelectionFacts.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QAbstractButton;

namespace tarnwick {

class AppState;
class ThemeText;

// The tags of one file or of every file of a selection: four colour swatches
// (red, blue, orange, gray), each on when every file carries it, and the
// names of all tags the files carry, with "Clear".
//
// Contract:
// - It shows the facts it is given, read once per selection off the main
//   thread; until they come the swatches are disabled. Facts forgotten
//   (another selection's are being read) stop every edit at once and leave
//   what is shown until the next facts are given.
// - A swatch that is on takes its tag from every file; one that is off
//   gives it to the files that lack it. "Clear" removes every tag of every
//   file, colour or not. Each edit writes on the work pool, only to files
//   that are still the ones the facts were read from, and then has every
//   tab read its folder again (AppState::refreshAll), which brings new
//   facts.
// Main thread.
class TagPicker : public QWidget {
    Q_OBJECT
public:
    explicit TagPicker(AppState& app, QWidget* parent = nullptr);

    void setFacts(std::shared_ptr<const SelectionFacts> facts);
    void forgetFacts() { facts_.reset(); }

    QAbstractButton& swatch(FinderTag tag) const { return *swatches_[std::size_t(FinderTag::Value(tag))]; }
    bool isOn(FinderTag tag) const;
    // "Red, Work", or "No tags".
    QString namesText() const;
    QAbstractButton& clearButton() const { return *clear_; }
    bool isWriting() const { return writing_; }

Q_SIGNALS:
    // An edit was written and the tabs were asked to reload.
    void written();

private:
    void press(FinderTag tag);
    void clearAll();
    void write(std::function<void(const QStringList& paths)> edit);
    void showFacts();

    AppState& app_;
    std::shared_ptr<const SelectionFacts> facts_;
    bool writing_ = false;
    // Whether the names shown are tags (or "No tags"), for their ink.
    std::optional<bool> namesAreTags_;
    std::array<QAbstractButton*, 4> swatches_{};
    ThemeText* names_;
    QAbstractButton* clear_;
};

} // namespace tarnwick
