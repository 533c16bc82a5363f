/*
 * Holds nine parameter rows in the settings window's order. Load reads each row through the host
 * as a trimmed integer, and Save writes each back under its stored name, one call per row. Find is
 * a linear search by control name.
 */
#include "package/features/registers/prepayparams.h"

#include "package/core/qnapplication.h"
#include "package/db/coredm.h"

// Every row is program 104004 except the member row, which is program 104006, number 1.
TPrepayParams::TPrepayParams()
    : rows_{
          {"chk_MemNoCharge", "会员病人不允许交预交款", 104006, 1, "会员病人不允许交预交款"},
          {"chk_Locate", "预交款保存后光标定位姓名(否则定位金额)", 104004, 115,
           "预交款保存后光标定位姓名(否则定位金额)"},
          {"chk_BackFee_Print", "预交款退费时允许打单", 104004, 120, "预交款退费允许打单"},
          {"crg_YjPrint", "预交款票据", 104004, 104, "预交款票据"},
          {"chk_AutoClearPatInfo", "预交款保存后自动清空病人信息", 104004, 124,
           "预交款完成后自动清空病人信息"},
          {"chk_ForbitMdPayments", "退预交款时不允许改原支付方式", 104004, 125,
           "退预交款时不允许改原支付方式"},
          {"chk_AutoBank", "预交款收取时自动调用银联结算", 104004, 127, "预交款收取时自动调用银联结算"},
          {"chk_CheckPeople", "退费时第三方密码验证(业务密码)", 104004, 128,
           "退费时第三方密码验证(业务密码)"},
          {"chk_PosRefund", "\"托收\"类型的支付方式退预交款时默认退现金", 104004, 136,
           "\"托收\"类型的支付方式退预交款时默认退现金"},
      } {}

TPrepayParam* TPrepayParams::Find(const QString& field) {
    for (TPrepayParam& row : rows_)
        if (field == QLatin1String(row.Field))
            return &row;
    // Find returns a pointer into rows_, valid while the list is unchanged; an unknown name gives
    // nullptr.
    return nullptr;
}

void TPrepayParams::Load() {
    for (TPrepayParam& row : rows_)
        row.Value = QnApplication().ReadUserParameter(100, row.Program, row.No, 1).trimmed().toInt();
}

void TPrepayParams::Save() {
    TCoreDM& dm = RequireCoreDM();
    for (const TPrepayParam& row : rows_) {
        const QString name = QString::fromUtf8(row.Name);
        dm.SaveUserParameter(100, row.Program, row.No, name, QString::number(row.Value), name, 1, 0);
    }
}
