#pragma once

#include <QWidget>

namespace tarnwick {

class CompressionJob;
class ThemeText;

// What a finished run came to. The sheet's form is one row (centred, 6
// apart): the totals before and after over all the job's copies with the
// saving in whole percent, truncated ("4 MB → 1 MB (−75%)", only when the
// total before is 1 byte or more), how many copies missed the target ("1
// could not reach the target"), and how many files failed ("2 failed"),
// each after its symbol in its colour (the accent, the warning and the
// danger colour) and shown only when it has something to say. The deck's
// form, which shares a footer row with its buttons, spells the tally out on
// one line ("69 done · 2 missed the target · 3 failed", the parts that are
// none left out) over the totals with the saving rounded, dim. Main thread.
class CompressResultsSummary : public QWidget {
    Q_OBJECT
public:
    enum class Look { deck, sheet };

    explicit CompressResultsSummary(Look look = Look::deck, QWidget* parent = nullptr);

    // Shows the job's outcomes and failures as they are now.
    void follow(const CompressionJob& job);

    // "69 done · 2 missed the target · 3 failed" (localised), the parts that
    // are none left out; "0 done" when all are.
    static QString tally(qint64 done, qint64 missed, qint64 failed);

    ThemeText& totals() const { return *totals_; }
    // The sheet's form only.
    ThemeText& missed() const { return *missed_; }
    ThemeText& failed() const { return *failed_; }
    // The deck's form only.
    ThemeText& tallyText() const { return *tally_; }

private:
    Look look_;
    QWidget* totalsRow_ = nullptr;
    QWidget* missedRow_ = nullptr;
    QWidget* failedRow_ = nullptr;
    ThemeText* totals_;
    ThemeText* missed_ = nullptr;
    ThemeText* failed_ = nullptr;
    ThemeText* tally_ = nullptr;
};

} // namespace tarnwick
