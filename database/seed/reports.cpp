/*
 * Holds the built-in report formats. Each format pairs an SQL statement that fetches one record by
 * a named parameter with an HTML template whose {{NAME}} placeholders use the statement's column
 * names or aliases. SeedReports inserts every format that Sys_Reports lacks, matching on both code
 * and name, all in one transaction and with ReportIDs from DrawIdentifier. Two formats share the
 * code HIS.S.0000099 and differ by name; only the first is flagged as default.
 */
#include "database/seed/reports.h"

#include "database/engine/connection.h"
#include "database/procedures/counters.h"

namespace qndb {

namespace {

// Sex, age unit and both departments come through LEFT JOINs, so a stay still yields a row when
// they are missing. BCK1 is joined twice and its two BCK03 values are told apart as InDept and
// InWard.
const char* const kFrontPageSql =
    "SELECT a.VAA05, a.VAA04, a.VAA15, x.ABW02, e.VAE46, u.AAU02, e.VAE11, d.BCK03 AS InDept, "
    "w.BCK03 AS InWard, e.BAK05C, e.BAK05A, e.BCE03A, e.BCE03C, e.VAE68, e.VAE71, e.VAE19, e.VAE01 "
    "FROM VAE1 e JOIN VAA1 a ON a.VAA01 = e.VAA01 "
    "LEFT JOIN ABW1 x ON x.ABW01 = a.ABW01 LEFT JOIN AAU1 u ON u.AAU01 = e.AAU01 "
    "LEFT JOIN BCK1 d ON d.BCK01 = e.BCK01B LEFT JOIN BCK1 w ON w.BCK01 = e.BCK01A "
    "WHERE e.VAE01 = :VAE01";

// The age cell prints VAE46 followed directly by AAU02 from AAU1, and the contact cell prints
// VAE68 and VAE71 separated by a space.
const char* const kFrontPage = R"HTML(<html><body style="font-size:11pt">
<h2 align="center">住院病案首页</h2>
<table width="100%" cellspacing="0" cellpadding="4" border="1">
<tr><td>住院号</td><td>{{VAA04}}</td><td>第几次住院</td><td>{{VAE19}}</td></tr>
<tr><td>姓名</td><td>{{VAA05}}</td><td>性别</td><td>{{ABW02}}</td></tr>
<tr><td>年龄</td><td>{{VAE46}}{{AAU02}}</td><td>身份证号</td><td>{{VAA15}}</td></tr>
<tr><td>入院时间</td><td>{{VAE11}}</td><td>入院科室</td><td>{{InDept}}</td></tr>
<tr><td>入院病区</td><td>{{InWard}}</td><td>门诊医师</td><td>{{BCE03A}}</td></tr>
<tr><td>门诊诊断</td><td>{{BAK05A}}</td><td>入院诊断</td><td>{{BAK05C}}</td></tr>
<tr><td>住院医师</td><td>{{BCE03C}}</td><td>联系人</td><td>{{VAE68}} {{VAE71}}</td></tr>
</table>
</body></html>)HTML";

// The coded front page the records office completes after discharge: the page's own values, its
// diagnoses with their codes and the first operations in their order. The page form has fixed
// lines, so the operations are the first four by position.
const char* const kCodedFrontPageSql =
    "SELECT COALESCE(m.VAA66, a.VAA66) AS VAA66, a.VAA05, e.VAA04, a.VAA15, e.VAE19, e.VAE11, e.VAE26, "
    "m.VAE27, "
    "m.BAK05A, m.ICD10A, m.BAK05B, m.ICD10B, m.BAK05C, m.ICD10C, m.BAK05D, m.ICD10D, "
    "m.BAK05H, m.ICD10H, m.BAK05E, m.ICD10E, m.BAK05F, m.ICD10F, "
    "(SELECT r.BAK02 FROM RAB1 r WHERE r.VAA07 = m.VAE01 ORDER BY r.SEQNO LIMIT 1 OFFSET 0) AS OP1CODE, "
    "(SELECT r.BAK05 FROM RAB1 r WHERE r.VAA07 = m.VAE01 ORDER BY r.SEQNO LIMIT 1 OFFSET 0) AS OP1NAME, "
    "(SELECT r.BAK02 FROM RAB1 r WHERE r.VAA07 = m.VAE01 ORDER BY r.SEQNO LIMIT 1 OFFSET 1) AS OP2CODE, "
    "(SELECT r.BAK05 FROM RAB1 r WHERE r.VAA07 = m.VAE01 ORDER BY r.SEQNO LIMIT 1 OFFSET 1) AS OP2NAME, "
    "(SELECT r.BAK02 FROM RAB1 r WHERE r.VAA07 = m.VAE01 ORDER BY r.SEQNO LIMIT 1 OFFSET 2) AS OP3CODE, "
    "(SELECT r.BAK05 FROM RAB1 r WHERE r.VAA07 = m.VAE01 ORDER BY r.SEQNO LIMIT 1 OFFSET 2) AS OP3NAME, "
    "(SELECT r.BAK02 FROM RAB1 r WHERE r.VAA07 = m.VAE01 ORDER BY r.SEQNO LIMIT 1 OFFSET 3) AS OP4CODE, "
    "(SELECT r.BAK05 FROM RAB1 r WHERE r.VAA07 = m.VAE01 ORDER BY r.SEQNO LIMIT 1 OFFSET 3) AS OP4NAME "
    "FROM VAM1 m JOIN VAE1 e ON e.VAE01 = m.VAE01 JOIN VAA1 a ON a.VAA01 = e.VAA01 "
    "WHERE m.VAE01 = :VAE01";

// Inner joins mean the query returns no row for a stay without a VAM1 row. VAA66 is taken from
// VAM1 and falls back to VAA1's value when that is NULL. Each operation pair comes from a subquery
// using OFFSET 0 to 3 over RAB1 ordered by SEQNO, so a stay with two operations gets NULL for OP3
// and OP4.
const char* const kCodedFrontPage = R"HTML(<html><body style="font-size:10.5pt">
<h2 align="center">住院病案首页</h2>
<table width="100%" cellspacing="0" cellpadding="4" border="1">
<tr><td>病案号</td><td>{{VAA66}}</td><td>住院号</td><td>{{VAA04}}</td><td>第几次住院</td><td>{{VAE19}}</td></tr>
<tr><td>姓名</td><td>{{VAA05}}</td><td>身份证号</td><td colspan="3">{{VAA15}}</td></tr>
<tr><td>入院时间</td><td>{{VAE11}}</td><td>出院时间</td><td>{{VAE26}}</td><td>住院天数</td><td>{{VAE27}}</td></tr>
</table>
<h3>诊断</h3>
<table width="100%" cellspacing="0" cellpadding="4" border="1">
<tr><th width="25%">类别</th><th width="50%">诊断名称</th><th width="25%">疾病编码</th></tr>
<tr><td>门(急)诊诊断</td><td>{{BAK05A}}</td><td>{{ICD10A}}</td></tr>
<tr><td>入院诊断</td><td>{{BAK05B}}</td><td>{{ICD10B}}</td></tr>
<tr><td>主要诊断</td><td>{{BAK05C}}</td><td>{{ICD10C}}</td></tr>
<tr><td>病理诊断</td><td>{{BAK05D}}</td><td>{{ICD10D}}</td></tr>
<tr><td>损伤中毒外部因素</td><td>{{BAK05H}}</td><td>{{ICD10H}}</td></tr>
<tr><td>中医门(急)诊诊断</td><td>{{BAK05E}}</td><td>{{ICD10E}}</td></tr>
<tr><td>中医出院诊断</td><td>{{BAK05F}}</td><td>{{ICD10F}}</td></tr>
</table>
<h3>手术及操作</h3>
<table width="100%" cellspacing="0" cellpadding="4" border="1">
<tr><th width="25%">手术及操作编码</th><th width="75%">手术及操作名称</th></tr>
<tr><td>{{OP1CODE}}</td><td>{{OP1NAME}}</td></tr>
<tr><td>{{OP2CODE}}</td><td>{{OP2NAME}}</td></tr>
<tr><td>{{OP3CODE}}</td><td>{{OP3NAME}}</td></tr>
<tr><td>{{OP4CODE}}</td><td>{{OP4NAME}}</td></tr>
</table>
</body></html>)HTML";

