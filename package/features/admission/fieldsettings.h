#pragma once
// The registration window's per-row settings, stored per user and settings module on the server
// (script 854: ParamNo, Name, Value): for each row name ("col_VAA05", "col_Age" ...) whether it is
// required, editable and visible, and the input method it switches to.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TMemTable;

// One row's layout: required, editable, and (when the setting says) visible.
struct TRowLayout {
    bool Required = false;
    bool Editable = true;
    std::optional<bool> Visible;
};

class TFieldSettings {
public:
    // The settings modules: admission, and observation windows when parameter 121 is "1".
    static constexpr int AdmissionModule = 104004;
    static constexpr int ObservationModule = 10400401;

    // Rows of script 854 in order: ParamNo 0-99 are layouts, 201 and above input methods.
    static TFieldSettings FromRows(TMemTable& rows);
    void AddRow(int paramNo, const QString& name, const QString& value);

    // A stored layout value as the settings window writes it: "required;editable;visible;", each
    // "1" or not. Missing flags count as "1": "1" is "1;1;1;", "0;1" is "0;1;1;".
    static QString CompleteLayout(const QString& value);
    static TRowLayout ParseLayout(const QString& value);

    std::optional<TRowLayout> Layout(const QString& rowName) const;
    // The input method of the row; empty for none ("0" or empty).
    QString InputMethod(const QString& rowName) const;
    const QHash<QString, QString>& Layouts() const { return layouts_; }
    // The settings as "row name=value" lines, for the window that edits them.
    QStringList LayoutLines() const;
    QStringList InputMethodLines() const;

private:
    QHash<QString, QString> layouts_;
    QHash<QString, QString> inputMethods_;
};
