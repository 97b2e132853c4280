#pragma once
// Numeric ids of the editor's resources, commands, strings and controls: the one table of them,
// for the code, the dialog templates and the relabel lists alike. A command's texts are the
// strings whose id equals the command id; a control's text is the string whose id equals the
// control id.

#include <array>

// Resources.
inline constexpr unsigned IDR_MAINFRAME = 128;   // menu 128, icon 128, document string 128
inline constexpr unsigned IDR_TOOLBAR = 328;     // toolbar 328 and its image strip, bitmap 328
inline constexpr unsigned IDB_ABOUT = 330;       // the About picture

// Dialog templates.
inline constexpr int IDD_ABOUT = 100;
inline constexpr int IDD_MAIN_FORM = 101;
inline constexpr int IDD_LAYER_DEFAULT = 102;
inline constexpr int IDD_LAYER_FN1 = 103;
inline constexpr int IDD_LAYER_FN2 = 104;
inline constexpr int IDD_MOUSE = 105;
inline constexpr int IDD_CUSTOM = 106;
inline constexpr int IDD_KEY_SELECT = 317;
inline constexpr int IDD_MACRO = 318;
inline constexpr int IDD_KEY_SELECT_MACRO = 321;
inline constexpr int IDD_CELL_TIME = 324;
inline constexpr int IDD_DEVICE_INFO = 326;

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

// Strings of the language.
inline constexpr unsigned IDS_FIRST_TAB_CAPTION = 101;   // tab i: string 101 + i
inline constexpr unsigned IDS_FIRST_MENU_TITLE = 107;    // position i of the menu bar: string 107 + i
inline constexpr unsigned IDS_CELL_TIME_CAPTION = 110;
inline constexpr unsigned IDS_KEY_SELECT_MACRO_CAPTION = 111;
inline constexpr unsigned IDS_NEW_PROJECT_TEXT = 112;
inline constexpr unsigned IDS_NEW_PROJECT_CAPTION = 113;
inline constexpr unsigned IDS_NO_DEVICE = 114;
inline constexpr unsigned IDS_NO_DEVICE_CAPTION = 115;
inline constexpr unsigned IDS_UPLOAD_QUESTION = 116;
inline constexpr unsigned IDS_UPLOAD_QUESTION_CAPTION = 117;
inline constexpr unsigned IDS_EXCHANGE_FAILED = 118;
inline constexpr unsigned IDS_EXCHANGE_FAILED_CAPTION = 119;
inline constexpr unsigned IDS_UPLOAD_DONE = 120;
inline constexpr unsigned IDS_UPLOAD_DONE_CAPTION = 121;
inline constexpr unsigned IDS_ERASE_QUESTION = 122;
inline constexpr unsigned IDS_ERASE_QUESTION_CAPTION = 123;
inline constexpr unsigned IDS_ERASE_DONE = 125;
inline constexpr unsigned IDS_ERASE_DONE_CAPTION = 126;
inline constexpr unsigned IDS_ERROR_TEXT = 127;       // a failed save, and the start of a refused erase
inline constexpr unsigned IDS_ERROR_CAPTION = 129;
inline constexpr unsigned IDS_DEVICE_INFO_CAPTION = 130;
// A file that cannot be opened: its text, with the path for %1, and the reason on the next line.
inline constexpr unsigned IDS_CANNOT_OPEN = 131;
inline constexpr unsigned IDS_OPEN_NOT_FOUND = 132;
inline constexpr unsigned IDS_OPEN_INVALID_PATH = 133;
inline constexpr unsigned IDS_OPEN_ACCESS_DENIED = 134;
inline constexpr unsigned IDS_OPEN_FOLDER = 135;
inline constexpr unsigned IDS_OPEN_NOT_REGULAR = 136;
inline constexpr unsigned IDS_OPEN_TOO_MANY_FILES = 137;
inline constexpr unsigned IDS_OPEN_UNEXPECTED = 138;
inline constexpr unsigned IDS_KEY_SELECT_CAPTION = 1048;

// Controls. A control id is unique within its template only: the same number may be another
// control in another template, and then has another name.

// In any template.
inline constexpr int IDC_STATIC = -1;  // a control that no code addresses (a label, a picture)
inline constexpr int IDOK = 1;         // the OK button of a dialog closed by the standard OK
// The buttons of the editor's own modal dialogs.
inline constexpr int IDC_OK = 1044;
inline constexpr int IDC_CANCEL = 1028;  // ends the dialog without a result

