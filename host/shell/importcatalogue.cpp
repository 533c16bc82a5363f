/*
 * Runs the catalogue import from the command line. It resolves the kind, then opens the configured
 * database without creating it and brings its schema up to date. It then loads the file with a
 * console progress bar and prints either every error or the counts of added, updated and unchanged
 * rows.
 */
#include "host/shell/importcatalogue.h"

#include "database/engine/connection.h"
#include "database/schema/migration.h"
#include "host/demodata/progressbar.h"
#include "host/services/catalogues/catalogueimport.h"
#include "host/services/config/hostconfig.h"
#include "host/services/text/inputcode.h"
#include "host/shell/shellcontext.h"

#include <QTextStream>

namespace quinel {

int ImportCatalogue(ShellContext& context, const QString& kindName, const QString& file, QTextStream& out,
                    QTextStream& err) {
    const qnhost::CatalogueKind* kind = qnhost::FindCatalogueKind(kindName);
    if (!kind) {
        err << QStringLiteral("没有这类目录: %1 (可导入: %2)").arg(kindName, qnhost::CatalogueKindNames())
            << Qt::endl;
        return 1;
    }
    try {
        qndb::ConnectionSettings settings =
            qndb::ConnectionSettings::Parse(context.Config().ConnectionString());
        // An import needs an existing database; a missing one fails here instead of being created
        // empty.
        settings.createIfMissing = false;
        qndb::Connection db(settings);
        db.Open();
        // The schema is migrated before loading so the catalogue tables match what the importer
        // writes.
        qndb::Migrator(db).Migrate();
        qnhost::InputCodes codes;
        qnhost::CatalogueImport import(db, codes);
        qndemo::ProgressBar bar(out);
        // The user recorded with the import is $USER, or admin when that is unset.
        const QString user = qEnvironmentVariable("USER", QStringLiteral("admin"));
        const qnhost::CatalogueImportResult result = import.Load(
            *kind, file, user, [&](qint64 done, qint64 total) { bar.Show(kind->caption, done, total); });
        bar.Done();
        if (const std::optional<QString> notice = codes.TakeNotice())
            err << *notice << Qt::endl;
        if (!result.loaded) {
            for (const QString& error : result.errors)
                err << error << Qt::endl;
            err << QStringLiteral("目录未导入: 请改正以上%1处后重新导入.").arg(result.errors.size())
                << Qt::endl;
            return 1;
        }
        out << QStringLiteral("%1已导入: 新增%2条, 更新%3条, 未变%4条.")
                   .arg(kind->caption)
                   .arg(result.added)
                   .arg(result.updated)
                   .arg(result.unchanged)
            << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}

} // namespace quinel
