// The schema's migrations, in order. Once a migration has shipped it is never edited: a change
// to the schema is a new migration.

#include "database/schema/migration.h"
#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

// Identifiers, numbers and sequences; stored user parameters.
const char* const kCore = R"SQL(
CREATE TABLE Core_IDs (
    ObjectName VARCHAR(128) NOT NULL,
    ColName VARCHAR(128) NOT NULL,
    Value BIGINT NOT NULL,
    PRIMARY KEY (ObjectName, ColName)
);
CREATE TABLE Core_Numbers (
    ObjectName VARCHAR(128) NOT NULL,
    ColName VARCHAR(128) NOT NULL,
    Value BIGINT NOT NULL,
    PRIMARY KEY (ObjectName, ColName)
);
CREATE TABLE Core_SequenceObjects (
    ID INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(64),
    ObjectName VARCHAR(128) NOT NULL,
    ColName VARCHAR(128) NOT NULL,
    Description VARCHAR(255),
    MinValue BIGINT NOT NULL DEFAULT 1,
    MaxValue BIGINT NOT NULL DEFAULT 999999999,
    UNIQUE (ObjectName, ColName)
);
CREATE TABLE Core_Sequences (
    ID INTEGER NOT NULL PRIMARY KEY,
    Value BIGINT NOT NULL
);
CREATE TABLE Sys_UserParameters (
    ProductID INTEGER NOT NULL,
    ProgramID INTEGER NOT NULL,
    ParamNo INTEGER NOT NULL,
    Privilege INTEGER NOT NULL,
    UserID INTEGER NOT NULL,
    PName VARCHAR(128) NOT NULL,
    PValue TEXT,
    PDescrip VARCHAR(255),
    ChangedAt {DATETIME},
    PRIMARY KEY (ProductID, ProgramID, ParamNo, Privilege, UserID)
);
)SQL";

// Departments, employees, log-in users and workstations.
const char* const kOrganisation = R"SQL(
CREATE TABLE BCK1 (
    BCK01 INTEGER NOT NULL PRIMARY KEY,
    BCK02 VARCHAR(20) NOT NULL UNIQUE,
    BCK03 VARCHAR(64) NOT NULL,
    BCK04 INTEGER NOT NULL DEFAULT 0,
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    ISDEF INTEGER NOT NULL DEFAULT 0,
    Stopped INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE BCE1 (
    BCE01 INTEGER NOT NULL PRIMARY KEY,
    BCE02 VARCHAR(20) NOT NULL UNIQUE,
    BCE03 VARCHAR(20) NOT NULL,
    BCK01 INTEGER REFERENCES BCK1(BCK01),
    ABBRP VARCHAR(20),
    ABBRW VARCHAR(20),
    Stopped INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Sys_Users (
    UserID INTEGER NOT NULL PRIMARY KEY,
    UserCode VARCHAR(32) NOT NULL UNIQUE,
    UserName VARCHAR(32) NOT NULL,
    BCE01 INTEGER REFERENCES BCE1(BCE01),
    PasswordHash VARCHAR(255) NOT NULL,
    IsAdmin INTEGER NOT NULL DEFAULT 0,
    Stopped INTEGER NOT NULL DEFAULT 0,
    CreatedAt {DATETIME},
    LastLoginAt {DATETIME}
);
CREATE TABLE Sys_Workstations (
    HostId INTEGER NOT NULL PRIMARY KEY,
    HostName VARCHAR(128) NOT NULL UNIQUE,
    RateMode INTEGER NOT NULL DEFAULT 0,
    LastSeenAt {DATETIME}
);
)SQL";

// The log, for an administrator to search.
const char* const kLog = R"SQL(
CREATE TABLE Sys_Log (
    LogID {AUTOID},
    LogTime {DATETIME} NOT NULL,
    LogLevel INTEGER NOT NULL,
    Module VARCHAR(64),
    Category VARCHAR(128),
    Action VARCHAR(128),
    Detail TEXT,
    UserID INTEGER,
    HostName VARCHAR(128)
);
CREATE INDEX IX_Sys_Log_Time ON Sys_Log(LogTime);
)SQL";

// Network payment records: scanned-code and terminal payments and their refunds.
const char* const kNetPay = R"SQL(
CREATE TABLE FHN1 (
    FHN01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER,
    VAA07 INTEGER,
    VBL01 INTEGER,
    ACF01 INTEGER,
    FHN05 VARCHAR(64),
    FHN06 VARCHAR(128),
    FHN07 INTEGER,
    FHN08 INTEGER,
    FHN09 VARCHAR(64),
    FHN12 VARCHAR(255),
    FHN14 {MONEY},
    FHN20 VARCHAR(1000),
    FHN21 INTEGER,
    OFHN06 VARCHAR(128),
    FHN30 INTEGER,
    FHN31 VARCHAR(32),
    FHN32 VARCHAR(128),
    FHN33 {DATETIME},
    FHN34 {DATETIME}
);
CREATE INDEX IX_FHN1_VBL01 ON FHN1(VBL01);
CREATE INDEX IX_FHN1_FHN05 ON FHN1(FHN05);
)SQL";

// Grid layouts the users arranged, one per module, window class, grid and user.
const char* const kGridLayouts = R"SQL(
CREATE TABLE Sys_GridLayouts (
    Module VARCHAR(64) NOT NULL,
    WindowClass VARCHAR(128) NOT NULL,
    GridName VARCHAR(128) NOT NULL,
    UserID INTEGER NOT NULL,
    Layout TEXT,
    ChangedAt {DATETIME},
    PRIMARY KEY (Module, WindowClass, GridName, UserID)
);
)SQL";

// Roles, what they grant, and the actions the windows check.
const char* const kPrivileges = R"SQL(
CREATE TABLE Sys_Roles (
    RoleID INTEGER NOT NULL PRIMARY KEY,
    RoleName VARCHAR(64) NOT NULL UNIQUE
);
CREATE TABLE Sys_UserRoles (
    UserID INTEGER NOT NULL REFERENCES Sys_Users(UserID),
    RoleID INTEGER NOT NULL REFERENCES Sys_Roles(RoleID),
    PRIMARY KEY (UserID, RoleID)
);
CREATE TABLE Sys_RoleRights (
    RoleID INTEGER NOT NULL REFERENCES Sys_Roles(RoleID),
    Kind INTEGER NOT NULL,
    Module VARCHAR(64) NOT NULL DEFAULT '',
    Name VARCHAR(128) NOT NULL,
    PRIMARY KEY (RoleID, Kind, Module, Name)
);
CREATE TABLE Sys_Actions (
    Name VARCHAR(128) NOT NULL PRIMARY KEY,
    Caption VARCHAR(128)
);
INSERT INTO Sys_Actions(Name, Caption) VALUES
    ('Act_BlackList', '标记黑名单'), ('Act_BlackList_Cancel', '取消黑名单'),
    ('Act_OnlyWardInhos', '只管理本病区的入院'), ('Act_ModifyManage', '修改入院管理信息'),
    ('Act_UpdateBase', '修改病人基本信息'), ('Act_UpdateVAE26', '修改病案首页状态'),
    ('Act_OnlyWardPrePay', '只收本病区的预交款'), ('Act_RefundMySelf', '只退本人收的预交款'),
    ('Act_PayInCanPrint', '缴款后可重打收据'), ('Action_Add', '新增'), ('Action_Browse', '浏览'),
    ('Action_Delete', '删除'), ('Action_Reprint', '重打'), ('Action_BjZ', '调整报警值'),
    ('Action_Xyed', '调整信用额度'), ('Action_ZylgToZy', '留观转住院');
)SQL";