// The main form.
inline constexpr int IDC_TABS = 1000;

// The layer pages.
inline constexpr int IDC_FIRST_KEY_BUTTON = 1001;  // key i is control 1001 + i

// The pointing-device page.
inline constexpr int IDC_ANALOG_WHEEL = 1003;
inline constexpr int IDC_OPTICAL_WHEEL = 1004;
inline constexpr int IDC_AUTO_RANGE = 1005;
inline constexpr int IDC_AUTO_CENTER = 1006;
inline constexpr int IDC_REDUCE_RANGE = 1007;
inline constexpr int IDC_INVERT_X = 1008;
inline constexpr int IDC_INVERT_Y = 1009;
inline constexpr int IDC_INVERT_Z = 1010;
inline constexpr int IDC_AXIS_MIN = 1011;
inline constexpr int IDC_AXIS_MAX = 1012;
inline constexpr int IDC_DEAD_ZONE_XY = 1013;
inline constexpr int IDC_DEAD_ZONE_Z = 1014;
// Value i of the ballistic table; the sixth edit has the id 5, not 1020.
inline constexpr auto IDC_BALLISTIC_TABLE_EDITS = std::to_array<int>({1015, 1016, 1017, 1018, 1019, 5, 1021, 1022});
inline constexpr int IDC_BALLISTIC_X = 1023;
inline constexpr int IDC_BALLISTIC_Y = 1024;
inline constexpr int IDC_BALLISTIC_Z = 1025;
inline constexpr int IDC_BALLISTIC_Z_SLOW = 1026;
inline constexpr int IDC_MOUSE_DEFAULTS = 1027;
inline constexpr int IDC_FUNCTION_LIST = 1052;
inline constexpr int IDC_FUNCTION_LABEL = 1056;
inline constexpr int IDC_OPTIONS_LABEL = 1057;
inline constexpr int IDC_AXIS_MIN_LABEL = 1058;
inline constexpr int IDC_AXIS_MAX_LABEL = 1059;
inline constexpr int IDC_DEAD_ZONE_XY_LABEL = 1060;
inline constexpr int IDC_DEAD_ZONE_Z_LABEL = 1061;
inline constexpr int IDC_BALLISTIC_OPTIONS_LABEL = 1062;
inline constexpr int IDC_BALLISTIC_TABLE_LABEL = 1064;

// The other-settings page.
inline constexpr int IDC_FN1_LOCK_KEY = 1002;
inline constexpr int IDC_FN2_LOCK_KEY = 1003;
// Custom byte i: bytes 0 to 10 in edits 1030 to 1040, bytes 11 to 15 in edits 1023 to 1027.
inline constexpr auto IDC_CUSTOM_BYTE_EDITS = std::to_array<int>({
    1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1023, 1024, 1025, 1026, 1027,
});
inline constexpr int IDC_CUSTOM_DEFAULTS = 1029;
inline constexpr int IDC_CUSTOM_BYTES_GROUP = 1065;
inline constexpr int IDC_LOCK_KEYS_GROUP = 1066;

// The key selection dialogs (the macro-step key dialog has the key list and its label).
inline constexpr int IDC_MACRO_LIST = 1004;
inline constexpr int IDC_MODIFIER_LIST = 1042;
inline constexpr int IDC_KEY_LIST = 1043;
inline constexpr int IDC_KEY_LABEL = 1067;
inline constexpr int IDC_MODIFIER_LABEL = 1068;
inline constexpr int IDC_MACRO_LABEL = 1069;
inline constexpr int IDC_OR_LABEL = 1070;

// The key selection dialog and the macro page.
inline constexpr int IDC_CLEAR = 1047;

// The macro page.
inline constexpr int IDC_FIRST_STEP = 1001;  // step i + 1 is control 1001 + i
inline constexpr int IDC_MODE_LIST = 1045;
inline constexpr int IDC_MACRO_NUMBER_LIST = 1046;
inline constexpr int IDC_MODE_LABEL = 1071;
inline constexpr int IDC_MACRO_NUMBER_LABEL = 1072;

// The step-time dialog.
inline constexpr int IDC_TIME_LIST = 1053;

// The device-information dialog.
inline constexpr int IDC_INFO_LIST = 1054;
