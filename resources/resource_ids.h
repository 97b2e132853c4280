#pragma once
// Numeric ids of the editor's resources and commands. A command's texts are the strings whose id
// equals the command id; a control's text is the string whose id equals the control id.

// Resources.
inline constexpr unsigned IDR_MAINFRAME = 128;   // menu 128, icon 128, document string 128
inline constexpr unsigned IDR_TOOLBAR = 328;     // toolbar 328 and its image strip, bitmap 328
inline constexpr unsigned IDB_ABOUT = 330;       // the About picture

// Commands of the menu and the toolbar.
inline constexpr unsigned ID_FILE_NEW = 32772;
inline constexpr unsigned ID_FILE_OPEN = 32773;
inline constexpr unsigned ID_FILE_SAVE_AS = 32774;
inline constexpr unsigned ID_DEVICE_UPLOAD = 32775;    // write the configuration to the keyboard
inline constexpr unsigned ID_DEVICE_DOWNLOAD = 32776;  // read the configuration from the keyboard
inline constexpr unsigned ID_DEVICE_ERASE = 32777;
inline constexpr unsigned ID_DEVICE_INFO = 32778;
inline constexpr unsigned ID_LANGUAGE_GERMAN = 32780;
inline constexpr unsigned ID_LANGUAGE_ENGLISH = 32781;
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;

// Built-in strings that serve in every language.
inline constexpr unsigned IDS_OLE_INIT_FAILED = 100;
inline constexpr unsigned IDS_APP_TITLE = 57344;
inline constexpr unsigned IDS_IDLE_MESSAGE = 57345;
