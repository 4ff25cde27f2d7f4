#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/LayoutReading.h"
#include "checks/preflight/PreflightReport.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

// The review of a read layout against a brand guide: the measured checks
// (type on every page, colour shares, margins) and, given an asking
// function and a picture, the local model's look at what only the eye can
// judge. Runs on the caller's task; the only wait is the awaited answer.
namespace tarnwick::BrandCheck {

// The system text, the prompt and the picture (Base64 of a JPEG) to the
// model's answer text; throws when there is none. Built by the caller over
// OllamaClient::reviewChat with the client and model of its choice.
using ReviewAsk =
    std::function<QCoro::Task<QString>(const QString& system, const QString& prompt, const QString& image)>;

// The answers read: a larger one is no answer of the review schema.
inline constexpr qsizetype kMostAnswerBytes = 64 * 1024;

// Page 1's type checks, then each further page's warnings and failures
// (one that an earlier page already gave with the same value is left out;
// a new one replaces the passes of its code and carries " (page k)"), the
// colour shares of the picture, the margins, and with `ask` and a picture
// the model's items. Never throws.
QCoro::Task<QList<Preflight::Item>> reviewLayout(QUrl url, Layout layout, BrandGuide guide, ReviewAsk ask);

// The measured part of the review: the type checks of every page merged
// as reviewLayout merges them, the picture's colour shares and the
// margins. A guide colour's print value may read the CMYK profile, once a
// thread: worker threads only.
QList<Preflight::Item> measuredReview(const Layout& layout, const BrandGuide& guide);

// The prompt lines of measured items, one each (measuredLine).
QList<QString> measuredLines(const QList<Preflight::Item>& items);

// The model's items for the picture (at most 1024 pixels on its longer
// side, over white, JPEG of quality 85): the guide's rules, the measured
// lines and the file name as the prompt. No items when the picture cannot
// be encoded; the one "no answer from the model" item when the asking
// fails or the answer is not a JSON object of at most kMostAnswerBytes.
QCoro::Task<QList<Preflight::Item>> modelLook(QImage image, QString fileName, BrandGuide guide,
                                              QList<QString> measured, ReviewAsk ask);

// "Name: value (guide: expected) — ok" for a pass, "— problem" otherwise;
// without the guide part when nothing is expected.
QString measuredLine(const Preflight::Item& item);

// The prompt of the model's look: the rules text, the measured lines (or
// that nothing was measurable) and the file's name.
QString reviewPrompt(const BrandGuide& guide, const QList<QString>& measured, const QString& fileName);

} // namespace tarnwick::BrandCheck
