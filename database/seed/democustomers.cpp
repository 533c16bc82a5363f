/*
 * Seeds two customers into SCA1 and one booking each into SCF1 within one transaction, only while
 * SCA1 is empty. The customer ids are fixed at 1 and 2, and the bookings refer to them by those
 * ids, so the customers must be inserted first.
 */
#include "database/seed/democustomers.h"

#include "database/engine/connection.h"

#include <QDateTime>

namespace qndb {

bool SeedDemoCustomers(Connection& db) {
    if (db.Run(QStringLiteral("SELECT COUNT(*) FROM SCA1")).Value(0, 0).toInt() > 0)
        return false;
    db.InTransaction([&] {
        // Customer 1 is demo patient 3; customer 2 is nobody's patient yet. Their manager is 张敏 (2).
        db.Run(
            QStringLiteral("INSERT INTO SCA1(SCA01, SCA06, VAA01, BCE01, ABBRP) VALUES(1, ?, 3, 2, 'LXY')"),
            {QStringLiteral("李晓燕")});
        // This customer has no patient id, but carries identity, contact and address details
        // instead.
        db.Run(
            QStringLiteral("INSERT INTO SCA1(SCA01, SCA06, ABW01, SCA11, SCA22, ABQ02, SCA25, SCA26, SCA17, "
                           "BCE01, ABBRP) VALUES(2, ?, '2', ?, '330106199203150027', ?, '13700000001', "
                           "'13700000002', ?, 2, 'ZYT')"),
            {QStringLiteral("周雨桐"), QDateTime(QDate(1992, 3, 15), QTime(0, 0)), QStringLiteral("汉族"),
             QStringLiteral("杭州市西湖区演示路6号")});
        // Both bookings use the same time, 9:00 on the day after the seed runs, so they always lie
        // in the future when seeded.
        const QDateTime tomorrow(QDate::currentDate().addDays(1), QTime(9, 0));
        // The consultant is 李娜 (3).
        db.Run(QStringLiteral(
                   "INSERT INTO SCF1(SCF01, SCA01, SCF04, SCF05, BCE01D) VALUES(1, 1, 'YY0001', ?, 3), "
                   "(2, 2, 'YY0002', ?, 3)"),
               {tomorrow, tomorrow});
    });
    return true;
}

} // namespace qndb
