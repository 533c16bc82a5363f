/*
 * Encode turns a text into a module matrix through libqrencode, and Image draws that matrix with a
 * four-module white margin. An empty text or an encoder failure leaves width 0, and Image turns
 * that into a null image.
 */
#include "host/services/dialogs/qrmatrix.h"

#include <qrencode.h>

namespace qnhost {

QrMatrix QrMatrix::Encode(const QString& text) {
    QrMatrix matrix;
    if (text.isEmpty())
        return matrix;
    const QByteArray data = text.toUtf8();
    QRcode* code = QRcode_encodeData(
        int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0, QR_ECLEVEL_M);
    if (!code)
        return matrix;
    matrix.width = code->width;
    // There are width × width entries stored row by row, which is the y * width + x order that
    // Dark reads.
    matrix.modules.resize(code->width * code->width);
    // libqrencode's lowest bit of each byte is the module's colour.
    for (int i = 0; i < matrix.modules.size(); ++i)
        matrix.modules[i] = (code->data[i] & 1) != 0;
    // The bits have been copied out by this point, so the matrix holds no library memory.
    QRcode_free(code);
    return matrix;
}

QImage QrMatrix::Image(int module) const {
    if (width == 0 || module < 1)
        return QImage();
    // For example, a 25-module code at 7 pixels per module gives (25 + 8) × 7 = 231 pixels per
    // side.
    const int side = (width + 8) * module;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (Dark(x, y))
                for (int dy = 0; dy < module; ++dy)
                    for (int dx = 0; dx < module; ++dx)
                        image.setPixel((x + 4) * module + dx, (y + 4) * module + dy, qRgb(0, 0, 0));
    return image;
}

} // namespace qnhost
