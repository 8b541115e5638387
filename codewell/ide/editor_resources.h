// Resource ids of CODEWELL's editor: the frame's commands (its menu and
// accelerator items), its child controls and the controls of its dialogs.
// The resource script includes this header too, so the numbers are written
// once.
#pragma once

// File menu.
#define IDM_NEW 100
#define IDM_OPEN 101
#define IDM_SAVE 102
#define IDM_SAVE_AS 103
#define IDM_PRINT 104
#define IDM_ZENDREL 105
#define IDM_EXIT 106
#define IDM_COMPILE_OTHER 107

// Edit menu.
#define IDM_UNDO 200
#define IDM_CUT 201
#define IDM_COPY 202
#define IDM_PASTE 203
#define IDM_CLEAR 204

// Script Gen menu.
#define IDM_COMPILE 205
#define IDM_COMPILE_MODE 349
#define IDM_CUSTOM_SYNTAX 702

// Syntax menu.
#define IDM_SYNTAX_COMMANDS 207
#define IDM_METHOD 208
#define IDM_FUNCTION 209
#define IDM_SUB 210
#define IDM_DECLARE_DLL 211
#define IDM_DECLARE_ZNX_DLL 212
#define IDM_RECORD_TYPE 213
#define IDM_DECLARE_RECORD 214
#define IDM_DECLARE_ARRAY 215
#define IDM_DECLARE_CONST 216
#define IDM_IF_END_IF 220
#define IDM_IF_ELSE 221
#define IDM_FOR_NEXT 222
#define IDM_WHILE_WEND 223
#define IDM_SELECT_CASE 224
#define IDM_DO_LOOP 225
#define IDM_DO_UNTIL 226

// Help menu.
#define IDM_ABOUT 217
#define IDM_HELP 218

// Search menu.
#define IDM_FIND 310
#define IDM_FIND_NEXT 311
#define IDM_FIND_PRIOR 312
#define IDM_REPLACE 314
#define IDM_ERROR 315

// Debug menu.
#define IDM_LOAD_ZNX 350
#define IDM_STOP_DEBUGGING 352
#define IDM_BREAKPOINT 353
#define IDM_WATCH 354
#define IDM_MODIFY_VARIABLE 355
#define IDM_TRACE_STEP 356
#define IDM_GO 357
#define IDM_OPEN_INC 358
#define IDM_QUICK_WATCH 359

// From another program: open the file named in a shareable block.
#define IDM_OPEN_NAMED 1525

// The frame's child edit controls.
#define IDC_SOURCE 401
#define IDC_MARGIN 998
#define IDC_STATUS 999

// Dialog "COMPILMODE".
#define IDC_MODE_RELEASE 545
#define IDC_MODE_DEBUG 546

// Dialogs "FindDlg" and "ReplaceDlg" (Find Prior and Change share 515).
#define IDC_FIND_TEXT 510
#define IDC_REPLACE_TEXT 511
#define IDC_MATCH_CASE 513
#define IDC_FIND_NEXT 514
#define IDC_FIND_PRIOR 515
#define IDC_CHANGE 515
#define IDC_CHANGE_ALL 516

// Dialog "LOADFILEDLG" (its name field, file lists and directory text are
// the open-file dialog's).
#define IDC_LOAD_ADD 600
#define IDC_LOAD_DELETE 601
#define IDC_LOADED_FILES 602

// Dialog "BREAKPTDLG".
#define IDC_BREAK_ADD 550
#define IDC_BREAK_DELETE 551
#define IDC_BREAK_CLEAR_ALL 552
#define IDC_BREAK_LOCATION 553
#define IDC_BREAK_LIST 554

// Dialogs "OPENMODULEDLG" and "ZENDRELPATHDLG" (581 shows the directory,
// respectively the current path).
#define IDC_MODULE_FILES 580
#define IDC_MODULE_DIRECTORY 581
#define IDC_PATH_CURRENT 581
#define IDC_PATH_EDIT 585

