#pragma once

#include "checks/brand/BrandGuide.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class BrandGuardianState;
class Disclosure;
class Mono;

// The rules section of the guide card, heading included: a caption
// "RULES · 7" counting every rule of the guide, then one folding group per
// topic that has rules, in the order colour, type, logo, layout, imagery,
// other, each labelled with the topic's title and its count and holding
// the topic's rules (BrandRulesList), 8 points apart. A rule of any other
// topic (or of a topic written in another case) is counted but in no
// group. The groups start closed; one the user opened stays open while the
// guide changes, and a group is made again only when its own rules change.
// The card decides whether it shows. Main thread.
class BrandRulesSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;

    explicit BrandRulesSection(BrandGuardianState& state, QWidget* parent = nullptr);

    // The topics with a group, in their order.
    static const QStringList& topics();
    // "RULES · 7".
    static QString heading(qsizetype count);

    Mono& headingText() const { return *heading_; }
    // The topics shown, in order, and the group of one (null when the
    // topic has none).
    QStringList shownTopics() const;
    Disclosure* group(const QString& topic) const { return groups_.value(topic); }

private:
    void follow();

    BrandGuardianState& state_;
    QVBoxLayout* column_;
    Mono* heading_;
    QHash<QString, Disclosure*> groups_;
    QHash<QString, QList<BrandGuide::Rule>> shown_;
    QSet<QString> open_;
};

} // namespace tarnwick
