#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/TextRun.h"
#include "checks/preflight/PreflightReport.h"

#include <QList>
#include <QString>

#include <optional>

// The type of one layout page measured against a brand guide: its runs
// sorted into headlines, subheads and body text by size, each role's fonts
// against the guide's typefaces, the size steps between the roles, capitals,
// italics and the body text's colour. What the guide does not state is not
// checked. Pure; any thread.
namespace tarnwick::BrandCheck {

struct TextRoles {
    QList<TextRun> headlines;
    QList<TextRun> subheads;
    QList<TextRun> body;
};

// The brand findings of one page's runs, in the order headline, subhead
// and body fonts, subhead and body size, case, italic, text colour. None
// for a guide without typefaces or a page without runs.
QList<Preflight::Item> typeChecks(const QList<TextRun>& runs, const BrandGuide& guide);

// Runs of two letters or more and at least 4 pt, by size: headlines from
// 85 % of the largest; the body size the half-point size at or below 60 %
// of the largest that carries the most letters (40 at least; the smaller of
// a tie), body runs within 15 % of it and subheads above 115 % of it; with
// no body size, subheads from 40 % to under 85 % of the largest. Each list
// in the order of `runs`.
TextRoles textRoles(const QList<TextRun>& runs);

// The size at index count / 2 of the sizes sorted (the upper middle of an
// even count); none for no sizes.
std::optional<double> medianSize(QList<double> sizes);

// Whether a text colour is off the guide: it lies more than ΔE 20 from
// each of the guide's text colours and outside the colour tolerance of
// each primary and secondary colour. Never without text colours, nor when
// it or a text colour cannot be read.
bool isOffTextColor(const QString& hex, const BrandGuide& guide);

} // namespace tarnwick::BrandCheck