// The deposit and who paid it; the amount prints as yuan and fen, its words come from the receipt
// service as the variable AmountInWords.
const char* const kDepositReceiptSql =
    "SELECT a.VAA05, e.VAA04, v.VBL13, v.VBL14, v.BCE03, v.VBL02, v.VBL03, v.VBL18 "
    "FROM VBL1 v JOIN VAA1 a ON a.VAA01 = v.VAA01 LEFT JOIN VAE1 e ON e.VAE01 = v.VAA07 "
    "WHERE v.VBL01 = :VBL01";

// The statement LEFT JOINs VAE1 on VAA07, so a deposit with no matching stay still yields a row,
// with VAA04 NULL. VBL13 follows a fixed yuan sign in the amount cell.
const char* const kDepositReceipt = R"HTML(<html><body style="font-size:11pt">
<h2 align="center">住院预交金收据</h2>
<table width="100%" cellspacing="0" cellpadding="6" border="1">
<tr><td>收据号</td><td>{{VBL03}}</td><td>单据号</td><td>{{VBL02}}</td></tr>
<tr><td>姓名</td><td>{{VAA05}}</td><td>住院号</td><td>{{VAA04}}</td></tr>
<tr><td>金额</td><td>￥{{VBL13}}</td><td>缴款方式</td><td>{{VBL14}}</td></tr>
<tr><td>人民币(大写)</td><td colspan="3">{{AmountInWords}}</td></tr>
<tr><td>缴款时间</td><td>{{VBL18}}</td><td>收款人</td><td>{{BCE03}}</td></tr>
</table>
</body></html>)HTML";

