#pragma once

#include "media/photo/PhotoEditorController.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/photoeditor/PhotoEditorView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace tarnwick::test {

// Real pictures painted into the temporary folder and the real editor over
// them, as the window's sheet or filling a tool tab's place, with the real
// renderer.
class PhotoEditorTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        auto* stack = new QVBoxLayout(&window);
        stack->setContentsMargins(0, 0, 0, 0);
    }

    // A sky-to-sand gradient with a dark disc, saved in the format its
    // name's extension says; its URL.
    QUrl picture(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, width, height);
        sky.setColorAt(0, QColor(40, 90, 170));
        sky.setColorAt(1, QColor(230, 180, 110));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(30, 30, 40));
        painter.drawEllipse(QPointF(width * 0.3, height * 0.6), width * 0.12, width * 0.12);
        painter.end();
        temp.folder(QStringLiteral("p"));
        const QString path = temp / (QStringLiteral("p/") + name);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return url(QStringLiteral("p/") + name);
    }

    // The editor in the window, shown at the size, once its first preview
    // is there.
    PhotoEditorView& open(const QUrl& file, ToolTab* tool, int width, int height)
    {
        view = new PhotoEditorView(state(), file, tool);
        window.layout()->addWidget(view);
        showWindow(width, height);
        EXPECT_TRUE(spinUntil([&] { return !editor().preview().isNull() || editor().failed(); }));
        settle();
        return *view;
    }
    PhotoEditorController& editor() const { return view->controller(); }

    // Runs `change` and waits for the preview rendered after it: only the
    // newest render is ever shown, so the first one shown after is it.
    template <typename Change>
    bool renderedAfter(Change&& change)
    {
        QSignalSpy shown(&editor(), &PhotoEditorController::previewChanged);
        std::forward<Change>(change)();
        const bool done = spinUntil([&] { return shown.count() > 0; });
        settle();
        return done;
    }

    PhotoEditorView* view = nullptr;
    int dismissed = 0;
};

} // namespace tarnwick::test
