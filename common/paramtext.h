#pragma once
// Parameter text: "name=value" lines, as the host hands a window its parameters and as the
// package passes payment details on. Lines end in CR LF, LF or CR; a line without "=" or with
// an empty name is skipped. Names are trimmed and compared without regard to case; the first
// line that names a parameter wins.

#include <QString>
#include <QStringList>
#include <optional>

namespace qn {

class TParamText {
public:
    TParamText() = default;
    explicit TParamText(const QString& text);
    static TParamText FromLines(const QStringList& lines);

    bool Has(const QString& name) const { return Value(name).has_value(); }
    // The value as written (not trimmed); none when no line names it.
    std::optional<QString> Value(const QString& name) const;
    // The trimmed value; the default when absent or empty.
    QString Text(const QString& name, const QString& def = QString()) const;
    // A plain decimal integer; the default when absent or not one.
    int Int(const QString& name, int def = 0) const;
    // A number with "." for decimals; the default when absent, not one or not finite.
    double Float(const QString& name, double def = 0) const;
    // The names in the order of their lines.
    QStringList Names() const;

private:
    struct Line {
        QString name;
        QString value;
    };
    QList<Line> lines_;
};

} // namespace qn