// The patient record and the code tables its editor and the admission windows choose from. The
// code tables keep their pinyin initials for the look-up window and mark their default row.
const char* const kPatients = R"SQL(
CREATE TABLE VAA1 (
    VAA01 INTEGER NOT NULL PRIMARY KEY,
    VAA02 VARCHAR(30),
    VAA03 VARCHAR(20),
    VAA04 VARCHAR(20),
    VAA05 VARCHAR(64) NOT NULL,
    VAA10 INTEGER,
    AAU01 VARCHAR(1),
    VAA12 {DATETIME},
    VAA14 VARCHAR(20),
    VAA15 VARCHAR(20),
    VAA16 VARCHAR(40),
    ABW01 VARCHAR(2),
    ABL01 VARCHAR(4),
    ACK01 VARCHAR(2),
    ACC02 VARCHAR(64),
    VAA38 VARCHAR(32),
    ABQ02 VARCHAR(32),
    ACM02 VARCHAR(32),
    AAT02 VARCHAR(64),
    BDP02 VARCHAR(50),
    ABC02 VARCHAR(32),
    ABJ01 VARCHAR(2),
    VAA20 VARCHAR(128),
    VAA33 VARCHAR(128),
    VAA34 VARCHAR(30),
    VAA36 VARCHAR(64),
    VAA35 VARCHAR(11),
    VAA28 VARCHAR(128),
    VAA30 VARCHAR(30),
    VAA25 VARCHAR(64),
    VAA29 VARCHAR(6),
    VAA31 VARCHAR(64),
    VAA32 VARCHAR(64),
    VAA47 VARCHAR(128),
    BAQ01 INTEGER,
    BAQ02 VARCHAR(20),
    VAA48 VARCHAR(30),
    VAA49 VARCHAR(128),
    VAA50 VARCHAR(6),
    VAA51 VARCHAR(64),
    VAA52 VARCHAR(40),
    VAA40 VARCHAR(64),
    VAA41 VARCHAR(32),
    VAA42 VARCHAR(128),
    VAA43 VARCHAR(30),
    VAA44 VARCHAR(64),
    VAA53 VARCHAR(64),
    VAA54 {MONEY},
    VAA55 INTEGER NOT NULL DEFAULT 0,
    BDX02 VARCHAR(64),
    VAA64 VARCHAR(255),
    VAA66 VARCHAR(20),
    VAA75 {DATETIME},
    VAA82 VARCHAR(30),
    ABBRP VARCHAR(64),
    ABBRW VARCHAR(64)
);
CREATE INDEX IX_VAA1_VAA02 ON VAA1(VAA02);
CREATE INDEX IX_VAA1_VAA15 ON VAA1(VAA15);
CREATE INDEX IX_VAA1_VAA05 ON VAA1(VAA05);
CREATE INDEX IX_VAA1_ABBRP ON VAA1(ABBRP);
CREATE INDEX IX_VAA1_ABBRW ON VAA1(ABBRW);
CREATE INDEX IX_VAA1_VAA75 ON VAA1(VAA75);
CREATE TABLE ABW1 (
    ABW01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABW02 VARCHAR(20) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE AAU1 (
    AAU01 VARCHAR(1) NOT NULL PRIMARY KEY,
    AAU02 VARCHAR(10) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ACC1 (
    ACC01 VARCHAR(3) NOT NULL PRIMARY KEY,
    ACC02 VARCHAR(64) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABL1 (
    ABL01 VARCHAR(4) NOT NULL PRIMARY KEY,
    ABL02 VARCHAR(20) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ACK1 (
    ACK01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ACK02 VARCHAR(20) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE AAY1 (
    AAY01 VARCHAR(2) NOT NULL PRIMARY KEY,
    AAY02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABQ1 (
    ABQ01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABQ02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ACM1 (
    ACM01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ACM02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE AAT1 (
    AAT01 VARCHAR(4) NOT NULL PRIMARY KEY,
    AAT02 VARCHAR(64) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE AAZ1 (
    AAZ01 VARCHAR(2) NOT NULL PRIMARY KEY,
    AAZ02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABC1 (
    ABC01 VARCHAR(4) NOT NULL PRIMARY KEY,
    ABC02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABJ1 (
    ABJ01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABJ02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE BBP1 (
    BBP01 VARCHAR(4) NOT NULL PRIMARY KEY,
    BBP02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE BDP1 (
    BDP01 INTEGER NOT NULL PRIMARY KEY,
    BDP02 VARCHAR(50) NOT NULL UNIQUE,
    BDP07 INTEGER NOT NULL DEFAULT 0,
    ABC02 VARCHAR(32),
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE BDX1 (
    BDX01 INTEGER NOT NULL PRIMARY KEY,
    BDX02 VARCHAR(64) NOT NULL,
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABU1 (
    ABU01 INTEGER NOT NULL PRIMARY KEY,
    ABU02 VARCHAR(64) NOT NULL,
    ABU03 INTEGER,
    ABU04 INTEGER NOT NULL,
    ABU09 VARCHAR(128),
    ABU12 VARCHAR(6),
    ABBRP VARCHAR(64),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IX_ABU1_ABU03 ON ABU1(ABU03);
CREATE TABLE BAQ1 (
    BAQ01 INTEGER NOT NULL PRIMARY KEY,
    BAQ02 VARCHAR(20) NOT NULL,
    BAQ03 VARCHAR(128) NOT NULL,
    BAQ08 VARCHAR(30),
    BAQ10 VARCHAR(128),
    BAQ11 VARCHAR(6),
    BAQ12 VARCHAR(64),
    BAQ13 VARCHAR(40),
    ABBRP VARCHAR(64),
    ABBRW VARCHAR(64)
);
)SQL";

// Inpatient visits and what registration needs beside them: the admission dictionaries, nursing
// levels, and the insurance institutions, their parameters and the visits' insurance
// registrations. A patient's inpatient number is his alone.
const char* const kVisits = R"SQL(
ALTER TABLE VAA1 ADD COLUMN ATTRS TEXT;
CREATE UNIQUE INDEX UX_VAA1_VAA04 ON VAA1(VAA04) WHERE VAA04 IS NOT NULL AND VAA04 <> '';
CREATE TABLE VAE1 (
    VAE01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER NOT NULL REFERENCES VAA1(VAA01),
    VAA04 VARCHAR(20),
    VAE04 INTEGER NOT NULL DEFAULT 0,
    VAE08 INTEGER NOT NULL DEFAULT 0,
    VAE11 {DATETIME},
    VAE19 INTEGER,
    VAE26 {DATETIME},
    VAE42 VARCHAR(64),
    VAE44 INTEGER NOT NULL DEFAULT 1,
    VAE46 INTEGER,
    AAU01 VARCHAR(1),
    BDP02 VARCHAR(50),
    ABC02 VARCHAR(32),
    VAE55 VARCHAR(30),
    VAE56 VARCHAR(128),
    VAE57 VARCHAR(128),
    VAE58 VARCHAR(6),
    VAE59 VARCHAR(30),
    VAE60 VARCHAR(64),
    VAE61 VARCHAR(64),
    VAE62 VARCHAR(128),
    VAE63 VARCHAR(30),
    VAE64 VARCHAR(11),
    VAE65 VARCHAR(64),
    VAE67 VARCHAR(64),
    VAE68 VARCHAR(64),
    VAE70 VARCHAR(128),
    VAE71 VARCHAR(30),
    VAE72 VARCHAR(64),
    AAZ02 VARCHAR(32),
    VAE82 {DATETIME},
    VAE83 VARCHAR(500),
    VAE86 VARCHAR(64),
    VAE88 {DATETIME},
    VAE89 VARCHAR(20),
    VAE90 VARCHAR(20),
    VAE91 VARCHAR(20),
    VAE92 VARCHAR(128),
    VCT32 VARCHAR(64),
    VCT33 VARCHAR(64),
    VCT34 VARCHAR(64),
    VCT35 VARCHAR(64),
    VCT36 VARCHAR(64),
    VCT37 VARCHAR(64),
    VCT38 VARCHAR(64),
    VCT39 VARCHAR(64),
    VCT41 VARCHAR(64),
    VCT42 VARCHAR(6),
    VCT99 VARCHAR(20),
    VCTA1 VARCHAR(40),
    BCK01A INTEGER REFERENCES BCK1(BCK01),
    BCK01B INTEGER REFERENCES BCK1(BCK01),
    BCK01C INTEGER REFERENCES BCK1(BCK01),
    BCK01D INTEGER REFERENCES BCK1(BCK01),
    BCQ04B VARCHAR(20),
    AAG01 INTEGER,
    BCE02A VARCHAR(20),
    BCE03A VARCHAR(20),
    BCE03B VARCHAR(20),
    BCE02C VARCHAR(20),
    BCE03C VARCHAR(20),
    BCE03E VARCHAR(20),
    VAM27 VARCHAR(20),
    VAM31 VARCHAR(20),
    BAK01A INTEGER,
    BAK05A VARCHAR(128),
    BAK01B INTEGER,
    BAK05B VARCHAR(128),
    BAK01C INTEGER,
    BAK05C VARCHAR(128),
    ABR01 VARCHAR(2),
    ABZ02 VARCHAR(32),
    ABO01 VARCHAR(2),
    ABK02 VARCHAR(32),
    BDX02 VARCHAR(64),
    UAA01 INTEGER,
    VEZ23 VARCHAR(64),
    SCA01 INTEGER,
    SCF01 INTEGER,
    VBO01 INTEGER,
    IAR01 INTEGER,
    VAC01 INTEGER,
    BCE01E INTEGER,
    ATTRS TEXT
);
CREATE INDEX IX_VAE1_VAA01 ON VAE1(VAA01);
CREATE INDEX IX_VAE1_VAA04 ON VAE1(VAA04);
CREATE INDEX IX_VAE1_Ward ON VAE1(BCK01A, VAE44);
CREATE INDEX IX_VAE1_VAE11 ON VAE1(VAE11);
CREATE TABLE ABR1 (
    ABR01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABR02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABO1 (
    ABO01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABO02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABK1 (
    ABK01 INTEGER NOT NULL PRIMARY KEY,
    ABK02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABZ1 (
    ABZ01 INTEGER NOT NULL PRIMARY KEY,
    ABZ02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE AAJ1 (
    AAJ01 VARCHAR(20) NOT NULL PRIMARY KEY,
    AAJ02 VARCHAR(32) NOT NULL,
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE AAG1 (
    AAG01 INTEGER NOT NULL PRIMARY KEY,
    BBY05 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IAA1 (
    IAA01 INTEGER NOT NULL PRIMARY KEY,
    IAA03 VARCHAR(64) NOT NULL,
    IAA05 VARCHAR(64),
    ROWNR INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IAB1 (
    IAA01 INTEGER NOT NULL REFERENCES IAA1(IAA01),
    IAB02 VARCHAR(20) NOT NULL,
    IAB03 VARCHAR(64) NOT NULL,
    PRIMARY KEY (IAA01, IAB02)
);
CREATE TABLE IAI1 (
    IAA01 INTEGER NOT NULL REFERENCES IAA1(IAA01),
    IAI02 INTEGER NOT NULL DEFAULT 2,
    IAI03 VARCHAR(20) NOT NULL,
    IAI04 VARCHAR(64) NOT NULL,
    PRIMARY KEY (IAA01, IAI02, IAI03)
);
CREATE TABLE IAJ1 (
    IAA01 INTEGER NOT NULL REFERENCES IAA1(IAA01),
    IAJ03 VARCHAR(64) NOT NULL,
    IAJ04 VARCHAR(128) NOT NULL,
    IAJ05 VARCHAR(128),
    PRIMARY KEY (IAA01, IAJ03, IAJ04)
);
CREATE TABLE IAR1 (
    IAR01 INTEGER NOT NULL PRIMARY KEY,
    ACF01 INTEGER NOT NULL DEFAULT 2,
    VAA01 INTEGER NOT NULL,
    VAA07 INTEGER,
    IAA01 INTEGER,
    IAB02 VARCHAR(20),
    IAK04 VARCHAR(64),
    IAK05 VARCHAR(64),
    IAK06 VARCHAR(64),
    IAK22 INTEGER,
    IAR25 VARCHAR(50),
    IAR26 INTEGER,
    IAR27 VARCHAR(64),
    IAR28 VARCHAR(64),
    IAR30 VARCHAR(64),
    IAR31 VARCHAR(64),
    IAR32 INTEGER NOT NULL DEFAULT 0,
    IAR33 {MONEY},
    IAR34 {MONEY},
    IAR35 {MONEY},
    IAR43 VARCHAR(64),
    IAR45 VARCHAR(64),
    IAR47 VARCHAR(64),
    IAR48 VARCHAR(64),
    IAC02 VARCHAR(20),
    IAC03 VARCHAR(64),
    IAD03 VARCHAR(20),
    IAD04 VARCHAR(128),
    Cli_IAI03 VARCHAR(20),
    Memo VARCHAR(500),
    Xml TEXT
);
CREATE INDEX IX_IAR1_Visit ON IAR1(VAA07);
)SQL";

// Report definitions of the report service: by report code, one default per code; the data
// query names its parameters after the report's variables (":VAE01"), the template is HTML with
// "{{FIELD}}" where a value goes.
const char* const kReports = R"SQL(
CREATE TABLE Sys_Reports (
    ReportID INTEGER NOT NULL PRIMARY KEY,
    ReportCode VARCHAR(32) NOT NULL,
    Name VARCHAR(64) NOT NULL,
    xDefault INTEGER NOT NULL DEFAULT 0,
    DataSql TEXT,
    Template TEXT NOT NULL,
    ChangedBy VARCHAR(32),
    ChangedAt {DATETIME}
);
CREATE INDEX IX_Sys_Reports_Code ON Sys_Reports(ReportCode);
)SQL";

// What an identity card read at registration leaves: its photo, issuing authority and validity.
const char* const kIdentityCards = R"SQL(
CREATE TABLE VAB1 (
    VAA01 INTEGER NOT NULL PRIMARY KEY REFERENCES VAA1(VAA01),
    VAB02 {BLOB},
    VAB03 VARCHAR(128),
    VAB04 {DATETIME},
    VAB05 {DATETIME},
    ChangedAt {DATETIME}
);
)SQL";

// Named queries of the hospital, handed out by the system package by id (script 86 finds the id
// by name). Parameters are ":NAME" and arrive as texts. The defaults: the number of a patient's
// next stay of a kind, and the check before a registration, which passes (no rows).
const char* const kNamedQueries = R"SQL(
CREATE TABLE Sys_NamedQueries (
    ID INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(64) NOT NULL,
    SqlText TEXT NOT NULL,
    Description VARCHAR(255)
);
CREATE UNIQUE INDEX UX_Sys_NamedQueries_Name ON Sys_NamedQueries(Name);
INSERT INTO Sys_NamedQueries(ID, Name, SqlText, Description) VALUES
 (1, 'QN.HospitalizationTimes',
  'SELECT COUNT(*) + 1 AS VAE19 FROM VAE1 WHERE VAA01 = CAST(:VAA01 AS INTEGER) AND VAE04 = CAST(:VAE04 AS INTEGER)',
  '病人本次住院次数 (VAA01, VAE04)'),
 (2, 'QN.S.BeforeInhosCheck',
  'SELECT 0 AS DoStyle, '''' AS ShowInfo FROM VAE1 WHERE 1 = 0 AND VAA01 = CAST(:VAA01 AS INTEGER) AND VAE01 = CAST(:VAE01 AS INTEGER)',
  '入院登记前检查 (VAA01, VAE01): DoStyle 1 提示, 2 提示并停止, 3 询问');
)SQL";

// Deposits. The payment methods learn their kind (AAO01) and device flag (BBP09) and the
// scenes they serve ("04" the deposit desk). VBL1 keeps every collection and every refund; a
// refund is a record of its own linked by VBL01A, nothing is changed or deleted. VBM1 holds a
// visit's account figures. FAF1 is a terminal transaction, recorded before the terminal is asked
// (the payment intent) and marked charged and booked as it goes, so a card is charged once and a
// deposit booked once whatever fails. FAA1 are receipt batches an administrator issues to a
// cashier (BCE01 0: shared), FAC1 the receipts printed from them (kept when voided).
const char* const kDeposits = R"SQL(
ALTER TABLE BBP1 ADD COLUMN AAO01 VARCHAR(2) NOT NULL DEFAULT '99';
ALTER TABLE BBP1 ADD COLUMN BBP09 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE BBP1 ADD COLUMN BBP05 VARCHAR(64) NOT NULL DEFAULT '01;04';
ALTER TABLE BBP1 ADD COLUMN BBP07 INTEGER NOT NULL DEFAULT 0;
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '1', '现金', 'XJ', 1 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '1');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '2', '支票', 'ZP', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '2');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '3', '银行卡', 'YHK', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '3');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '4', '微信', 'WX', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '4');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '5', '支付宝', 'ZFB', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '5');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '6', '转账', 'ZZ', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '6');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '7', '会员卡', 'HYK', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '7');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '8', '会员卡代付', 'HYKDF', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '8');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '9', '微信付款码', 'WXFKM', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '9');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '10', '支付宝付款码', 'ZFBFKM', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '10');
INSERT INTO BBP1(BBP01, BBP02, ABBRP, ISDEF) SELECT '11', '接口支付', 'JKZF', 0 WHERE NOT EXISTS (SELECT 1 FROM BBP1 WHERE BBP01 = '11');
UPDATE BBP1 SET AAO01 = '01' WHERE BBP01 = '1';
UPDATE BBP1 SET AAO01 = '03' WHERE BBP01 = '2';
UPDATE BBP1 SET AAO01 = '02', BBP09 = 1 WHERE BBP01 = '3';
UPDATE BBP1 SET AAO01 = '09', BBP09 = 1 WHERE BBP01 = '4';
UPDATE BBP1 SET AAO01 = '10', BBP09 = 1 WHERE BBP01 = '5';
UPDATE BBP1 SET AAO01 = '02', BBP09 = 0 WHERE BBP01 = '6';
UPDATE BBP1 SET AAO01 = '05', BBP09 = 0 WHERE BBP01 = '7';
UPDATE BBP1 SET AAO01 = '05', BBP09 = 1 WHERE BBP01 = '8';
UPDATE BBP1 SET AAO01 = '12', BBP09 = 1 WHERE BBP01 = '9';
UPDATE BBP1 SET AAO01 = '13', BBP09 = 1 WHERE BBP01 = '10';
UPDATE BBP1 SET AAO01 = '11', BBP09 = 0 WHERE BBP01 = '11';
CREATE TABLE BBO1 (
    BBO01 INTEGER NOT NULL PRIMARY KEY,
    BBO02 VARCHAR(64) NOT NULL UNIQUE,
    ABBRP VARCHAR(64)
);
INSERT INTO BBO1(BBO01, BBO02, ABBRP) VALUES
 (1, '中国工商银行', 'ZGGSYH'), (2, '中国农业银行', 'ZGNYYH'), (3, '中国银行', 'ZGYH'),
 (4, '中国建设银行', 'ZGJSYH'), (5, '交通银行', 'JTYH'), (6, '招商银行', 'ZSYH');
CREATE TABLE VBL1 (
    VBL01 INTEGER NOT NULL PRIMARY KEY,
    VBL01A INTEGER NOT NULL DEFAULT 0,
    VBL02 VARCHAR(30) NOT NULL,
    VBL03 VARCHAR(30),
    VBL04 INTEGER NOT NULL DEFAULT 4,
    VBL05 INTEGER NOT NULL DEFAULT 0,
    VBL11 VARCHAR(64),
    VBL12 VARCHAR(128),
    VBL13 {MONEY} NOT NULL,
    VBL14 VARCHAR(32) NOT NULL,
    VBL15 VARCHAR(2),
    VBL18 {DATETIME} NOT NULL,
    VBL19 {DATETIME} NOT NULL,
    VAA01 INTEGER NOT NULL REFERENCES VAA1(VAA01),
    VAA07 INTEGER NOT NULL REFERENCES VAE1(VAE01),
    BCK01 INTEGER,
    BAQ03 VARCHAR(128),
    BBO02 VARCHAR(64),
    BCE01 INTEGER,
    BCE02 VARCHAR(20),
    BCE03 VARCHAR(20),
    FAA01 INTEGER NOT NULL DEFAULT 0,
    FAF01 INTEGER NOT NULL DEFAULT 0,
    VBU01 INTEGER NOT NULL DEFAULT 0,
    VAK01 INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_VBL1_VBL02 ON VBL1(VBL02);
CREATE INDEX IX_VBL1_VAA07 ON VBL1(VAA07);
CREATE INDEX IX_VBL1_VAA01 ON VBL1(VAA01);
CREATE INDEX IX_VBL1_VBL18 ON VBL1(VBL18);
CREATE INDEX IX_VBL1_VBL01A ON VBL1(VBL01A);
CREATE TABLE VBM1 (
    VAE01 INTEGER NOT NULL PRIMARY KEY REFERENCES VAE1(VAE01),
    VAA01 INTEGER NOT NULL,
    VBM04 {MONEY} NOT NULL DEFAULT 0,
    VBM05 {MONEY} NOT NULL DEFAULT 0,
    VBM06 {MONEY} NOT NULL DEFAULT 0,
    VBM07 {MONEY} NOT NULL DEFAULT 0
);
CREATE TABLE FAF1 (
    FAF01 INTEGER NOT NULL PRIMARY KEY,
    FAF02 VARCHAR(40) NOT NULL,
    FAF03 INTEGER NOT NULL,
    FAF01A INTEGER NOT NULL DEFAULT 0,
    VAA01 INTEGER NOT NULL,
    VAA07 INTEGER NOT NULL,
    BBP02 VARCHAR(32),
    FAF05 {MONEY} NOT NULL,
    FAF06 {MONEY} NOT NULL DEFAULT 0,
    FAF07 INTEGER NOT NULL DEFAULT 0,
    FAF08 VARCHAR(64),
    FAF09 VARCHAR(255),
    VBL01 INTEGER NOT NULL DEFAULT 0,
    BCE01 INTEGER,
    BCE03 VARCHAR(20),
    FAF10 {DATETIME} NOT NULL,
    FAF11 {DATETIME} NOT NULL
);
CREATE UNIQUE INDEX UX_FAF1_FAF02 ON FAF1(FAF02);
CREATE INDEX IX_FAF1_State ON FAF1(FAF07, BCE01);
CREATE INDEX IX_FAF1_VBL01 ON FAF1(VBL01);
CREATE TABLE FAA1 (
    FAA01 INTEGER NOT NULL PRIMARY KEY,
    FAA02 INTEGER NOT NULL DEFAULT 3,
    BCE01 INTEGER NOT NULL DEFAULT 0,
    FAA03 VARCHAR(10) NOT NULL DEFAULT '',
    FAA04 BIGINT NOT NULL,
    FAA05 BIGINT NOT NULL,
    FAA06 BIGINT NOT NULL,
    FAA07 INTEGER NOT NULL DEFAULT 0,
    FAA08 INTEGER NOT NULL DEFAULT 8,
    FAA11 INTEGER NOT NULL DEFAULT 0,
    FAA12 INTEGER,
    FAA13 {DATETIME}
);
CREATE INDEX IX_FAA1_Cashier ON FAA1(FAA02, BCE01, FAA07);
CREATE TABLE FAC1 (
    FAC01 INTEGER NOT NULL PRIMARY KEY,
    FAA01 INTEGER NOT NULL REFERENCES FAA1(FAA01),
    FAC02 VARCHAR(30) NOT NULL,
    FAC03 INTEGER NOT NULL DEFAULT 0,
    FAC04 INTEGER NOT NULL,
    VAA07 INTEGER NOT NULL,
    VAI04 VARCHAR(30),
    BCE01 INTEGER,
    BCE03 VARCHAR(20),
    FAC07 {DATETIME} NOT NULL,
    FAC08 INTEGER NOT NULL DEFAULT 0,
    FAC09 {DATETIME},
    FAC10 VARCHAR(20)
);
CREATE UNIQUE INDEX UX_FAC1_Number ON FAC1(FAC02);
CREATE INDEX IX_FAC1_FAC04 ON FAC1(FAC04);
)SQL";

// A deposit is refunded once: its refund is a record of its own (VBL05 1) naming it in VBL01A,
// and no two refunds may name the same deposit, whoever saves them at the same moment.
const char* const kRefunds = R"SQL(
CREATE UNIQUE INDEX UX_VBL1_Refund ON VBL1(VBL01A) WHERE VBL05 = 1;
)SQL";

// The audit of saves: one row per changed record (table, key, operation, the changed fields with
// their old and new values as JSON, who, where, when). The rows form a hash chain: each row's
// hash covers its content and the previous row's hash, so an edited, removed or reordered row
// shows. The head row keeps the chain's last id and hash; whoever links rows takes it in turn.
const char* const kAudit = R"SQL(
CREATE TABLE Sys_Audit (
    AuditID BIGINT NOT NULL PRIMARY KEY,
    TableName VARCHAR(32) NOT NULL,
    RecordKey VARCHAR(64) NOT NULL,
    Operation VARCHAR(8) NOT NULL,
    Changes TEXT NOT NULL,
    UserName VARCHAR(64),
    Workstation VARCHAR(128),
    ChangedAt {DATETIME} NOT NULL,
    PrevHash VARCHAR(64) NOT NULL,
    RowHash VARCHAR(64) NOT NULL
);
CREATE INDEX IX_Sys_Audit_Record ON Sys_Audit(TableName, RecordKey);
CREATE INDEX IX_Sys_Audit_ChangedAt ON Sys_Audit(ChangedAt);
CREATE TABLE Sys_AuditHead (
    ID INTEGER NOT NULL PRIMARY KEY,
    LastID BIGINT NOT NULL,
    LastHash VARCHAR(64) NOT NULL
);
INSERT INTO Sys_AuditHead(ID, LastID, LastHash) VALUES (1, 0, '');
)SQL";

// The patient an audit row concerns, so that everything done to one patient is found at once.
const char* const kAuditByPatient = R"SQL(
ALTER TABLE Sys_Audit ADD COLUMN VAA01 BIGINT;
CREATE INDEX IX_Sys_Audit_Patient ON Sys_Audit(VAA01);
CREATE INDEX IX_Sys_Audit_User ON Sys_Audit(UserName);
)SQL";

// The patient master index. VAA61 is a record's use: 0 in use, 1 stopped, 2 merged into the
// patient MergedInto (the "相关ID" the merge window shows). VDF1 keeps each black-list mark and its
// removal (the latest row of a patient tells). A merge is kept with the rows it moved, so that the
// patient card shows it and an administrator can undo it. The named query QN.S.QueryPatient lists
// the register's patients of a category (Atype 0-4), a ward (BCK01, 0 for all) and registration
// dates (BDate, EDate; empty for any).
const char* const kPatientIndex = R"SQL(
ALTER TABLE VAA1 ADD COLUMN VAA61 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE VAA1 ADD COLUMN MergedInto INTEGER;
CREATE INDEX IX_VAA1_MergedInto ON VAA1(MergedInto);
CREATE INDEX IX_VAA1_VAA04 ON VAA1(VAA04);
CREATE INDEX IX_VAA1_VAA03 ON VAA1(VAA03);
CREATE TABLE VDF1 (
    VDF01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER NOT NULL REFERENCES VAA1(VAA01),
    VDF02 INTEGER NOT NULL,
    VFD10 VARCHAR(255) NOT NULL,
    VDF04 {DATETIME},
    DoStyle INTEGER NOT NULL DEFAULT 1,
    BCE01 INTEGER,
    BCE03 VARCHAR(20),
    VDF07 {DATETIME} NOT NULL
);
CREATE INDEX IX_VDF1_VAA01 ON VDF1(VAA01, VDF01);
INSERT INTO Sys_Actions(Name, Caption) VALUES ('Action_UndoMerge', '撤销病人合并');
CREATE TABLE VAA1_Merge (
    MergeID INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER NOT NULL REFERENCES VAA1(VAA01),
    UserName VARCHAR(64),
    Workstation VARCHAR(128),
    MergedAt {DATETIME} NOT NULL,
    UndoneAt {DATETIME},
    UndoneBy VARCHAR(64)
);
CREATE INDEX IX_VAA1_Merge_VAA01 ON VAA1_Merge(VAA01, MergeID);
CREATE TABLE VAA1_MergeMove (
    MergeID INTEGER NOT NULL REFERENCES VAA1_Merge(MergeID),
    TableName VARCHAR(32) NOT NULL,
    RowKey BIGINT NOT NULL,
    FromVAA01 INTEGER NOT NULL,
    PRIMARY KEY (MergeID, TableName, RowKey)
);
ALTER TABLE VAA1 ADD COLUMN VAA65 VARCHAR(64);
CREATE VIEW V_PatientStay AS
SELECT v.VAA01 AS VAA01S, v.VAE01, v.VAE04, v.VAE44, v.VAE11, v.VAE19, v.VAE26, v.VAE83,
       COALESCE(v.BCK01C, v.BCK01A) AS BCK01C,
       w.BCK03 AS InWard, d.BCK03 AS InDept, v.BCQ04B AS BCQ04, v.ABK02, i.IAK05, i.IAA01,
       v.VAE11 AS VAA73, v.VAE26 AS VAA74, v.VAE19 AS VAA56
FROM VAE1 v
LEFT JOIN BCK1 w ON w.BCK01 = COALESCE(v.BCK01C, v.BCK01A)
LEFT JOIN BCK1 d ON d.BCK01 = COALESCE(v.BCK01D, v.BCK01B)
LEFT JOIN IAR1 i ON i.IAR01 = v.IAR01
WHERE v.VAE01 = (SELECT MAX(x.VAE01) FROM VAE1 x WHERE x.VAA01 = v.VAA01);
INSERT INTO Sys_NamedQueries(ID, Name, SqlText, Description) VALUES
 (3, 'QN.S.QueryPatient',
  'SELECT a.*, s.ABW02, b.* FROM VAA1 a LEFT JOIN ABW1 s ON s.ABW01 = a.ABW01 LEFT JOIN V_PatientStay b ON b.VAA01S = a.VAA01 WHERE (CAST(:BCK01 AS INTEGER) <= 0 OR b.BCK01C = CAST(:BCK01 AS INTEGER)) AND (CAST(:Atype AS INTEGER) = 0 OR (CAST(:Atype AS INTEGER) = 1 AND b.VAE04 = 0 AND b.VAE26 IS NULL AND b.VAE44 BETWEEN 1 AND 4) OR (CAST(:Atype AS INTEGER) = 2 AND b.VAE26 IS NOT NULL) OR (CAST(:Atype AS INTEGER) = 3 AND b.VAE01 IS NULL) OR (CAST(:Atype AS INTEGER) = 4 AND b.VAE04 IN (1, 2) AND b.VAE26 IS NULL)) AND (COALESCE(:BDate, '''') = '''' OR a.VAA75 >= :BDate) AND (COALESCE(:EDate, '''') = '''' OR a.VAA75 <= :EDate) ORDER BY a.VAA01',
  '病人列表 (BCK01 病区, Atype 类别 0-4, BDate/EDate 登记时间)');
)SQL";

// Finding a patient at the counter, on a database of millions: an index for each way a clerk
// looks (phone numbers and the visit card here; names, codes, identity and card numbers had theirs)
// and the name key: each suffix of a name, so that "the name contains x" is "some suffix of it
// starts with x", an index range however short x is. Chinese names are mostly two or three
// characters, too short for trigram indexes. The database keeps the keys itself on every write of
// a name (the triggers below), whoever writes it. The view of each patient's current stay is
// written over one table, its names looked up by subqueries: a list joins it to the patients found
// and SQLite then reads only their stays, where a view of joins was built whole first.
const char* const kPatientLookup = R"SQL(
CREATE INDEX IX_VAA1_VAA34 ON VAA1(VAA34);
CREATE INDEX IX_VAA1_VAA35 ON VAA1(VAA35);
CREATE INDEX IX_VAA1_VAA65 ON VAA1(VAA65);
CREATE TABLE Sys_Positions (
    N INTEGER NOT NULL PRIMARY KEY
);
INSERT INTO Sys_Positions(N) VALUES (1),(2),(3),(4),(5),(6),(7),(8),(9),(10),(11),(12),(13),(14),(15),(16),(17),(18),(19),(20),(21),(22),(23),(24),(25),(26),(27),(28),(29),(30),(31),(32),(33),(34),(35),(36),(37),(38),(39),(40),(41),(42),(43),(44),(45),(46),(47),(48),(49),(50),(51),(52),(53),(54),(55),(56),(57),(58),(59),(60),(61),(62),(63),(64);
CREATE TABLE VAA1_NameKey (
    NameKey VARCHAR(64) NOT NULL,
    VAA01 INTEGER NOT NULL,
    PRIMARY KEY (NameKey, VAA01)
);
CREATE INDEX IX_VAA1_NameKey_VAA01 ON VAA1_NameKey(VAA01);
INSERT INTO VAA1_NameKey(NameKey, VAA01)
SELECT substr(a.VAA05, p.N), a.VAA01 FROM VAA1 a JOIN Sys_Positions p ON p.N <= length(a.VAA05);
DROP VIEW V_PatientStay;
CREATE VIEW V_PatientStay AS
SELECT v.VAA01 AS VAA01S, v.VAE01, v.VAE04, v.VAE44, v.VAE11, v.VAE19, v.VAE26, v.VAE83,
       COALESCE(v.BCK01C, v.BCK01A) AS BCK01C,
       (SELECT w.BCK03 FROM BCK1 w WHERE w.BCK01 = COALESCE(v.BCK01C, v.BCK01A)) AS InWard,
       (SELECT d.BCK03 FROM BCK1 d WHERE d.BCK01 = COALESCE(v.BCK01D, v.BCK01B)) AS InDept,
       v.BCQ04B AS BCQ04, v.ABK02,
       (SELECT i.IAK05 FROM IAR1 i WHERE i.IAR01 = v.IAR01) AS IAK05,
       (SELECT i.IAA01 FROM IAR1 i WHERE i.IAR01 = v.IAR01) AS IAA01,
       v.VAE11 AS VAA73, v.VAE26 AS VAA74, v.VAE19 AS VAA56
FROM VAE1 v
WHERE v.VAE01 = (SELECT MAX(x.VAE01) FROM VAE1 x WHERE x.VAA01 = v.VAA01);
)SQL";

const char* const kPatientLookupSQLite = R"SQL(
CREATE TRIGGER TR_VAA1_NameKey_Insert AFTER INSERT ON VAA1 BEGIN
    INSERT INTO VAA1_NameKey(NameKey, VAA01)
    SELECT substr(NEW.VAA05, N), NEW.VAA01 FROM Sys_Positions WHERE N <= length(NEW.VAA05);
END;
CREATE TRIGGER TR_VAA1_NameKey_Update AFTER UPDATE OF VAA01, VAA05 ON VAA1 BEGIN
    DELETE FROM VAA1_NameKey WHERE VAA01 = OLD.VAA01;
    INSERT INTO VAA1_NameKey(NameKey, VAA01)
    SELECT substr(NEW.VAA05, N), NEW.VAA01 FROM Sys_Positions WHERE N <= length(NEW.VAA05);
END;
CREATE TRIGGER TR_VAA1_NameKey_Delete AFTER DELETE ON VAA1 BEGIN
    DELETE FROM VAA1_NameKey WHERE VAA01 = OLD.VAA01;
END;
)SQL";

const char* const kPatientLookupPostgreSQL = R"SQL(
CREATE FUNCTION VAA1_NameKey_Keep() RETURNS trigger LANGUAGE plpgsql AS '
BEGIN
    IF TG_OP <> ''INSERT'' THEN
        DELETE FROM VAA1_NameKey WHERE VAA01 = OLD.VAA01;
    END IF;
    IF TG_OP <> ''DELETE'' THEN
        INSERT INTO VAA1_NameKey(NameKey, VAA01)
        SELECT substr(NEW.VAA05, N), NEW.VAA01 FROM Sys_Positions WHERE N <= length(NEW.VAA05);
    END IF;
    RETURN NULL;
END';
CREATE TRIGGER TR_VAA1_NameKey AFTER INSERT OR DELETE OR UPDATE OF VAA01, VAA05 ON VAA1
FOR EACH ROW EXECUTE FUNCTION VAA1_NameKey_Keep();
)SQL";

// The audit's rows wait here from their save until they are sealed into the chain, right after the
// save commits. A save no longer holds the chain's head until it commits, so cashiers saving at
// the same moment do not queue behind one another; the sealer holds it only while it links.
const char* const kAuditQueue = R"SQL(
CREATE TABLE Sys_AuditQueue (
    QueueID {AUTOID},
    TableName VARCHAR(32) NOT NULL,
    RecordKey VARCHAR(64) NOT NULL,
    Operation VARCHAR(8) NOT NULL,
    Changes TEXT NOT NULL,
    UserName VARCHAR(64),
    Workstation VARCHAR(128),
    ChangedAt {DATETIME} NOT NULL,
    VAA01 BIGINT
);
)SQL";

// A look-up by initials or by the start of a name lists its patients in the order of the field,
// then of the patient, a page at a time. On PostgreSQL an index of the field alone keeps equal
// values in no useful order, and the commonest initials are tens of thousands of patients: these
// give the page's rows in order and stop there. An SQLite index keeps equal values in the order of
// the row's key already.
const char* const kLookupOrderPostgreSQL = R"SQL(
CREATE INDEX IX_VAA1_ABBRP_Patient ON VAA1(ABBRP, VAA01);
CREATE INDEX IX_VAA1_VAA05_Patient ON VAA1(VAA05, VAA01);
)SQL";

// Payment intents: a terminal transaction keeps the terminal's own transaction number beside ours
// (FAF12): ours keys the intent, the terminal's is what a refund at the terminal names. A refund
// intent is found by the charge it gives back (FAF01A), from any bill, window or desk.
const char* const kPaymentIntents = R"SQL(
ALTER TABLE FAF1 ADD COLUMN FAF12 VARCHAR(40);
CREATE INDEX IX_FAF1_FAF01A ON FAF1(FAF01A);
)SQL";

// Restrictions: actions that narrow what their holder may do ("only my ward's patients", "only my
// own collections"). A role assigns them; being an administrator never implies them.
const char* const kRestrictions = R"SQL(
ALTER TABLE Sys_Actions ADD COLUMN Restriction INTEGER NOT NULL DEFAULT 0;
UPDATE Sys_Actions SET Restriction = 1 WHERE Name IN ('Act_OnlyWardPrePay', 'Act_RefundMySelf', 'Act_OnlyWardInhos');
)SQL";

// On PostgreSQL the workstations' role reaches the audit's queue and the chain's head only through
// these functions, which run with the owner's rights: a row is queued with the server's time and
// the database login it came from (after the workstation's name), and queued rows are linked onto
// the chain, hashed as the program hashes them. The role itself may not write, change or delete a
// queued row, the head or a chain row (its grants, quinel --pg-grants).
const char* const kAuditFunctionsPostgreSQL = R"SQL(
CREATE OR REPLACE FUNCTION qn_audit_enqueue(p_table VARCHAR, p_key VARCHAR, p_operation VARCHAR, p_changes TEXT,
    p_user VARCHAR, p_workstation VARCHAR, p_patient BIGINT) RETURNS INTEGER
LANGUAGE sql SECURITY DEFINER SET search_path FROM CURRENT AS '
    INSERT INTO Sys_AuditQueue(TableName, RecordKey, Operation, Changes, UserName, Workstation, ChangedAt, VAA01)
    VALUES (p_table, p_key, p_operation, p_changes, left(p_user, 64),
            left(COALESCE(p_workstation, '''') || ''@'' || session_user, 128), LOCALTIMESTAMP(3), p_patient);
    SELECT 1';
CREATE OR REPLACE FUNCTION qn_audit_seal(p_batch INTEGER) RETURNS INTEGER
LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS '
DECLARE
    head_id BIGINT;
    head_hash TEXT;
    r RECORD;
    n INTEGER = 0;
    parts TEXT;
    h TEXT;
BEGIN
    SELECT LastID, COALESCE(LastHash, '''') INTO head_id, head_hash FROM Sys_AuditHead WHERE ID = 1
        FOR UPDATE SKIP LOCKED;
    IF NOT FOUND THEN
        RETURN -1;
    END IF;
    FOR r IN WITH taken AS (DELETE FROM Sys_AuditQueue WHERE QueueID IN (SELECT QueueID FROM Sys_AuditQueue
                 ORDER BY QueueID LIMIT p_batch) RETURNING *) SELECT * FROM taken ORDER BY QueueID LOOP
        head_id = head_id + 1;
        parts = CAST(head_id AS TEXT) || chr(31) || COALESCE(r.TableName, '''') || chr(31) ||
                COALESCE(r.RecordKey, '''') || chr(31) || COALESCE(r.Operation, '''') || chr(31) ||
                COALESCE(r.Changes, '''') || chr(31) || COALESCE(r.UserName, '''') || chr(31) ||
                COALESCE(r.Workstation, '''') || chr(31) ||
                COALESCE(to_char(r.ChangedAt, ''YYYY-MM-DD HH24:MI:SS.MS''), '''') || chr(31) || head_hash;
        IF COALESCE(r.VAA01, 0) > 0 THEN
            parts = parts || chr(31) || CAST(r.VAA01 AS TEXT);
        END IF;
        h = encode(sha256(convert_to(parts, ''UTF8'')), ''hex'');
        INSERT INTO Sys_Audit(AuditID, TableName, RecordKey, Operation, Changes, UserName, Workstation,
                              ChangedAt, PrevHash, RowHash, VAA01)
        VALUES (head_id, r.TableName, r.RecordKey, r.Operation, r.Changes, r.UserName, r.Workstation,
                r.ChangedAt, head_hash, h, r.VAA01);
        head_hash = h;
        n = n + 1;
    END LOOP;
    IF n > 0 THEN
        UPDATE Sys_AuditHead SET LastID = head_id, LastHash = head_hash WHERE ID = 1;
    END IF;
    RETURN n;
END';
REVOKE ALL ON FUNCTION qn_audit_enqueue(VARCHAR, VARCHAR, VARCHAR, TEXT, VARCHAR, VARCHAR, BIGINT) FROM PUBLIC;
REVOKE ALL ON FUNCTION qn_audit_seal(INTEGER) FROM PUBLIC;
)SQL";

// A merge keeps what it changed of each merged patient: his use before (in use or stopped), which
// an undo gives back.
const char* const kMergeKeepsUse = R"SQL(
ALTER TABLE VAA1_MergeMove ADD COLUMN FromUse INTEGER;
)SQL";

} // namespace

const QList<Migration>& SchemaMigrations() {
    static const QList<Migration> migrations = {
        {1, QStringLiteral("core"), QString::fromUtf8(kCore)},
        {2, QStringLiteral("organisation"), QString::fromUtf8(kOrganisation)},
        {3, QStringLiteral("log"), QString::fromUtf8(kLog)},
        {4, QStringLiteral("network payments"), QString::fromUtf8(kNetPay)},
        {5, QStringLiteral("grid layouts"), QString::fromUtf8(kGridLayouts)},
        {6, QStringLiteral("privileges"), QString::fromUtf8(kPrivileges)},
        {7, QStringLiteral("patients"), QString::fromUtf8(kPatients)},
        {8, QStringLiteral("visits"), QString::fromUtf8(kVisits)},
        {9, QStringLiteral("reports"), QString::fromUtf8(kReports)},
        {10, QStringLiteral("identity cards"), QString::fromUtf8(kIdentityCards)},
        {11, QStringLiteral("named queries"), QString::fromUtf8(kNamedQueries)},
        {12, QStringLiteral("deposits"), QString::fromUtf8(kDeposits)},
        {13, QStringLiteral("refunds"), QString::fromUtf8(kRefunds)},
        {14, QStringLiteral("audit"), QString::fromUtf8(kAudit)},
        {15, QStringLiteral("audit by patient"), QString::fromUtf8(kAuditByPatient)},
        {16, QStringLiteral("patient index"), QString::fromUtf8(kPatientIndex)},
        {17, QStringLiteral("patient look-up"), QString::fromUtf8(kPatientLookup),
         QString::fromUtf8(kPatientLookupSQLite), QString::fromUtf8(kPatientLookupPostgreSQL)},
        {18, QStringLiteral("audit queue"), QString::fromUtf8(kAuditQueue)},
        {19, QStringLiteral("look-up order"), QString(), QString(),
         QString::fromUtf8(kLookupOrderPostgreSQL)},
        {20, QStringLiteral("payment intents"), QString::fromUtf8(kPaymentIntents)},
        {21, QStringLiteral("restrictions"), QString::fromUtf8(kRestrictions)},
        {22, QStringLiteral("audit functions"), QString(), QString(),
         QString::fromUtf8(kAuditFunctionsPostgreSQL)},
        {23, QStringLiteral("merge keeps the use"), QString::fromUtf8(kMergeKeepsUse)},
        AdmissionCertificatesStep(),
        PatientListNamesStep(),
        DocumentKindCodesStep(),
        CustomFieldsStep(),
        InsuranceLookupsStep(),
        CategoryCreditAndDiseasesStep(),
        CustomerBookingsStep(),
        BedsStep(),
        CreditStep(),
        DiagnosesStep(),
        StayMarksStep(),
        VisitCardsStep(),
        ContractUnitsStep(),
        GuaranteesStep(),
        CataloguesStep(),
        FrontPageStep(),
        NetPayIntentsStep(),
        MemberCardsStep(),
        WorkstationViewsStep(),
        FrontPageDictionariesStep(),
    };
    return migrations;
}

} // namespace qndb
