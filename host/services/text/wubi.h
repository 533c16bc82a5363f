#pragma once
// Wubi (五笔, 86 layout) keys of Chinese characters, the second input code of names: the first
// key of each character's full code, so "王" gives "G" and "张三" gives "XD".
//
// The codes are not ours to ship: they are read at run time, read-only, from the SQLite tables
// of Debian's ibus-table-wubi. A character's full code is its "goucima" (the code words are built
// from); where a table has none that starts with a real key, the longest of its typing codes
// serves. The first table that knows a character answers.

#include <QHash>
#include <QString>
#include <QStringList>

namespace qnhost {

class WubiTable {
public:
    explicit WubiTable(QStringList files = InstalledFiles());
    ~WubiTable();
    WubiTable(const WubiTable&) = delete;
    WubiTable& operator=(const WubiTable&) = delete;

    // Where ibus-table-wubi puts its tables, the more complete one first.
    static QStringList InstalledFiles();

    // Opens the tables on first use; false when none of them could be read.
    bool IsAvailable();
    // Why no table could be read.
    const QString& Problem() const { return problem_; }

    // One upper-case key per character the tables know; other characters give nothing.
    QString Keys(const QString& text);

private:
    void Open();
    bool OpenTable(const QString& file);
    char FirstKeyOf(char32_t character);
    char LookUp(const QString& connection, const QString& character) const;

    QStringList files_;
    QStringList connections_;
    bool opened_ = false;
    QString problem_;
    QHash<char32_t, char> keys_;
};

} // namespace qnhost
