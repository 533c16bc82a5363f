#pragma once
// The registration's settings file on the workstation, "ContinueSel.ini" in the folder "Config"
// below the host's program folder (or below its work folder where the program folder cannot be
// written): whether continuous append is on, whether the insurance card searches the patient, the
// captions of the insurance number rows, the window's height.

#include <QString>

struct TRegistrationSettingsFile {
    bool Continue = true;                                      // [Patient] Continue: empty means on
    bool SearchPatient = true;                                 // [Patient] SearchPatient "1" (default) or "0"
    QString InsuranceNumberCaption = QStringLiteral("医保号"); // [Caption] Insure_IAK05
    QString InsuranceCardCaption = QStringLiteral("保险卡号"); // [Caption] Insure_IAK04
    int Height = 0;                                            // [Position] Height, used above 0
    int Width = 0;                                             // [Position] Width, written only

    // The file of this workstation: below the program folder, or the work folder.
    static QString DefaultPath();
    static TRegistrationSettingsFile Read(const QString& path);
    // Writes what the window keeps on close (continuous, search, size); false when it could not.
    bool Write(const QString& path) const;

    // The admission work list's ward tree width ([WardPosition] Width); the default when unset.
    static int WardTreeWidth(const QString& path, int defaultWidth);
    static bool WriteWardTreeWidth(const QString& path, int width);
};
