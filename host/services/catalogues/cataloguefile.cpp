/*
 * Parses a catalogue CSV, held as bytes, into accepted rows and per-line error messages. LinesOf
 * splits the bytes, and each line is decoded as UTF-8 on its own and split by SplitCsvLine. The
 * first line locates the code and name columns; each later line is checked for column count,
 * emptiness, width and duplicate code. Errors accumulate so every bad line is reported. Only a bad
 * header stops the read early, since no later line can be read without its columns.
 */
#include "host/services/catalogues/cataloguefile.h"

#include <QHash>
#include <QStringDecoder>

namespace qnhost {

namespace {

// The catalogue's column widths (BAK1/BBX1).
constexpr int kCodeWidth = 32;
// The widths are counted in QString units, which are UTF-16 code units, not bytes.
constexpr int kNameWidth = 128;

// Every line error carries its 1-based line number in the same prefix, so errors read in line
// order.
QString LineError(int line, const QString& text) {
    return QStringLiteral("第%1行: %2").arg(line).arg(text);
}

// Header cells are trimmed. The English name is compared ignoring case and the Chinese name
// exactly. The first matching column wins, and -1 means the column is absent.
int ColumnOf(const QStringList& header, const QString& english, const QString& chinese) {
    for (int i = 0; i < header.size(); ++i) {
        const QString name = header[i].trimmed();
        if (name.compare(english, Qt::CaseInsensitive) == 0 || name == chinese)
            return i;
    }
    return -1;
}

// The lines of the file as bytes, without their line ends; a UTF-8 byte-order mark dropped.
QList<QByteArray> LinesOf(QByteArray bytes) {
    // The three-byte UTF-8 byte-order mark is dropped, so the header's first cell still matches
    // "code" or "name".
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QByteArray> lines = bytes.split('\n');
    // A file ending in a newline splits into a final empty piece. Removing it avoids a phantom
    // blank line, and only one is removed.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A trailing carriage return is cut, so CRLF files parse like LF files.
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace

// A character-by-character state machine. Inside quotes every character is kept, commas included,
// and "" gives one quote. A quote may open anywhere in a field: a"b"c reads as abc. Example:
// x,"a,b","""" gives three fields: x, a,b and a single quote.
bool SplitCsvLine(const QString& line, QStringList& fields) {
    fields.clear();
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < line.size() && line[i + 1] == u'"')
                field += c, ++i;
            else
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always appended, so n commas give n+1 fields and an empty line gives one
    // empty field.
    fields << field;
    return !quoted;
}

CatalogueFile ReadCatalogueFile(const QByteArray& bytes) {
    CatalogueFile file;
    const QList<QByteArray> lines = LinesOf(bytes);
    if (lines.isEmpty()) {
        file.errors << QStringLiteral("文件为空: 应有表头(code,name)和目录条目.");
        return file;
    }
    int codeColumn = -1;
    int nameColumn = -1;
    QHash<QString, int> seen; // code (upper case) -> its first line
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        // A fresh stateless decoder per line keeps one line's bad bytes from affecting the next.
        // It also lets a bad line be reported and skipped.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(lines[i]);
        if (decoder.hasError()) {
            file.errors << LineError(number, QStringLiteral("不是UTF-8编码(请另存为UTF-8的CSV文件)"));
            continue;
        }
        // Blank lines after the header are skipped. A blank first line still goes on to the header
        // check and fails it.
        if (i > 0 && text.trimmed().isEmpty())
            continue;
        QStringList fields;
        if (!SplitCsvLine(text, fields)) {
            file.errors << LineError(number, QStringLiteral("引号不成对"));
            continue;
        }
        if (i == 0) {
            codeColumn = ColumnOf(fields, QStringLiteral("code"), QStringLiteral("编码"));
            nameColumn = ColumnOf(fields, QStringLiteral("name"), QStringLiteral("名称"));
            if (codeColumn < 0 || nameColumn < 0) {
                file.errors << LineError(number, QStringLiteral("表头应有code(编码)和name(名称)两列"));
                return file;
            }
            continue;
        }
        // The line needs at least as many fields as the higher of the two column indexes plus one.
        if (fields.size() <= qMax(codeColumn, nameColumn)) {
            file.errors << LineError(number, QStringLiteral("缺少列: 应有%1列, 只有%2列")
                                                 .arg(qMax(codeColumn, nameColumn) + 1)
                                                 .arg(fields.size()));
            continue;
        }
        // The code is trimmed and upper-cased, so "a01" and "A01" are the same code both here and
        // in the table. The name is only trimmed. The checks below report only the first fault of
        // a line.
        CatalogueRow row{number, fields[codeColumn].trimmed().toUpper(), fields[nameColumn].trimmed()};
        if (row.code.isEmpty())
            file.errors << LineError(number, QStringLiteral("编码为空"));
        else if (row.code.size() > kCodeWidth)
            file.errors << LineError(number,
                                     QStringLiteral("编码[%1]超过%2个字符").arg(row.code).arg(kCodeWidth));
        else if (row.name.isEmpty())
            file.errors << LineError(number, QStringLiteral("名称为空"));
        else if (row.name.size() > kNameWidth)
            file.errors << LineError(number, QStringLiteral("名称超过%1个字符").arg(kNameWidth));
        else if (const auto first = seen.constFind(row.code); first != seen.constEnd())
            file.errors << LineError(number,
                                     QStringLiteral("编码[%1]与第%2行重复").arg(row.code).arg(*first));
        else {
            // Only accepted rows enter seen. A code first seen on a rejected line is not reported
            // as a duplicate when it appears again.
            seen.insert(row.code, number);
            file.rows << row;
        }
    }
    // A header with no entries is an error too. When errors exist, rows may still hold the good
    // lines, so callers must check errors first.
    if (file.errors.isEmpty() && file.rows.isEmpty())
        file.errors << QStringLiteral("文件中没有目录条目.");
    return file;
}

} // namespace qnhost
