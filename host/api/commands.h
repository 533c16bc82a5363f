#pragma once
// The commands the host sends a package through IQNExtention::Execute. A positive number opens
// the function of that identifier; 0 runs the package's default action.

namespace qn::cmd {
inline constexpr int Default = 0;
inline constexpr int FunctionList = -1;    // data: the FormList XML of the package's functions
inline constexpr int SettingsChanged = -2; // param: 0 all, 1 fonts, 2 display, 9 input method, 10 reconnect
inline constexpr int WindowList = -3;      // data: the FormList XML of the open windows
inline constexpr int QueryCommand = -5;
inline constexpr int MayClose = -7; // done: the package lets the host close
inline constexpr int Terminate = -8;
inline constexpr int KeepParam = -9; // param: a value the package keeps for the host
inline constexpr int Tag = -10;      // data: the package's tag
inline constexpr int HostVersionCheck = -11;
inline constexpr int HostValue = -12; // param: a value of the host's

// The settings kinds of SettingsChanged.
inline constexpr int SettingsAll = 0;
inline constexpr int SettingsFonts = 1;
inline constexpr int SettingsDisplay = 2;
inline constexpr int SettingsInputMethod = 9;
inline constexpr int SettingsReconnect = 10;
} // namespace qn::cmd
