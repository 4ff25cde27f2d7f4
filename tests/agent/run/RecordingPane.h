/*
 * Records the calls a run makes on its pane as plain values, so that tests can compare them whole
 * and in order instead of driving a real window.
 */
#pragma once

#include "agent/run/RunPane.h"

#include <QStringList>

namespace tarnwick::test {

// A pane that writes down what the run asked of it, in order.
class RecordingPane : public Agent::RunPane {
public:
    // The text is filled for openTool (the tool's raw value) and showList (the title), and is
    // empty otherwise.
    struct Call {
        QString what;
        QList<QUrl> urls;
        QString text;

        // All three fields are compared, the URLs in order.
        bool operator==(const Call&) const = default;
    };

    bool attached = true;
    // Mutable because the overrides that append to it are const.
    mutable QList<Call> calls;

    bool isAttached() const override { return attached; }
    void refreshAll() const override { calls.append({QStringLiteral("refreshAll"), {}, {}}); }
    void showFiles(const QList<QUrl>& urls) const override { calls.append({QStringLiteral("showFiles"), urls, {}}); }
    void selectFiles(const QList<QUrl>& urls) const override { calls.append({QStringLiteral("selectFiles"), urls, {}}); }
    void openFolder(const QUrl& folder) const override { calls.append({QStringLiteral("openFolder"), {folder}, {}}); }
    void openTool(Agent::OpenTarget tool, const QList<QUrl>& files, const std::optional<QUrl>& folder) const override
    {
        // The optional folder goes last: files a and b with folder F are recorded as a, b, F.
        QList<QUrl> urls = files;
        if (folder)
            urls.append(*folder);
        calls.append({QStringLiteral("openTool"), urls, tool.rawValue()});
    }
    void showList(const QString& title, const QList<QUrl>& urls) const override
    {
        calls.append({QStringLiteral("showList"), urls, title});
    }

    // For tests that care about which calls came, not their arguments.
    QStringList names() const
    {
        QStringList list;
        for (const Call& call : calls)
            list.append(call.what);
        return list;
    }
};

} // namespace tarnwick::test
