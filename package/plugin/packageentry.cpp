/*
 * Implements the exported creation path. Unit listeners are registered on the gateway and the host
 * interface is set. The registry is then created through TCasePackage::Create, filled with its
 * functions by id, and handed to the host as its extension.
 */
#include "package/plugin/packageentry.h"

#include "package/core/qnapplication.h"
#include "package/features/admission/windows/batchadmissionwindow.h"
#include "package/features/admission/windows/registrationwindow.h"
#include "package/features/admission/windows/worklistwindow.h"
#include "package/features/cards/windows/cardlistwindow.h"
#include "package/features/credit/windows/creditlimitdialog.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/features/frontpage/windows/frontpagewindow.h"
#include "package/features/patient/windows/patientcardwindow.h"
#include "package/features/patient/windows/patienteditor.h"
#include "package/features/patient/windows/patientregisterwindow.h"
#include "package/features/registers/windows/depositregisterwindow.h"
#include "package/features/units/windows/contractunitwindow.h"
#include "package/plugin/casepackage.h"
#include "package/plugin/unitlisteners.h"

// Each id is the function number the host sends back in Execute. For example, 305 and 30501 share
// a caption but open different window classes, so the id, not the caption, selects the window.
void RegisterPackageForms(TCasePackage& package) {
    // Windows not yet part of the package are registered by class name; opening one answers
    // a clear failure until its window arrives.
    package.RegisterForm(300, TFormClass::Of<TFrmQNPatient_VAA1>(), QStringLiteral("病人信息管理"));
    package.RegisterForm(301, TFormClass::Of<TFrmQNPatient_VAA2>(), QStringLiteral("病人入院管理"));
    package.RegisterForm(302, TFormClass::Of<TFrmQNPatient_BAQ1>(), QStringLiteral("合约单位管理"));
    package.RegisterForm(304, TFormClass::Of<TFrm_QNPatient_VBLYj>(), QStringLiteral("病人预交款管理"));
    package.RegisterForm(305, TFormClass::Of<Tfrm_QNPatient_VAE1New>(), QStringLiteral("病人入院登记"));
    package.RegisterForm(30501, TFormClass::Of<Tfrm_QNPatient_VAE1Brow>(), QStringLiteral("病人入院登记"));
    package.RegisterForm(306, TFormClass::Of<Tfrm_QNPatient_PatInfo>(), QStringLiteral("病人信息"));
    package.RegisterForm(307, TFormClass::Of<TfrmQNPatient_VAM1_Edit>(), QStringLiteral("首页编辑"));
    package.RegisterForm(308, TFormClass::Of<Tfrm_QNpatient_Card>(), QStringLiteral("就诊发卡管理"));
    package.RegisterForm(309, TFormClass::Of<TfrmQNPatient_VAA1_New>(), QStringLiteral("病人信息编辑"));
    package.RegisterForm(30502, TFormClass::Of<Tfrm_QNPatient_ModiBjz>(), QStringLiteral("调整报警值"));
    package.RegisterForm(30401, TFormClass::Of<Tfrm_QNpatient_VALYj_Edit>(), QStringLiteral("预交款窗口"));
    package.RegisterForm(311, TFormClass::Of<Tfrm_Batch_InHos>(), QStringLiteral("批量入院"));
}

// A null out-pointer fails before any side effect. Any exception yields QN_FAIL with *extension
// untouched. A package whose handshake failed is still handed over with QN_OK, and the host learns
// of the failure through GetInitialized and GetLastError.
qn::HResult PackageCreateInstance(QnRef<IQNExtention>* extension, IQnApplication* app) {
    if (!extension)
        return qn::QN_FAIL;
    try {
        RegisterUnitListeners(QnApplication());
        QnApplication().SetHost(app);
        QnRef<TCasePackage> package = TCasePackage::Create();
        RegisterPackageForms(*package);
        *extension = package;
        return qn::QN_OK;
    } catch (...) {
        return qn::QN_FAIL;
    }
}
