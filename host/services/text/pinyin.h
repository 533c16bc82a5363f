#pragma once
// Pinyin initials of Chinese text, the first input code of names ("张三" gives "ZS").
//
// Readings come from ICU's Han-Latin transform, one character at a time. ICU gives every
// character its most common reading, which is wrong for a few surnames (单 is shan, 曾 zeng) and
// for place names and words that turn up in patients' and employers' names (长安 chang'an, 重庆
// chong, 银行 hang); two small tables correct those. The surname table applies only to the first
// character of a person's name, so "单位" still reads dan.

#include <QHash>
#include <QString>
#include <memory>

namespace qnhost {

class PinyinInitials {
public:
    PinyinInitials();
    ~PinyinInitials();
    PinyinInitials(const PinyinInitials&) = delete;
    PinyinInitials& operator=(const PinyinInitials&) = delete;

    // One upper-case initial per character of text that has a reading; other characters give
    // nothing. startsWithSurname: text begins with the surname of a person's name.
    QString Initials(const QString& text, bool startsWithSurname);

private:
    class Transform;

    // The initial ICU reads for one character, or 0 when it has no Latin reading.
    char InitialOf(char32_t character);

    std::unique_ptr<Transform> transform_;
    QHash<char32_t, char> initials_;
};

} // namespace qnhost
