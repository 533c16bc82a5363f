// The schema's migrations, in order. Once a migration has shipped it is never edited: a change
// to the schema is a new migration.

#include "database/schema/migration.h"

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
    };
    return migrations;
}

} // namespace qndb