// Dialog "AbortDlg".
#define IDC_PRINT_FILE 400

// Dialog "AbortCompil".
#define IDC_COMPILE_FILE 108
#define IDC_COMPILE_BAR 112

// The declaration generators "RECORDGEN", "METHODGEN", "DLLGEN",
// "DIMRECGEN", "CONSTGEN" and "ARRAYGEN". The dialogs share numbers: the
// name field is 509 in all but the record type's, Generate is 525.
#define IDC_GEN_NAME 509
#define IDC_GEN_GENERATE 525
#define IDC_GEN_ADD 522
#define IDC_GEN_DELETE 523
#define IDC_GEN_CLEAR_ALL 524
#define IDC_GEN_TYPE 519
#define IDC_GEN_LENGTH_LABEL 512
#define IDC_GEN_LENGTH 520
// "RECORDGEN".
#define IDC_RECORD_TYPE_NAME 517
#define IDC_RECORD_ELEMENTS 518
#define IDC_RECORD_ELEMENT_NAME 521
// "METHODGEN".
#define IDC_METHOD_CASES 526
#define IDC_METHOD_EVENTS 527
#define IDC_METHOD_KIND 528
#define IDC_METHOD_INCLUDE 506
// "DLLGEN".
#define IDC_DLL_SUB 501
#define IDC_DLL_FUNCTION 502
#define IDC_DLL_KIND_GROUP 512
#define IDC_DLL_LIBRARY 529
#define IDC_DLL_LIBRARY_LABEL 530
#define IDC_DLL_ALIAS 531
#define IDC_DLL_ALIAS_LABEL 532
// "DIMRECGEN".
#define IDC_DIMREC_TYPE 517
// "CONSTGEN".
#define IDC_CONST_VALUE 512
// "ARRAYGEN": the dimension count and the bounds, lower and upper of each
// dimension in turn (706 and 707 the first).
#define IDC_ARRAY_DIMENSIONS 513
#define IDC_ARRAY_RANGE 123
#define IDC_ARRAY_FIRST_BOUND 706

// "WATCHEXPRDLG".
#define IDC_WATCH_ADD 560
#define IDC_WATCH_DELETE 561
#define IDC_WATCH_CLEAR_ALL 562
#define IDC_WATCH_NAME 563
#define IDC_WATCH_LIST 564
// The variable list of "WATCHEXPRDLG" (a list box) and "MODIFYVARDLG" (a
// combo box).
#define IDC_VARIABLE_LIST 575
// "MODIFYVARDLG".
#define IDC_MODIFY_NAME 570
#define IDC_MODIFY_VALUE 571
#define IDC_MODIFY_CURRENT 572
// "QUICKWATCHDLG".
#define IDC_QUICK_NAME 590
#define IDC_QUICK_VALUE 591

// Dialog "SYNTAX": the name field and the sorted list of entries, the four
// kind switches, the entry's syntax and comments, Copy (Quit is IDCANCEL).
#define IDC_SYNTAX_NAME_LABEL 104
#define IDC_SYNTAX_KIND_GROUP 105
#define IDC_SYNTAX_TEXT_LABEL 108
#define IDC_SYNTAX_COMMENTS_LABEL 109
#define IDC_SYNTAX_COMMANDS 501
#define IDC_SYNTAX_FUNCTIONS 502
#define IDC_SYNTAX_LIST 503
#define IDC_SYNTAX_TEXT 504
#define IDC_SYNTAX_COPY 505
#define IDC_SYNTAX_COMMENTS 506
#define IDC_SYNTAX_NAME 507
#define IDC_SYNTAX_USER_FUNCTIONS 700
#define IDC_SYNTAX_USER_SUBS 701

// Dialog "TemplateDlg": the label the program sets and the name (Generate
// is IDOK, Quit IDCANCEL).
#define IDC_TEMPLATE_NAME 509
#define IDC_TEMPLATE_LABEL 510
