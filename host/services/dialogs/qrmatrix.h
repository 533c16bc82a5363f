#pragma once
// A QR code's modules for a text, made by libqrencode (8-bit data, error correction M, the
// smallest version that holds it).

#include <QImage>
#include <QString>
#include <QVector>

namespace qnhost {

struct QrMatrix {
    int width = 0;         // modules per side; 0 when the text could not be encoded
    QVector<bool> modules; // row by row, true for dark

    bool Dark(int x, int y) const { return modules.at(y * width + x); }
    bool operator==(const QrMatrix&) const = default;

    static QrMatrix Encode(const QString& text);
    // The code as a picture: each module `module` pixels, with the quiet zone of four modules; a
    // null image when there is no code.
    QImage Image(int module) const;
};

} // namespace qnhost
