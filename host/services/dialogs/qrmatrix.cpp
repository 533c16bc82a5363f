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
    matrix.modules.resize(code->width * code->width);
    // libqrencode's lowest bit of each byte is the module's colour.
    for (int i = 0; i < matrix.modules.size(); ++i)
        matrix.modules[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return matrix;
}

} // namespace qnhost
