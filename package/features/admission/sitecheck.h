#pragma once
// The answer of a site check before a registration (the hospital's own procedure or named
// query): a style and a text. Style 1 informs and goes on, 2 informs and stops, 3 asks and stops
// on No; without a text, or with another style, the registration goes on silently.

#include <QString>

struct TSiteCheck {
    enum TVerdict { Pass, Inform, Stop, Ask };
    TVerdict Verdict = Pass;
    QString Text;
};

TSiteCheck SiteCheckOf(int doStyle, const QString& text);
