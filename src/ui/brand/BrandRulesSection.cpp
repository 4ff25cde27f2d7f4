/*
 * Keeps a caption and the topics' folding groups in step with the guide. The constructor connects
 * guideChanged to follow() and calls it once; follow() sorts the rules by topic, compares them
 * with what shown_ says was last built, and remakes the groups that differ. Open states live in
 * open_ by topic, not in the groups, so they survive a group's deletion.
 */
#include "ui/brand/BrandRulesSection.h"

#include "platform/text/Localization.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandRulesList.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/Mono.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

BrandRulesSection::BrandRulesSection(BrandGuardianState& state, QWidget* parent)
    : QWidget(parent), state_(state), column_(new QVBoxLayout(this)), heading_(new Mono(QString()))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kSpacing);
    column_->addWidget(heading_);
    connect(&state_, &BrandGuardianState::guideChanged, this, &BrandRulesSection::follow);
    follow();
}

const QStringList& BrandRulesSection::topics()
{
    static const QStringList order{u"colour"_s, u"type"_s, u"logo"_s, u"layout"_s, u"imagery"_s, u"other"_s};
    return order;
}

QString BrandRulesSection::heading(qsizetype count)
{
    // The caption's key is its upper-cased title, the count inside it.
    return pseudoMarked(localized(u"RULES · %1"_s).arg(count));
}

QStringList BrandRulesSection::shownTopics() const
{
    QStringList shown;
    for (const QString& topic : topics()) {
        if (groups_.contains(topic))
            shown.append(topic);
    }
    return shown;
}

void BrandRulesSection::follow()
{
    const QList<BrandGuide::Rule> rules = state_.guide().rules.value_or(QList<BrandGuide::Rule>());
    heading_->setText(heading(rules.size()));
    // Layout index 0 is the caption, so groups start at 1. With colour and logo shown and type
    // gaining rules, colour moves the place to 2, type is inserted there, and logo is left at 3.
    int place = 1;
    for (const QString& topic : topics()) {
        QList<BrandGuide::Rule> ofTopic;
        for (const BrandGuide::Rule& rule : rules) {
            if (rule.topic == topic)
                ofTopic.append(rule);
        }
        // A topic not yet in shown_ reads as an empty list, so one that never had rules makes
        // nothing. take() gives null for a topic without a group, and deleting null does nothing.
        if (shown_.value(topic) != ofTopic) {
            delete groups_.take(topic);
            shown_.insert(topic, ofTopic);
            if (!ofTopic.isEmpty()) {
                SmallSwitch::Binding open{[this, topic] { return open_.contains(topic); },
                                          [this, topic](bool opened) {
                                              if (opened)
                                                  open_.insert(topic);
                                              else
                                                  open_.remove(topic);
                                          }};
                // The factory holds its own copy of the topic's rules, since the local list is
                // gone once the loop moves on.
                auto* group = new Disclosure(BrandRulesList::groupLabel(topic, ofTopic.size()), std::move(open),
                                             [ofTopic] { return new BrandRulesList(ofTopic); });
                column_->insertWidget(place, group);
                groups_.insert(topic, group);
            }
        }
        if (groups_.contains(topic))
            ++place;
    }
}

} // namespace tarnwick
