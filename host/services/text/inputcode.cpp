#include "host/services/text/inputcode.h"

#include <utility>

namespace qnhost {

namespace {

constexpr int WubiKind = 2;

bool IsAsciiLetterOrDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace

InputCodes::InputCodes(QStringList wubiFiles) : wubi_(std::move(wubiFiles)) {}

QString InputCodes::CodeOfPart(const QString& part, bool wubi, bool startsWithSurname) {
    if (part.isEmpty())
        return {};
    return wubi ? wubi_.Keys(part) : pinyin_.Initials(part, startsWithSurname);
}

// The text is cut into Chinese parts, coded by the tables, and kept ASCII letters and digits; the
// compatibility form turns full-width letters and digits into ASCII ones.
QString InputCodes::Code(const QString& text, int kind, bool personalName) {
    const bool wubi = kind == WubiKind;
    if (wubi && !wubi_.IsAvailable())
        return CodeWithoutWubi();
    QString code;
    QString part;
    const auto endPart = [&] {
        code += CodeOfPart(part, wubi, personalName && code.isEmpty());
        part.clear();
    };
    for (const char32_t c : text.normalized(QString::NormalizationForm_KC).toUcs4()) {
        if (IsAsciiLetterOrDigit(c)) {
            endPart();
            code += QChar(c).toUpper();
        } else if (QChar::isLetterOrNumber(c)) {
            part += QString::fromUcs4(&c, 1);
        } else {
            endPart();
        }
    }
    endPart();
    return code;
}

QString InputCodes::CodeWithoutWubi() {
    if (!noticeGiven_)
        notice_ = wubi_.Problem();
    noticeGiven_ = true;
    return {};
}

std::optional<QString> InputCodes::TakeNotice() {
    return std::exchange(notice_, std::nullopt);
}

} // namespace qnhost
