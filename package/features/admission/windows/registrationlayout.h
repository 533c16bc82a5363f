#pragma once
// What the registration window shows: the visit record's groups and rows in order.

class TQnEditorGrid;

// The item indexes of the groups the window shows and hides.
struct TRegistrationGroups {
    int basic = -1;          // "基本信息"
    int insurance = -1;      // "医保信息"
    int person = -1;         // "个人信息"
    int family = -1;         // "家庭信息 "
    int company = -1;        // "单位信息"
    int contact = -1;        // "联系人信息"
    int stay = -1;           // "住院信息"
    int insuranceExtra = -1; // "医保附加信息"
    int member = -1;         // "会员信息"
    int crm = -1;            // "CRM信息"
};

// Adds every group and row; the age's unit is the companion of the age row. Picker rows get no
// action here: the window connects the grid's ButtonClicked.
TRegistrationGroups BuildRegistrationRows(TQnEditorGrid& grid);

// The rows of the insurance groups, shown only when insurance is on.
const char* const* InsuranceRowFields();
