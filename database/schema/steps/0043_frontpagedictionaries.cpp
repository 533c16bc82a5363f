// The front page's coded answers: how the patient left (ABV1), his condition at discharge (ABX1),
// an operation's incision and healing grades (AAB1, ABD1), and a tumour's differentiation and the
// highest basis of its diagnosis (BGO1, BGP1). The codes are those of the national front page, so
// every hospital starts with them; a hospital may add its own.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE ABV1 (
    ABV01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABV02 VARCHAR(64) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABX1 (
    ABX01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABX02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE AAB1 (
    AAB01 VARCHAR(2) NOT NULL PRIMARY KEY,
    AAB02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE ABD1 (
    ABD01 VARCHAR(2) NOT NULL PRIMARY KEY,
    ABD02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE BGO1 (
    BGO01 VARCHAR(2) NOT NULL PRIMARY KEY,
    BGO02 VARCHAR(32) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE BGP1 (
    BGP01 VARCHAR(2) NOT NULL PRIMARY KEY,
    BGP02 VARCHAR(64) NOT NULL,
    ABBRP VARCHAR(32),
    ISDEF INTEGER NOT NULL DEFAULT 0
);
INSERT INTO ABV1(ABV01, ABV02, ABBRP, ISDEF) VALUES
    ('1', '医嘱离院', 'YZLY', 1), ('2', '医嘱转院', 'YZZY', 0),
    ('3', '医嘱转社区卫生服务机构/乡镇卫生院', 'YZZSQ', 0), ('4', '非医嘱离院', 'FYZLY', 0),
    ('5', '死亡', 'SW', 0), ('9', '其他', 'QT', 0);
INSERT INTO ABX1(ABX01, ABX02, ABBRP, ISDEF) VALUES
    ('1', '治愈', 'ZY', 0), ('2', '好转', 'HZ', 1), ('3', '未愈', 'WY', 0), ('4', '死亡', 'SW', 0),
    ('5', '其他', 'QT', 0);
INSERT INTO AAB1(AAB01, AAB02, ABBRP, ISDEF) VALUES
    ('0', '0类切口', 'LLQK', 0), ('1', 'Ⅰ类切口', 'YLQK', 0), ('2', 'Ⅱ类切口', 'ELQK', 0),
    ('3', 'Ⅲ类切口', 'SLQK', 0);
INSERT INTO ABD1(ABD01, ABD02, ABBRP, ISDEF) VALUES
    ('1', '甲', 'J', 0), ('2', '乙', 'Y', 0), ('3', '丙', 'B', 0), ('9', '其他', 'QT', 0);
INSERT INTO BGO1(BGO01, BGO02, ABBRP, ISDEF) VALUES
    ('1', '高分化', 'GFH', 0), ('2', '中分化', 'ZFH', 0), ('3', '低分化', 'DFH', 0),
    ('4', '未分化', 'WFH', 0), ('9', '不详', 'BX', 0);
INSERT INTO BGP1(BGP01, BGP02, ABBRP, ISDEF) VALUES
    ('1', '临床', 'LC', 0), ('2', 'X线、CT、超声、内窥镜等', 'XX', 0), ('3', '手术、尸检(无病理)', 'SS', 0),
    ('4', '生化、免疫', 'SH', 0), ('5', '细胞学、血片', 'XBX', 0), ('6', '病理(继发)', 'BLJF', 0),
    ('7', '病理(原发)', 'BLYF', 0), ('8', '尸检(有病理)', 'SJ', 0), ('9', '不详', 'BX', 0);
)SQL";

} // namespace

Migration FrontPageDictionariesStep() {
    return {43, QStringLiteral("front page dictionaries"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
