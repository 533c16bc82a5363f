#pragma once
// The toolkit's own texts in Chinese (buttons of standard dialogs, context menus of editors):
// loaded when the host library is attached, taken away when it is released.

// Gateway listener: event 0 loads and installs the translation, event 1 removes it.
void LocalizerListener(int event);
// Whether the toolkit's Chinese texts are in use.
bool LocalizerActive();
