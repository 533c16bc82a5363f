#pragma once
// The styles every grid of the package shares: background and text colour per part of a grid.
// An invalid colour leaves that part as the widget's palette has it (the required style changes
// only the caption's text, the money style only the background).

#include <QColor>
#include <QString>

struct TQnGridStyle {
    QColor Background;
    QColor Text;
};

struct TQnGridStyles {
    TQnGridStyle S_Content;
    TQnGridStyle S_ContentEven;
    TQnGridStyle S_ContentOdd;
    TQnGridStyle S_Footer;
    TQnGridStyle S_Group;
    TQnGridStyle S_GroupByBox;
    TQnGridStyle S_Header;
    TQnGridStyle S_Inactive;
    TQnGridStyle S_Indicator;
    TQnGridStyle S_Preview;
    TQnGridStyle S_Selection;
    TQnGridStyle S_MustInput;
    TQnGridStyle S_MoneyBackground;
};

// The one style table of the package.
const TQnGridStyles& QnGridStyles();

// A style sheet fragment ("background-color: ...; color: ...;") for the colours that are set.
QString StyleSheetOf(const TQnGridStyle& style);