// isDefault has a default initializer, so a kReports entry that omits it is stored with xDefault
// 1.
struct BuiltInReport {
    const char* code;
    const char* name;
    const char* sql;
    const char* html;
    bool isDefault = true; // the format a report code prints with unless another is chosen
};

// Both HIS.S.0000099 entries are seeded because the existence check uses the name as well as the
// code; only the first is stored with xDefault 1.
const BuiltInReport kReports[] = {
    {"HIS.S.0000099", "病案首页", kFrontPageSql, kFrontPage},
    {"HIS.S.000003", "预交款收据", kDepositReceiptSql, kDepositReceipt},
    {"HIS.S.0000099", "病案首页(编目)", kCodedFrontPageSql, kCodedFrontPage, false},
};

} // namespace

// Unlike the other seeds, this one checks each report separately rather than the whole table, so
// reports added to kReports later reach an existing database.
bool SeedReports(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        for (const BuiltInReport& report : kReports) {
            const QString code = QString::fromUtf8(report.code);
            const QString name = QString::fromUtf8(report.name);
            // A format is known by its code and name: one an administrator changed stays his.
            if (!db.Run(QStringLiteral("SELECT 1 FROM Sys_Reports WHERE ReportCode = ? AND Name = ?"),
                        {code, name})
                     .IsEmpty())
                continue;
            // The identifier is drawn inside the same transaction as the insert that uses it.
            db.Run(QStringLiteral("INSERT INTO Sys_Reports(ReportID, ReportCode, Name, xDefault, DataSql, "
                                  "Template) VALUES(?, ?, ?, ?, ?, ?)"),
                   {DrawIdentifier(db, QStringLiteral("Sys_Reports"), QStringLiteral("ReportID")), code, name,
                    report.isDefault ? 1 : 0, QString::fromUtf8(report.sql), QString::fromUtf8(report.html)});
            // This is set once any report is inserted, so the answer is false only when every
            // format was already present.
            seeded = true;
        }
    });
    return seeded;
}

} // namespace qndb
