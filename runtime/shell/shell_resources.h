// Resource ids of the runtime shell: its strings, the main menu's commands
// and the controls of the About box and the open-file dialog. The programs' resource scripts include this
// header too.
#pragma once

// Strings.
#define IDS_RESOURCE_NAME 20 // "Zendrel": the icon and the main menu
#define IDS_MAIN_TITLE 21    // "Zendrel": the main window's title
#define IDS_MAIN_CLASS 22    // "ZendrelRT": the main window's class
#define IDS_OPEN_BUTTON 23   // "Open": the open-file dialog's OK button
#define IDS_NAME_TOO_LONG 24 // the application file name does not fit
#define IDS_SAVE_BUTTON 29   // "Save": the open-file dialog's OK button

// Commands of the main window.
#define IDM_FILE_OPEN 11
#define IDM_FILE_EXIT 15
#define IDM_OPEN_START_FORM 37
#define IDM_DEBUG_BEGINS 250
#define IDM_DEBUG_ENDS 252
// The system menu's "About..." item.
#define IDM_ABOUT 19

// The About box: the static text that shows the version.
#define IDC_ABOUT_VERSION 116

// The dialog of form printing: the static text that shows the document name.
#define IDC_PRINT_DOCUMENT 10
// The dialog of text-file printing: the static text that shows the file name.
#define IDC_PRINT_FILE_NAME 400

// The open-file dialog's controls.
#include "../../common/file_dialog/file_dialog_ids.h"
