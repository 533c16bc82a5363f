/*
 * Gives one upper-case initial per character of Chinese text. Initials walks the text, trying at
 * each position the surname table (only at the start, and only when asked) and then the word
 * table. A match adds the initial of each of its syllables and skips its whole length. Any other
 * character, surrogate pairs included, goes through ICU's Han-Latin and Latin-ASCII transform, and
 * the first letter of the result is cached per character, with 0 for characters that have none.
 */
#include "host/services/text/pinyin.h"

#include "host/services/session/hosterror.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QStringList>
#include <array>
#include <cctype>
#include <utility>

namespace qnhost {

namespace {

struct Reading {
    QStringView text;
    const char* pinyin; // one syllable per character, separated by blanks
};

// Surnames whose reading differs from the character's everyday one. Compound surnames first.
constexpr std::array<Reading, 20> Surnames{{
    {u"尉迟", "yu chi"}, {u"万俟", "mo qi"}, {u"澹台", "tan tai"}, {u"单", "shan"}, {u"曾", "zeng"},
    {u"仇", "qiu"},      {u"解", "xie"},     {u"区", "ou"},        {u"查", "zha"},  {u"朴", "piao"},
    {u"繁", "po"},       {u"乐", "yue"},     {u"覃", "qin"},       {u"盖", "ge"},   {u"种", "chong"},
    {u"秘", "bi"},       {u"缪", "miao"},    {u"翟", "zhai"},      {u"隗", "wei"},  {u"召", "shao"},
}};

// Words, mostly places, in which a character does not take its everyday reading.
constexpr std::array<Reading, 14> Words{{
    {u"长安", "chang an"},
    {u"长沙", "chang sha"},
    {u"长春", "chang chun"},
    {u"长江", "chang jiang"},
    {u"长城", "chang cheng"},
    {u"重庆", "chong qing"},
    {u"银行", "yin hang"},
    {u"会计", "kuai ji"},
    {u"成都", "cheng du"},
    {u"首都", "shou du"},
    {u"厦门", "xia men"},
    {u"西藏", "xi zang"},
    {u"六安", "lu an"},
    {u"蚌埠", "beng bu"},
}};

// Returns the first entry that text starts with, so where one entry is a prefix of another, the
// longer one must come first.
template <std::size_t N> const Reading* ReadingAt(const std::array<Reading, N>& table, QStringView text) {
    for (const Reading& reading : table)
        if (text.startsWith(reading.text))
            return &reading;
    return nullptr;
}

// The character at the start of text and the number of UTF-16 units it takes.
std::pair<char32_t, qsizetype> FirstCharacter(QStringView text) {
    // Callers pass non-empty text; a lone surrogate is taken as a single unit.
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return {QChar::surrogateToUcs4(text[0], text[1]), 2};
    return {text[0].unicode(), 1};
}

// Example: "chang sha" gives "CS".
QString InitialsOfPinyin(const char* pinyin) {
    QString initials;
    for (const QString& syllable : QString::fromLatin1(pinyin).split(u' '))
        initials += syllable.left(1).toUpper();
    return initials;
}

} // namespace

// ICU's transform, kept for the life of the service: creating it parses a large rule set.
class PinyinInitials::Transform {
public:
    // Throwing here makes the PinyinInitials constructor, which builds the transform, throw too
    // when ICU cannot create these transforms.
    Transform() {
        UErrorCode status = U_ZERO_ERROR;
        transliterator_.reset(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status) || !transliterator_)
            throw EHostError(
                QStringLiteral("拼音转换不可用：%1").arg(QString::fromLatin1(u_errorName(status))));
    }

    // Latin-ASCII strips tone marks, so the first byte of a reading is a plain ASCII letter.
    QByteArray Latin(char32_t character) {
        icu::UnicodeString text(static_cast<UChar32>(character));
        transliterator_->transliterate(text);
        std::string utf8;
        text.toUTF8String(utf8);
        return QByteArray::fromStdString(utf8);
    }

private:
    std::unique_ptr<icu::Transliterator> transliterator_;
};

PinyinInitials::PinyinInitials() : transform_(std::make_unique<Transform>()) {}

PinyinInitials::~PinyinInitials() = default;

// Caches 0 as well, so a character without a reading is transliterated only once.
char PinyinInitials::InitialOf(char32_t character) {
    const auto known = initials_.constFind(character);
    if (known != initials_.constEnd())
        return *known;
    const QByteArray latin = transform_->Latin(character);
    const char first = latin.isEmpty() ? 0 : latin.at(0);
    const char initial = std::isalpha(static_cast<unsigned char>(first)) ? char(std::toupper(first)) : 0;
    initials_.insert(character, initial);
    return initial;
}

QString PinyinInitials::Initials(const QString& text, bool startsWithSurname) {
    QString initials;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QStringView rest = QStringView(text).mid(pos);
        // At the start of a name the surname table wins over the word table. pos counts UTF-16
        // units, and a table match advances by its full length.
        const Reading* reading = startsWithSurname && pos == 0 ? ReadingAt(Surnames, rest) : nullptr;
        if (!reading)
            reading = ReadingAt(Words, rest);
        if (reading) {
            initials += InitialsOfPinyin(reading->pinyin);
            pos += reading->text.size();
            continue;
        }
        // Example: "长沙银行" matches "长沙" and then "银行" in the word table, giving "CSYH" without
        // asking ICU.
        const auto [character, length] = FirstCharacter(rest);
        if (const char initial = InitialOf(character))
            initials += QLatin1Char(initial);
        pos += length;
    }
    return initials;
}

} // namespace qnhost
