// Resource ids of PACKSMITH: the main window's commands and the controls
// of its dialogs. The resource script includes this header too.
#pragma once

// The main window's commands (also what the command line asks for).
#define IDM_MERGE_FILES 1
#define IDM_EXIT 2
#define IDM_ABOUT 3
#define IDM_SKELETON 4
#define IDM_MERGE_LIST_FILE 5
#define IDM_MERGE_FROM_LIST 6
#define IDM_VIEW 10
#define IDM_HELP 11

// The merge dialog "PackSmith".
#define IDC_MERGE_DESELECT_ALL 101
#define IDC_MERGE_FILES 105
#define IDC_MERGE_DIRECTORY 108
#define IDC_MERGE_DIRECTORIES 109
#define IDC_MERGE_SELECT_ALL 110
#define IDC_MERGE_SELECTED 207
#define IDC_MERGE_ADD 208
#define IDC_MERGE_REMOVE 209
#define IDC_MERGE_TYPE 210
#define IDC_MERGE_LIST_NAME 213
#define IDC_MERGE_LIST_LABEL 214
#define IDC_MERGE_AUTO_MODULE 220

// The dialog "ScriptGen".
#define IDC_GEN_MAIN_FILE 102
#define IDC_GEN_FORMS 104
#define IDC_GEN_GENERATE 212
#define IDC_GEN_RUN_FILE_ONLY 217
#define IDC_GEN_LIST_FILE_ONLY 218
#define IDC_GEN_BOTH 219

// The viewer "DIALOG_VIEW".
#define IDC_VIEW_FILES 201
#define IDC_VIEW_DIRECTORY 202
#define IDC_VIEW_DIRECTORIES 203
#define IDC_VIEW_MEMBERS 204
#define IDC_VIEW_SHOW 205
#define IDC_VIEW_OK 206
#define IDC_VIEW_SAVE 211
#define IDC_VIEW_FULL_NAME 215
#define IDC_VIEW_VERSION 216

// The progress window "AbortCompil".
#define IDC_PROGRESS_NAME 108
#define IDC_PROGRESS_BAR 112
