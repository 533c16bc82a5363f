// The shell's command line: opening a function with a parameter text typed with escapes.
#include "host/shell/commandline.h"

#include <gtest/gtest.h>

namespace {

// Args puts the program name first, as argv[0], before the typed words.
QStringList Args(std::initializer_list<const char*> typed) {
    QStringList list{QStringLiteral("quinel")};
    for (const char* one : typed)
        list << QString::fromUtf8(one);
    return list;
}

// The raw string holds a backslash followed by a letter. After parsing, openParams holds real CR
// and LF, and the functions switch stays off.
TEST(ShellCommandLine, OpenWithParamsTurnsTypedEscapesIntoLineBreaks) {
    quinel::CommandLine line;
    QString error;
    // As a shell passes "VAA01=5\r\nVAA07=12": backslash and letter, not the control characters.
    ASSERT_TRUE(
        quinel::ParseArguments(Args({"--open", "309", "--params", R"(VAA01=5\r\nVAA07=12)"}), line, error))
        << error.toStdString();
    // After `--open 309` and `--params`, openFunction is 309.
    EXPECT_EQ(line.openFunction, 309);
    EXPECT_EQ(line.openParams, QStringLiteral("VAA01=5\r\nVAA07=12"));
    EXPECT_FALSE(line.functions);
}

// Both the `--open=304` form and `--open 304` are accepted. Without `--params`, the parameter text
// stays empty.
TEST(ShellCommandLine, OpenWithoutParamsAndTheOtherOptions) {
    quinel::CommandLine line;
    QString error;
    ASSERT_TRUE(quinel::ParseArguments(
        Args({"--config", "/tmp/q.ini", "--open=304", "--package", "/tmp/p.so"}), line, error));
    EXPECT_EQ(line.openFunction, 304);
    EXPECT_TRUE(line.openParams.isEmpty());
    EXPECT_EQ(line.configPath, QStringLiteral("/tmp/q.ini"));
    EXPECT_EQ(line.packageFile, QStringLiteral("/tmp/p.so"));

    // The same CommandLine object is reused, so openFunction going back to 0 shows that each parse
    // resets the fields.
    ASSERT_TRUE(quinel::ParseArguments(Args({}), line, error));
    EXPECT_EQ(line.openFunction, 0);
}

// Refused inputs: a value that is not a number, zero, `--params` without `--open`, `--trigger`
// together with `--open`, `--timing` on its own, and a misspelt option. Each error names the
// option at fault, except the unknown one, which only has to give some error.
TEST(ShellCommandLine, BadOpenValuesAreRefused) {
    quinel::CommandLine line;
    QString error;
    EXPECT_FALSE(quinel::ParseArguments(Args({"--open", "abc"}), line, error));
    EXPECT_TRUE(error.contains(QStringLiteral("--open")));
    EXPECT_FALSE(quinel::ParseArguments(Args({"--open", "0"}), line, error));
    EXPECT_FALSE(quinel::ParseArguments(Args({"--params", "VAA01=5"}), line, error));
    EXPECT_TRUE(error.contains(QStringLiteral("--params")));
    EXPECT_FALSE(quinel::ParseArguments(Args({"--open", "300", "--trigger", "Action_Merge"}), line, error));
    EXPECT_TRUE(error.contains(QStringLiteral("--trigger")));
    EXPECT_FALSE(quinel::ParseArguments(Args({"--timing"}), line, error));
    EXPECT_TRUE(error.contains(QStringLiteral("--timing")));
    // `--timing` is accepted only together with `--open`.
    ASSERT_TRUE(quinel::ParseArguments(Args({"--open", "304", "--timing"}), line, error));
    EXPECT_TRUE(line.timing);
    EXPECT_FALSE(quinel::ParseArguments(Args({"--opne", "309"}), line, error));
    EXPECT_FALSE(error.isEmpty());
}

// \r, \n and \t become control characters.
TEST(ShellCommandLine, EscapeConversion) {
    using quinel::UnescapeParamText;
    EXPECT_EQ(UnescapeParamText(QStringLiteral(R"(A=1\r\nB=2)")), QStringLiteral("A=1\r\nB=2"));
    EXPECT_EQ(UnescapeParamText(QStringLiteral(R"(A=1\nB=2\t)")), QStringLiteral("A=1\nB=2\t"));
    // A doubled backslash is one backslash and starts no escape; others stay as typed.
    EXPECT_EQ(UnescapeParamText(QStringLiteral(R"(P=C:\\rx)")), QStringLiteral(R"(P=C:\rx)"));
    // An unknown escape such as \w, and a trailing backslash, stay as typed.
    EXPECT_EQ(UnescapeParamText(QStringLiteral(R"(P=C:\work\)")), QStringLiteral(R"(P=C:\work\)"));
    // Real line breaks pass unchanged.
    EXPECT_EQ(UnescapeParamText(QStringLiteral("A=1\r\nB=2")), QStringLiteral("A=1\r\nB=2"));
}

// `--import-catalogue` takes a kind and exactly one file. No file, or two files, is refused and
// named in the error.
TEST(ShellCommandLine, ImportCatalogueTakesTheKindAndOneFile) {
    quinel::CommandLine line;
    QString error;
    ASSERT_TRUE(
        quinel::ParseArguments(Args({"--import-catalogue", "operations", "/tmp/ops.csv"}), line, error))
        << error.toStdString();
    EXPECT_EQ(line.catalogueKind, QStringLiteral("operations"));
    EXPECT_EQ(line.catalogueFile, QStringLiteral("/tmp/ops.csv"));
    for (const auto& args : {Args({"--import-catalogue", "operations"}),
                             Args({"--import-catalogue", "operations", "a.csv", "b.csv"})}) {
        EXPECT_FALSE(quinel::ParseArguments(args, line, error));
        EXPECT_TRUE(error.contains(QStringLiteral("--import-catalogue")));
    }
}

// `--display-snapshot` needs its file and opens no function.
TEST(ShellCommandLine, DisplaySnapshotTakesItsFile) {
    quinel::CommandLine line;
    QString error;
    ASSERT_TRUE(quinel::ParseArguments(Args({"--display-snapshot", "/tmp/d.png"}), line, error));
    EXPECT_EQ(line.displaySnapshotFile, QStringLiteral("/tmp/d.png"));
    EXPECT_EQ(line.openFunction, 0);
    EXPECT_FALSE(quinel::ParseArguments(Args({"--display-snapshot"}), line, error));
}

} // namespace
