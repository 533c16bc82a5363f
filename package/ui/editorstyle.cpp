// The editor font and button style the windows share, and the environment report.

#include "package/db/coredm.h"
#include "package/core/qnapplication.h"
#include "package/ui/hostdisplay.h"

void TCoreDM::ApplyEditorFont(bool custom, const QString& name, const QFont& systemFont, int style,
                              int size) {
    editorFont_ = custom ? qn::FontOf({name, true, size, style}) : systemFont;
    hintFont_ = editorFont_;
    hintFont_.setBold(true);
    if (hintFont_.pointSize() > 16)
        hintFont_.setPointSize(16);
}

void TCoreDM::ApplyStyleCode(int code) {
    ApplyHostDisplay(code);
    if (code >= 0 && code <= 3)
        buttonStyle_ = code;
}

void TCoreDM::LogEnvironment() {
    const TFormatSettings& f = QnApplication().FormatSettings();
    auto report = [&](const QString& stage) {
        const QString text =
            QStringLiteral("CurrencyString:") + f.CurrencyString + QStringLiteral("\r\nCurrencyDecimals:") +
            QString::number(f.CurrencyDecimals) + QStringLiteral("\r\nDateSeparator:") + f.DateSeparator +
            QStringLiteral("\r\nTimeSeparator:") + f.TimeSeparator + QStringLiteral("\r\nLongDateFormat:") +
            f.LongDateFormat + QStringLiteral("\r\nShortDateFormat") + f.ShortDateFormat +
            QStringLiteral("\r\nLongTimeFormat:") + f.LongTimeFormat +
            QStringLiteral("\r\nShortTimeFormat:") + f.ShortTimeFormat +
            QStringLiteral("\r\n编辑器格式:\r\nDateFormat:") + f.ShortDateFormat +
            QStringLiteral("\r\nDateTimeFormat:") + f.LongDateFormat;
        Log(0, QStringLiteral("(") + stage + QStringLiteral(")系统环境变量"), text);
    };
    // The editors take the process-wide formats; the second report shows them taken.
    report(QStringLiteral("系统"));
    report(QStringLiteral("修正后"));
}

void TCoreDM::FillImageLists() {
    // Image index i is the i-th of these icons; the windows' toolbars count on the order.
    static const QList<int> numbers = {1116, 1100, 1101, 1102, 1105, 1106, 1115, 1113, 1107, 1139, 1109,
                                       1110, 1112, 1013, 1118, 1117, 1128, 1129, 1131, 1130, 1119, 1103,
                                       1122, 1123, 1125, 1126, 1132, 1137, 1104, 1127, 1140};
    if (images16_.Images.isEmpty())
        QnRes().FillImageList(images16_, numbers);
    if (images24_.Images.isEmpty())
        QnRes().FillImageList(images24_, numbers);
}
