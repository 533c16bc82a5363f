/*
 * Finds, reads and writes the registration's ini file through QSettings. DefaultPath uses
 * "Config/ContinueSel.ini" below the program folder when that Config folder is writable, or when
 * it does not exist yet and the program folder is writable; otherwise it uses the same path below
 * the work folder. Read gives the struct's defaults for a missing file. Write and
 * WriteWardTreeWidth create the file's folder first and report the QSettings status after syncing.
 * The two captions are read but never written.
 */
#include "package/features/admission/registrationsettingsfile.h"

#include "package/core/qnapplication.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kFile = QStringLiteral("Config/ContinueSel.ini");

// Only an existing directory the process may write to counts; an empty path never does.
bool Writable(const QString& folder) {
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

} // namespace

QString TRegistrationSettingsFile::DefaultPath() {
    const IQnPathInfo paths = QnApplication().GetPathInfo();
    const QString program = paths.ProgramFolder;
    const QString config = QDir(program).filePath(QStringLiteral("Config"));
    // For example, a writable program folder without Config gives the program folder's file, but
    // an existing read-only Config sends the file to the work folder even when the program folder
    // is writable.
    if (Writable(config) || (!QFileInfo::exists(config) && Writable(program)))
        return QDir(program).filePath(kFile);
    return QDir(paths.WorkFolder).filePath(kFile);
}

TRegistrationSettingsFile TRegistrationSettingsFile::Read(const QString& path) {
    TRegistrationSettingsFile file;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return file;
    QSettings ini(path, QSettings::IniFormat);
    const QString onText = ini.value(QStringLiteral("Patient/Continue")).toString().trimmed();
    // A missing key reads as empty text and so turns Continue on; only empty or "1" turn it on,
    // and "0" or any other text turns it off.
    file.Continue = onText.isEmpty() || onText == QLatin1String("1");
    // The reverse of Continue: only exactly "0" turns the search off, so "yes" or a missing key
    // keep it on.
    file.SearchPatient =
        ini.value(QStringLiteral("Patient/SearchPatient"), QStringLiteral("1")).toString().trimmed() !=
        QLatin1String("0");
    const QString number = ini.value(QStringLiteral("Caption/Insure_IAK05")).toString().trimmed();
    // An empty caption keeps the struct's default text.
    if (!number.isEmpty())
        file.InsuranceNumberCaption = number;
    const QString card = ini.value(QStringLiteral("Caption/Insure_IAK04")).toString().trimmed();
    if (!card.isEmpty())
        file.InsuranceCardCaption = card;
    // A missing or non-numeric size reads as 0.
    file.Height = ini.value(QStringLiteral("Position/Height")).toInt();
    file.Width = ini.value(QStringLiteral("Position/Width")).toInt();
    return file;
}

bool TRegistrationSettingsFile::Write(const QString& path) const {
    // The file's folder is created first (for example Config below the program folder); when that
    // fails nothing is written.
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Patient/Continue"), Continue ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(QStringLiteral("Patient/SearchPatient"),
                 SearchPatient ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(QStringLiteral("Position/Height"), Height);
    ini.setValue(QStringLiteral("Position/Width"), Width);
    // Syncing now makes status() report a failed write here, not later when the object is
    // destroyed.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

int TRegistrationSettingsFile::WardTreeWidth(const QString& path, int defaultWidth) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return defaultWidth;
    bool ok = false;
    const int width =
        QSettings(path, QSettings::IniFormat).value(QStringLiteral("WardPosition/Width")).toInt(&ok);
    // A missing, non-numeric, zero or negative width falls back to the default.
    return ok && width > 0 ? width : defaultWidth;
}

bool TRegistrationSettingsFile::WriteWardTreeWidth(const QString& path, int width) {
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("WardPosition/Width"), width);
    ini.sync();
    return ini.status() == QSettings::NoError;
}
