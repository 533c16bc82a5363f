/*
 * Loads one kind of catalogue into BAK1 or BBX1 inside a single transaction. Load by file name
 * reads the bytes and hands them to the byte overload. That overload parses with ReadCatalogueFile
 * and stops on any file error. It then snapshots the stored entries by upper-cased code and
 * refuses codes held under another kind letter. Each row is then inserted, updated or left alone,
 * with its input codes computed through InputCodes. One audit entry summarises the load, and
 * loaded is set only when the transaction body reaches its end.
 */
#include "host/services/catalogues/catalogueimport.h"

#include "database/engine/connection.h"
#include "database/procedures/audit.h"
#include "host/services/catalogues/cataloguefile.h"
#include "host/services/text/inputcode.h"

#include <QFile>
#include <QHash>

namespace qnhost {

namespace {

// What the table keeps of an entry, by code.
struct Kept {
    // The id is reused for updates. The name and both codes are compared to skip unchanged rows,
    // and the kind letter is checked for clashes between catalogues.
    qint64 id = 0;
    QString kind;
    QString name;
    QString initials;
    QString wubi;
};

// The column names of the two catalogue tables.
struct Columns {
    QString id, code, name;
};

// Any table other than BBX1 gets the BAK1 column names.
Columns ColumnsOf(const CatalogueKind& kind) {
    if (kind.table == QLatin1String("BBX1"))
        return {QStringLiteral("BBX01"), QStringLiteral("BBX02"), QStringLiteral("BBX05")};
    return {QStringLiteral("BAK01"), QStringLiteral("BAK02"), QStringLiteral("BAK05")};
}

// Rows with a null code are left out. Keys are upper-cased to match the file's codes, so two
// stored codes differing only by case collapse to whichever comes later.
QHash<QString, Kept> KeptEntries(qndb::Connection& db, const CatalogueKind& kind, const Columns& c) {
    const qndb::RowSet rows =
        db.Run(QStringLiteral("SELECT %1, %2, Kind, %3, ABBRP, ABBRW FROM %4 WHERE %2 IS NOT NULL")
                   .arg(c.id, c.code, c.name, kind.table));
    QHash<QString, Kept> kept;
    kept.reserve(rows.RowCount());
    for (int i = 0; i < rows.RowCount(); ++i)
        kept.insert(rows.Value(i, 1).toString().toUpper(),
                    {rows.Value(i, 0).toLongLong(), rows.Value(i, 2).toString(), rows.Value(i, 3).toString(),
                     rows.Value(i, 4).toString(), rows.Value(i, 5).toString()});
    return kept;
}

} // namespace

CatalogueImport::CatalogueImport(qndb::Connection& db, InputCodes& codes) : db_(db), codes_(codes) {}

CatalogueImportResult CatalogueImport::Load(const CatalogueKind& kind, const QString& fileName,
                                            const QString& user, const Progress& progress) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        CatalogueImportResult result;
        result.errors << QStringLiteral("无法读取文件[%1]: %2").arg(fileName, file.errorString());
        return result;
    }
    // The file name becomes the source recorded in the audit entry.
    return Load(kind, file.readAll(), fileName, user, progress);
}

CatalogueImportResult CatalogueImport::Load(const CatalogueKind& kind, const QByteArray& bytes,
                                            const QString& source, const QString& user,
                                            const Progress& progress) {
    CatalogueImportResult result;
    const CatalogueFile file = ReadCatalogueFile(bytes);
    result.errors = file.errors;
    // A file with any error touches nothing, and loaded stays false.
    if (!result.errors.isEmpty())
        return result;
    const Columns c = ColumnsOf(kind);
    db_.InTransaction([&] {
        // The snapshot is read inside the transaction, before any write. It is never refreshed, so
        // it relies on ReadCatalogueFile having already refused duplicate codes; otherwise a
        // repeated new code would be inserted twice.
        const QHash<QString, Kept> kept = KeptEntries(db_, kind, c);
        for (const CatalogueRow& row : file.rows) {
            const auto found = kept.constFind(row.code);
            // Every clash is collected before anything is written, so all offending lines are
            // reported together.
            if (found != kept.constEnd() && found->kind != kind.letter)
                result.errors << QStringLiteral("第%1行: 编码[%2]已是另一类目录的条目(%3, 类别%4)")
                                     .arg(row.line)
                                     .arg(row.code, found->name, found->kind);
        }
        // Leaving the body here happens before any insert or update, and loaded stays false.
        if (!result.errors.isEmpty())
            return;
        // New ids continue from the current maximum. With a maximum of 120 the first insert gets
        // 121, and an empty table starts at 1.
        qint64 next = db_.Run(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(c.id, kind.table))
                          .Value(0, 0)
                          .toLongLong();
        const QString insert =
            QStringLiteral("INSERT INTO %1(%2, %3, %4, Kind, ABBRP, ABBRW) VALUES(?, ?, ?, ?, ?, ?)")
                .arg(kind.table, c.id, c.code, c.name);
        const QString update = QStringLiteral("UPDATE %1 SET %2 = ?, ABBRP = ?, ABBRW = ? WHERE %3 = ?")
                                   .arg(kind.table, c.name, c.id);
        const qint64 total = file.rows.size();
        qint64 done = 0;
        for (const CatalogueRow& row : file.rows) {
            // Both codes are computed for every row, including rows that end unchanged, because
            // they take part in the comparison.
            const QString initials = codes_.Code(row.name, 1, false);
            const QString wubi = codes_.Code(row.name, 2, false);
            const auto found = kept.constFind(row.code);
            if (found == kept.constEnd()) {
                db_.Run(insert, {++next, row.code, row.name, kind.letter, initials, wubi});
                ++result.added;
            } else if (found->name != row.name || found->initials != initials || found->wubi != wubi) {
                db_.Run(update, {row.name, initials, wubi, found->id});
                ++result.updated;
            } else {
                ++result.unchanged;
            }
            // Progress counts every row, unchanged ones too, and is reported every 500 rows and at
            // the end. For 1200 rows it is called at 500, 1000 and 1200.
            if (progress && (++done % 500 == 0 || done == total))
                progress(done, total);
        }
        // One summary row stands for the whole load. The unchanged count is not recorded in it.
        qndb::AuditEntry audit;
        audit.table = kind.table;
        audit.key = QStringLiteral("import:%1").arg(kind.letter);
        audit.operation = QStringLiteral("update");
        audit.after = {{QStringLiteral("Catalogue"), kind.name}, {QStringLiteral("Kind"), kind.letter},
                       {QStringLiteral("File"), source},         {QStringLiteral("Rows"), total},
                       {QStringLiteral("Added"), result.added},  {QStringLiteral("Updated"), result.updated}};
        audit.user = user;
        qndb::WriteAudit(db_, audit);
        // This is set only after every row and the audit entry have been written.
        result.loaded = true;
    });
    return result;
}

} // namespace qnhost
