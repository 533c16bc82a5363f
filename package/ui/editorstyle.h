#pragma once
// The editor font, hint font, button style and toolbar icons every window of the package takes
// up; the host's font and display settings change them while the package runs.

#include "package/ui/qnres.h"

#include <QFont>

class TEditorStyle {
public:
    TEditorStyle() { hintFont_.setBold(true); }
    void ApplyEditorFont(bool custom, const QString& name, const QFont& systemFont, int style, int size);
    void ApplyStyleCode(int code);
    const QFont& EditorFont() const { return editorFont_; }
    const QFont& HintFont() const { return hintFont_; }
    // 0 flat, 1 Office 2003, 2 default, 3 ultra flat.
    int ButtonStyle() const { return buttonStyle_; }
    // The toolbar icons (16 and 24 pixels), filled once from the icon set.
    void FillImageLists();
    const TImageList& Images16() const { return images16_; }
    const TImageList& Images24() const { return images24_; }

private:
    QFont editorFont_;
    QFont hintFont_;
    int buttonStyle_ = 2;
    TImageList images16_{16, {}};
    TImageList images24_{24, {}};
};

// The style of the running package.
TEditorStyle& EditorStyle();
