// The standard message-box flags in Qt's terms and the modal results the package expects back.
#include "host/services/dialogs/messageflags.h"

#include <gtest/gtest.h>

namespace {

using B = QMessageBox::StandardButton;

// One flags value and the layout it must give.
struct FlagCase {
    int flags;
    QList<B> buttons;
    QMessageBox::Icon icon;
    B defaultButton;
    B escapeButton;
};

class HostMessageFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(HostMessageFlags, ButtonsIconAndDefault) {
    const qnhost::MessageBoxLayout layout = qnhost::MessageBoxLayoutFor(GetParam().flags);
    EXPECT_EQ(layout.buttons, GetParam().buttons) << GetParam().flags;
    EXPECT_EQ(layout.icon, GetParam().icon) << GetParam().flags;
    EXPECT_EQ(layout.defaultButton, GetParam().defaultButton) << GetParam().flags;
    EXPECT_EQ(layout.escapeButton, GetParam().escapeButton) << GetParam().flags;
}

// Flags add a button set (0–6), an icon (16 Critical, 32 Question, 48 Warning, 64 Information) and
// a default (256 second button, 512 third). For example, 3+48+256 gives Yes/No/Cancel, Warning and
// default No. Escape is Cancel when that button is present, Ok when Ok stands alone, and otherwise
// no button. 4+512 asks for a third button that isn't there and gets the first, Yes.
INSTANTIATE_TEST_SUITE_P(
    Flags, HostMessageFlags,
    ::testing::Values(
        FlagCase{0, {B::Ok}, QMessageBox::NoIcon, B::Ok, B::Ok},
        FlagCase{1 + 32, {B::Ok, B::Cancel}, QMessageBox::Question, B::Ok, B::Cancel},
        FlagCase{2 + 16, {B::Abort, B::Retry, B::Ignore}, QMessageBox::Critical, B::Abort, B::NoButton},
        FlagCase{3 + 48 + 256, {B::Yes, B::No, B::Cancel}, QMessageBox::Warning, B::No, B::Cancel},
        FlagCase{3 + 512, {B::Yes, B::No, B::Cancel}, QMessageBox::NoIcon, B::Cancel, B::Cancel},
        FlagCase{4 + 32 + 256, {B::Yes, B::No}, QMessageBox::Question, B::No, B::NoButton},
        FlagCase{5 + 64, {B::Retry, B::Cancel}, QMessageBox::Information, B::Retry, B::Cancel},
        FlagCase{4 + 512, {B::Yes, B::No}, QMessageBox::NoIcon, B::Yes, B::NoButton},
        FlagCase{6 + 64, {B::Ok}, QMessageBox::Information, B::Ok, B::Ok}));

TEST(HostMessageFlags, ModalResultOfEachButton) {
    // Ok through No map to 1–7. NoButton, and a button outside these such as Save, give 0 and an
    // empty ButtonText.
    const std::pair<B, int> cases[] = {{B::Ok, 1},    {B::Cancel, 2},   {B::Abort, 3},
                                       {B::Retry, 4}, {B::Ignore, 5},   {B::Yes, 6},
                                       {B::No, 7},    {B::NoButton, 0}, {B::Save, 0}};
    for (const auto& [button, result] : cases) {
        EXPECT_EQ(qnhost::ModalResultOf(button), result) << int(button);
        EXPECT_EQ(qnhost::ButtonText(button).isEmpty(), result == 0) << int(button);
    }
}

} // namespace
