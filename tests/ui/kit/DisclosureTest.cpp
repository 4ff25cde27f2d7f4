/*
 * Checks a section that builds its body when opened and deletes it when closed. The open state
 * lives outside the widget, in Section, and is reached through a getter and a setter: a click on
 * the header writes it, refresh reads it again. The body factory counts its calls, which shows
 * when a body is made anew. Each Section is declared before its Disclosure, so the pointer
 * captured by the callbacks outlives the widget.
 */
#include "ui/kit/Disclosure.h"

#include "platform/text/PseudoBundle.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct Section {
    bool open = false;
    int built = 0;
    SmallSwitch::Binding binding() { return {[this] { return open; }, [this](bool value) { open = value; }}; }
    Disclosure::Body body()
    {
        return [this] {
            ++built;
            return new QLabel(QStringLiteral("Move originals to Trash"));
        };
    }
};

TEST(Disclosure, AClosedSectionBuildsNoBodyAndAClickBuildsItThenDropsIt)
{
    Section section;
    Disclosure disclosure(QStringLiteral("More options"), section.binding(), section.body());
    disclosure.show();
    EXPECT_EQ(section.built, 0);
    EXPECT_EQ(disclosure.body(), nullptr);
    EXPECT_FALSE(disclosure.header().isOpen());

    QSignalSpy toggled(&disclosure, &Disclosure::toggled);
    QTest::mouseClick(&disclosure.header(), Qt::LeftButton);
    EXPECT_TRUE(section.open);
    EXPECT_EQ(section.built, 1);
    ASSERT_NE(disclosure.body(), nullptr);
    EXPECT_TRUE(disclosure.header().isOpen());
    // A guarded pointer turns null when its widget is deleted, which tells a deleted body from one
    // merely let go.
    const QPointer<QWidget> body = disclosure.body();

    QTest::mouseClick(&disclosure.header(), Qt::LeftButton);
    EXPECT_FALSE(section.open);
    EXPECT_TRUE(body.isNull());
    EXPECT_EQ(disclosure.body(), nullptr);
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    EXPECT_FALSE(toggled.at(1).at(0).toBool());
}

TEST(Disclosure, OpensAsTheBindingSaysAndFollowsItOnRefresh)
{
    Section section;
    section.open = true;
    Disclosure disclosure(QStringLiteral("Hide files"), section.binding(), section.body());
    EXPECT_EQ(section.built, 1);
    EXPECT_TRUE(disclosure.isOpen());
    disclosure.refresh();
    // Still 1: a refresh that finds the state unchanged keeps the body it has.
    EXPECT_EQ(section.built, 1);
    // Changed without a click or a signal, so the widget learns of it only through refresh.
    section.open = false;
    disclosure.refresh();
    EXPECT_FALSE(disclosure.isOpen());
    EXPECT_EQ(disclosure.body(), nullptr);
}

TEST(Disclosure, TheTitleIsLocalised)
{
    PseudoBundle pseudo;
    pseudo.install();
    Section section;
    Disclosure disclosure(QStringLiteral("Show files"), section.binding(), section.body());
    // The expected text is the marked form, so a title shown without a lookup would fail here.
    EXPECT_EQ(disclosure.header().text(), PseudoBundle::marked(QStringLiteral("Show files")));
    disclosure.setTitle(QStringLiteral("Hide files"));
    EXPECT_EQ(disclosure.header().text(), PseudoBundle::marked(QStringLiteral("Hide files")));
}

TEST(Disclosure, ALabelOfTheCallersSitsBesideTheTriangleAndAClickOnItOpens)
{
    Section section;
    auto* label = new QLabel(QStringLiteral("Colour · 4"));
    Disclosure disclosure(label, section.binding(), section.body());
    disclosure.resize(300, 100);
    disclosure.show();
    ASSERT_EQ(disclosure.header().label(), label);
    EXPECT_EQ(label->parentWidget(), &disclosure.header());
    EXPECT_EQ(label->text(), QStringLiteral("Colour · 4")) << "shown as given";
    EXPECT_TRUE(disclosure.header().text().isEmpty()) << "no title drawn over it";
    EXPECT_GT(label->x(), 0) << "the triangle comes first";
    EXPECT_GE(disclosure.header().sizeHint().width(), label->x() + label->sizeHint().width());
    // The label's geometry is in header coordinates, as the header is its parent, so its centre
    // can serve as the click position.
    QTest::mouseClick(&disclosure.header(), Qt::LeftButton, {}, label->geometry().center());
    EXPECT_TRUE(section.open);
    EXPECT_TRUE(disclosure.isOpen());
}

} // namespace
} // namespace tarnwick
