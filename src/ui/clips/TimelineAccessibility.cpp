/*
 * Exposes the painted dots of the timeline, which are not widgets, to assistive tools as child
 * buttons of the strip. Qt asks the installed factory for an interface, the factory makes one for
 * the strip, and that one creates and registers a child for each position on demand. A child keeps
 * only its position and looks its dot up again at each read, so new inputs show without any
 * rebuilding. Pressing a child goes through the timeline's own press().
 */
#include "ui/clips/TimelineAccessibility.h"

#include "ui/clips/ViralityTimeline.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <optional>
#include <vector>

namespace tarnwick {

namespace {

std::optional<ViralityTimeline::Dot> dotOf(const ViralityTimeline& timeline, int index)
{
    const std::vector<ClipFinder::Clip>& clips = timeline.inputs().clips;
    if (index < 0 || size_t(index) >= clips.size())
        return std::nullopt;
    // The layout sorts its dots by virality, while the index counts in the clips' order, so the
    // two are matched by id. With viralities 90 and 60, clip 0 has the last dot, not the first.
    const QString key = clips[size_t(index)].id();
    for (const ViralityTimeline::Dot& dot : timeline.current().dots)
        if (dot.key == key)
            return dot;
    return std::nullopt;
}

class AccessibleDot final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleDot(ViralityTimeline* timeline, int index) : timeline_(timeline), index_(index) {}

    // Turns false when the clip list becomes too short for this position, and true again when it
    // grows back.
    bool isValid() const override { return timeline_ && dotOf(*timeline_, index_).has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(timeline_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        const std::optional<ViralityTimeline::Dot> dot = timeline_ ? dotOf(*timeline_, index_) : std::nullopt;
        if (!dot)
            return {};
        if (kind == QAccessible::Name)
            return dot->accessibleName;
        if (kind == QAccessible::Description)
            return dot->toolTip;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const std::optional<ViralityTimeline::Dot> dot = timeline_ ? dotOf(*timeline_, index_) : std::nullopt;
        if (!dot)
            return {};
        const double radius = dot->diameter / 2;
        // Assistive tools expect screen coordinates. Fractions are cut off: a 27 wide dot centred
        // at x = 100 starts at 86.5, which becomes 86 before mapping.
        const QPoint corner = timeline_->mapToGlobal(
            QPoint(int(dot->center.x() - radius), int(dot->center.y() - radius)));
        return QRect(corner, QSize(int(dot->diameter), int(dot->diameter)));
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State made;
        const std::optional<ViralityTimeline::Dot> dot = timeline_ ? dotOf(*timeline_, index_) : std::nullopt;
        made.selectable = true;
        made.selected = dot && dot->chosen;
        made.invisible = !timeline_ || !timeline_->isVisible();
        return made;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The class has two bases, and the caller turns the void pointer straight into the action
        // interface. The cast picks the address of that base; returning plain this would point at
        // the other one.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !timeline_)
            return;
        // The key is read at the moment of the press, so the action reaches the clip that holds
        // this position now.
        if (const std::optional<ViralityTimeline::Dot> dot = dotOf(*timeline_, index_))
            timeline_->press(dot->key);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<ViralityTimeline> timeline_;
    int index_;
};

class AccessibleTimeline final : public QAccessibleWidget {
public:
    explicit AccessibleTimeline(ViralityTimeline* timeline) : QAccessibleWidget(timeline, QAccessible::Grouping) {}
    ~AccessibleTimeline() override
    {
        // The children have no QObject whose end would make Qt drop them, so their registrations
        // must be removed by hand.
        for (const QAccessible::Id id : dots_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(timeline()->inputs().clips.size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Fills the list without gaps, so that entry i stands for position i. Asking for child 2
        // first makes 0, 1 and 2. The list does not shrink with the clips; the check above keeps
        // surplus entries out of reach.
        while (int(dots_.size()) <= index)
            dots_.push_back(QAccessible::registerAccessibleInterface(
                new AccessibleDot(timeline(), int(dots_.size()))));
        return QAccessible::accessibleInterface(dots_[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Finds only children that child() has already made.
        for (size_t index = 0; index < dots_.size(); ++index)
            if (QAccessible::accessibleInterface(dots_[index]) == child)
                return int(index);
        return -1;
    }

private:
    ViralityTimeline* timeline() const { return static_cast<ViralityTimeline*>(widget()); }

    // One interface a position, made when first asked for; a dot's clip is
    // the clip at its position when it is read.
    mutable std::vector<QAccessible::Id> dots_;
};

QAccessibleInterface* timelineFactory(const QString& className, QObject* object)
{
    // Qt tries the factory with an object's class name and then those of its superclasses. Null
    // lets it go on to other factories.
    if (className == QLatin1String(ViralityTimeline::staticMetaObject.className()) && object && object->isWidgetType())
        return new AccessibleTimeline(static_cast<ViralityTimeline*>(object));
    return nullptr;
}

} // namespace

void installTimelineAccessibility()
{
    // The initialiser of a static local runs once, so each timeline may call this without adding
    // the factory again.
    static const bool installed = (QAccessible::installFactory(timelineFactory), true);
    Q_UNUSED(installed);
}

} // namespace tarnwick
