#pragma once
// Input codes of a text: the short codes typed to find a patient or an employer by name.
//
// Kind 2 is wubi keys (WubiTable); kind 1, and any other kind, pinyin initials (PinyinInitials).
// Both give one upper-case letter per Chinese character. ASCII letters and digits, full-width ones
// too, are kept upper-cased; blanks, punctuation and characters without a code give nothing.
//
// personalName says the text is a person's name: its first Chinese character is then read as a
// surname (单 shan, 曾 zeng), provided nothing before it gave a code ("（单）雄信" is still a name,
// "Dr单" is not). Other texts (contract units, places) are read as plain words. Wubi keys do not
// depend on it.
//
// Without wubi tables, kind 2 gives an empty code, and the first such request leaves a notice that
// says why.

#include "host/services/text/pinyin.h"
#include "host/services/text/wubi.h"

#include <optional>

namespace qnhost {

class InputCodes {
public:
    explicit InputCodes(QStringList wubiFiles = WubiTable::InstalledFiles());

    QString Code(const QString& text, int kind, bool personalName);

    // The reason kind 2 gave an empty code, given once.
    std::optional<QString> TakeNotice();

private:
    QString CodeOfPart(const QString& part, bool wubi, bool startsWithSurname);
    QString CodeWithoutWubi();

    PinyinInitials pinyin_;
    WubiTable wubi_;
    bool noticeGiven_ = false;
    std::optional<QString> notice_;
};

} // namespace qnhost
