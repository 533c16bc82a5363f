#pragma once
// What the patient editor shows: its categories and rows in order.

#include <QList>
#include <QString>

class TQnEditorGrid;

// The item indexes of the editor's categories.
struct TPatientEditorCategories {
    int basic = -1;   // "基本信息", holding the next five
    int person = -1;  // "个人信息"
    int family = -1;  // "家庭信息 "
    int company = -1; // "单位信息"
    int contact = -1; // "联系人信息"
    int vip = -1;     // "VIP卡信息"
    int prepay = -1;  // "预交款信息"
};

// Adds every category and row; the age's unit is the companion of the age row. Button rows get
// no action here: the window connects the grid's ButtonClicked.
TPatientEditorCategories BuildPatientEditorRows(TQnEditorGrid& grid);
