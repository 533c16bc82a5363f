#pragma once
// A database that refuses to store one stored parameter (a full disk, a lost lock...): a trigger
// on Sys_UserParameters raising "磁盘已满" for that number, on either backend.

#include "database/engine/connection.h"

inline void RefuseToStoreParameter(qndb::Connection& db, int no) {
    const QString number = QString::number(no);
    if (db.GetBackend() == qndb::Backend::SQLite) {
        db.Run(QStringLiteral("CREATE TRIGGER TR_Test_Refuse BEFORE INSERT ON Sys_UserParameters WHEN "
                              "NEW.ParamNo = %1 BEGIN SELECT RAISE(ABORT, '磁盘已满'); END")
                   .arg(number));
        return;
    }
    db.Run(QStringLiteral("CREATE FUNCTION Test_Refuse() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN IF "
                          "NEW.ParamNo = %1 THEN RAISE EXCEPTION ''磁盘已满''; END IF; RETURN NEW; END'")
               .arg(number));
    db.Run(QStringLiteral("CREATE TRIGGER TR_Test_Refuse BEFORE INSERT ON Sys_UserParameters FOR EACH ROW "
                          "EXECUTE FUNCTION Test_Refuse()"));
}

// The database stores every parameter again.
inline void StoreParametersAgain(qndb::Connection& db) {
    db.Run(db.GetBackend() == qndb::Backend::SQLite
               ? QStringLiteral("DROP TRIGGER TR_Test_Refuse")
               : QStringLiteral("DROP TRIGGER TR_Test_Refuse ON Sys_UserParameters"));
}
