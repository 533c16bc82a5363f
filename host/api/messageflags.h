#pragma once
// The flags of a message box (IQNMsgInfo::Flags, ShowMessage): the sum of a button set, an icon
// and the default button. A negative value asks for the application's own icon.

namespace qn::mb {
// Button sets.
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int ButtonMask = 0x0F;
// Icons.
inline constexpr int IconError = 16;
inline constexpr int IconQuestion = 32;
inline constexpr int IconWarning = 48;
inline constexpr int IconInformation = 64;
inline constexpr int IconMask = 0xF0;
// The default button.
inline constexpr int DefaultFirst = 0;
inline constexpr int DefaultSecond = 256;
inline constexpr int DefaultThird = 512;
inline constexpr int DefaultMask = 0xF00;
} // namespace qn::mb
