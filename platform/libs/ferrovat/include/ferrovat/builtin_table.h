// The one table of the script language's built-in functions and command
// statements, shared by the compiler's system library (names, argument counts
// and types, defaults of omitted arguments) and the runtime's interpreter
// (codes, argument order and result types, how a command statement pops its
// arguments). Each row names its code: BuiltinCode for the functions,
// ActionCode for the commands.
//
// A function's code is the number the interpreter executes for CALL_FUNCTION;
// a command's code is the number it executes for CALL_COMMAND and the action
// code of the keyword. Argument letters, in script order:
//   S  a string of at most 255 characters
//   N  a 32-bit integer (a real is truncated toward zero)
//   X  a number whose type is kept (computed as a real where the built-in
//      works in reals)
//   C  a character: a string gives its first character, a number its code
//   V  a record variable passed by reference (its offset and size travel on
//      the interpreter's reference stack, where only a record's push puts
//      them); the compiler refuses any other argument
//   A  any one argument (SIZEOF: a variable, a value or an array)
// Result letters: N integer, S string, R real. A function whose result is a
// string has a name that ends in "$".
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

// X(code, identifier, name, arguments, result): the identifier names the
// code in BuiltinCode; the name is the one scripts write.
#define FOR_EACH_BUILTIN_FUNCTION(X) \
    X(1001, GetCurText, "GetCurText$", "S", 'S')                         \
    X(1002, GetText, "GetText$", "SNN", 'S')                             \
    X(1003, GetCheck, "GetCheck", "S", 'N')                              \
    X(1004, Asc, "ASC", "S", 'N')                                        \
    X(1005, Chr, "CHR$", "N", 'S')                                       \
    X(1006, Str, "STR$", "X", 'S')                                       \
    X(1007, Val, "Val", "S", 'R')                                        \
    X(1008, Len, "LEN", "S", 'N')                                        \
    X(1009, Space, "SPACE$", "N", 'S')                                   \
    X(1010, String, "STRING$", "NC", 'S')                                \
    X(1011, Left, "LEFT$", "SN", 'S')                                    \
    X(1012, Right, "RIGHT$", "SN", 'S')                                  \
    X(1013, Mid, "MID$", "SNN", 'S')                                     \
    X(1014, InStr, "INSTR", "SS", 'N')                                   \
    X(1015, InStrFrom, "InStrFrom", "NSS", 'N')                          \
    X(1016, LTrim, "LTRIM$", "S", 'S')                                   \
    X(1017, RTrim, "RTRIM$", "S", 'S')                                   \
    X(1018, Date, "DATE$", "", 'S')                                      \
    X(1019, Time, "TIME$", "", 'S')                                      \
    X(1020, DbfLocateToForm, "DbfLocateToForm", "NSN", 'N')              \
    X(1021, DdeInitiate, "DdeInitiate", "SS", 'N')                       \
    X(1022, DdeTerminate, "DdeTerminate", "N", 'N')                      \
    X(1023, DdeSendCommand, "DdeSendCommand", "NS", 'N')                 \
    X(1024, DdeRequest, "DdeRequest$", "NS", 'S')                        \
    X(1025, DdePoke, "DdePoke", "NSS", 'N')                              \
    X(1026, DdeClipboardLink, "DdeClipboardLink$", "", 'S')              \
    X(1027, DdeHotLink, "DdeHotLink", "SSN", 'N')                        \
    X(1028, DdeTerminateLink, "DdeTerminateLink", "N", 'N')              \
    X(1029, DdeRequestLink, "DdeRequestLink", "SSN", 'N')                \
    X(1030, DdePokeLink, "DdePokeLink", "SS", 'N')                       \
    X(1031, SetText, "SetText", "SS", 'N')                               \
    X(1032, SetCellText, "SetCellText", "SSNN", 'N')                     \
    X(1033, GetCurRow, "GetCurRow", "S", 'N')                            \
    X(1034, GetCurCol, "GetCurCol", "S", 'N')                            \
    X(1035, GetRowCount, "GetRowCount", "S", 'N')                        \
    X(1036, GetColCount, "GetColCount", "S", 'N')                        \
    X(1037, SetCurPos, "SetCurPos", "SNN", 'N')                          \
    X(1038, AddLine, "AddLine", "SS", 'N')                               \
    X(1039, InsertLine, "InsertLine", "SSN", 'N')                        \
    X(1040, DeleteLine, "DeleteLine", "SN", 'N')                         \
    X(1041, FindFile, "FindFile$", "S", 'S')                             \
    X(1042, SetColWidth, "SetColWidth", "SNN", 'N')                      \
    X(1043, GetColWidth, "GetColWidth", "SN", 'N')                       \
    X(1044, SetRowHeight, "SetRowHeight", "SNN", 'N')                    \
    X(1045, GetRowHeight, "GetRowHeight", "SN", 'N')                     \
    X(1046, SetString, "SetString", "SS", 'N')                           \
    X(1047, GetString, "GetString$", "S", 'S')                           \
    X(1048, SetVal, "SetVal", "SX", 'N')                                 \
    X(1049, GetVal, "GetVal", "S", 'R')                                  \
    X(1050, TimerStart, "TimerStart", "N", 'N')                          \
    X(1051, TimerStop, "TimerStop", "N", 'N')                            \
    X(1052, ChDir, "ChDir", "S", 'N')                                    \
    X(1053, Kill, "Kill", "S", 'N')                                      \
    X(1054, MkDir, "MkDir", "S", 'N')                                    \
    X(1055, RenameFile, "RenameFile", "SS", 'N')                         \
    X(1056, RmDir, "RmDir", "S", 'N')                                    \
    X(1057, Shell, "Shell", "SN", 'N')                                   \
    X(1058, UCase, "UCASE$", "S", 'S')                                   \
    X(1059, LCase, "LCASE$", "S", 'S')                                   \
    X(1060, MsgBox, "MsgBox", "SSN", 'N')                                \
    X(1061, GetFormTitle, "GetFormTitle$", "", 'S')                      \
    X(1062, DbfOpen, "DbfOpen", "S", 'N')                                \
    X(1063, DbfClose, "DbfClose", "N", 'N')                              \
    X(1064, DbfMove, "DbfMove", "NS", 'N')                               \
    X(1065, DbfLocate, "DbfLocate", "NNSN", 'N')                         \
    X(1066, DbfGoto, "DbfGoto", "NN", 'N')                               \
    X(1067, DbfWrite, "DbfWrite", "N", 'N')                              \
    X(1068, DbfGetField, "DbfGetField$", "NN", 'S')                      \
    X(1069, DbfFieldName, "DbfFieldName$", "NN", 'S')                    \
    X(1070, DbfFieldNumber, "DbfFieldNumber", "NS", 'N')                 \
    X(1071, DbfFieldCount, "DbfFieldCount", "N", 'N')                    \
    X(1072, DbfFieldType, "DbfFieldType$", "NN", 'S')                    \
    X(1073, DbfFieldWidth, "DbfFieldWidth", "NN", 'N')                   \
    X(1074, DbfFieldDecimals, "DbfFieldDecimals", "NN", 'N')             \
    X(1075, DbfDefineField, "DbfDefineField", "SSNN", 'N')               \
    X(1076, DbfCreate, "DbfCreate", "S", 'N')                            \
    X(1077, DbfGenerateForm, "DbfGenerateForm", "SS", 'N')               \
    X(1078, CurDir, "CurDir$", "S", 'S')                                 \
    X(1079, FileDialog, "FileDialog$", "SSSN", 'S')                      \
    X(1080, DbfPutField, "DbfPutField", "NNS", 'N')                      \
    X(1081, DbfRecordCount, "DbfRecordCount", "N", 'N')                  \
    X(1082, SqlGetText, "SqlGetText$", "N", 'S')                         \
    X(1083, SqlOpenSession, "SqlOpenSession", "SSSS", 'N')               \
    X(1084, PadText, "PadText$", "SNS", 'S')                             \
    X(1085, DbfCreateIndex, "DbfCreateIndex", "SSNS", 'N')               \
    X(1086, DbfOpenIndex, "DbfOpenIndex", "S", 'N')                      \
    X(1087, DbfCloseIndex, "DbfCloseIndex", "N", 'N')                    \
    X(1088, DbfAddKey, "DbfAddKey", "NSN", 'N')                          \
    X(1089, DbfDeleteKey, "DbfDeleteKey", "NSN", 'N')                    \
    X(1090, DbfIndexMove, "DbfIndexMove$", "NS", 'S')                    \
    X(1091, DbfIndexSeek, "DbfIndexSeek$", "NS", 'S')                    \
    X(1092, DbfIndexRecno, "DbfIndexRecno", "N", 'N')                    \
    X(1093, DbfIndexExpression, "DbfIndexExpression$", "N", 'S')         \
    X(1094, DbfIndexKeyLength, "DbfIndexKeyLength", "N", 'N')            \
    X(1095, FindInRow, "FindInRow", "SSNN", 'N')                         \
    X(1096, FindInColumn, "FindInColumn", "SSNN", 'N')                   \
    X(1097, IsHidden, "IsHidden", "S", 'N')                              \
    X(1098, AddColumn, "AddColumn", "SS", 'N')                           \
    X(1099, InsertColumn, "InsertColumn", "SSN", 'N')                    \
    X(1100, DeleteColumn, "DeleteColumn", "SN", 'N')                     \
    X(1101, FileCopy, "FileCopy", "SS", 'N')                             \
    X(1102, SqlExecuteAll, "SqlExecuteAll", "NSS", 'N')                  \
    X(1103, SqlFetchInto, "SqlFetchInto", "NSN", 'N')                    \
    X(1104, HiWord, "HIWORD", "N", 'N')                                  \
    X(1105, LoWord, "LOWORD", "N", 'N')                                  \
    X(1106, MakeLong, "MAKELONG", "NN", 'N')                             \
    X(1107, ModulePath, "ModulePath$", "", 'S')                          \
    X(1108, SqlCloseSession, "SqlCloseSession", "N", 'N')                \
    X(1109, SqlExecute, "SqlExecute", "NSS", 'N')                        \
    X(1110, StoreGlobal, "StoreGlobal", "SV", 'N')                       \
    X(1111, LoadGlobal, "LoadGlobal", "SV", 'N')                         \
    X(1112, DiskFree, "DiskFree", "S", 'N')                              \
    X(1113, Overwrite, "Overwrite$", "SNSN", 'S')                        \
    X(1114, DbfDelete, "DbfDelete", "NN", 'N')                           \
    X(1115, DbfRecall, "DbfRecall", "NN", 'N')                           \
    X(1116, DbfIsDeleted, "DbfIsDeleted", "N", 'N')                      \
    X(1117, PrintFile, "PrintFile", "SN", 'N')                           \
    X(1118, FileOpen, "FileOpen", "SN", 'N')                             \
    X(1119, FileClose, "FileClose", "N", 'N')                            \
    X(1120, FileSeek, "FileSeek", "NNN", 'N')                            \
    X(1121, FileReadChar, "FileReadChar$", "N", 'S')                     \
    X(1122, FileReadLine, "FileReadLine$", "N", 'S')                     \
    X(1123, FileReadBytes, "FileReadBytes", "NV", 'N')                   \
    X(1124, FileWriteChar, "FileWriteChar", "NS", 'N')                   \
    X(1125, FileWriteLine, "FileWriteLine", "NS", 'N')                   \
    X(1126, FileWriteBytes, "FileWriteBytes", "NV", 'N')                 \
    X(1127, SizeOf, "SIZEOF", "A", 'N')                                  \
    X(1128, CopyToClipboard, "CopyToClipboard", "S", 'N')                \
    X(1129, PasteFromClipboard, "PasteFromClipboard", "S", 'N')          \
    X(1130, FileEOF, "FileEOF", "N", 'N')                                \
    X(1131, SqlGenerateForm, "SqlGenerateForm", "SNS", 'N')              \
    X(1132, EvaluateFields, "EvaluateFields", "S", 'N')                  \
    X(1133, EnableControlChecked, "EnableControlChecked", "S", 'N')      \
    X(1134, EnableControl, "EnableControl", "S", 'N')                    \
    X(1135, DisableControl, "DisableControl", "S", 'N')                  \
    X(1136, FormAddLookup, "FormAddLookup", "SSS", 'N')                  \
    X(1137, FormRowCount, "FormRowCount", "", 'N')                       \
    X(1138, PrintQueryReport, "PrintQueryReport", "NSSN", 'N')           \
    X(1139, PrintObjectReport, "PrintObjectReport", "SSN", 'N')          \
    X(1140, Rgb, "RGB", "NNN", 'N')                                      \
    X(1141, SetBackColor, "SetBackColor", "SN", 'N')                     \
    X(1142, SetTextColor, "SetTextColor", "SN", 'N')                     \
    X(1143, SetTextFlags, "SetTextFlags", "SN", 'N')                     \
    X(1144, Format, "FORMAT$", "XNN", 'S')                               \
    X(1145, Abs, "ABS", "X", 'R')                                        \
    X(1146, Sgn, "SGN", "X", 'R')                                        \
    X(1147, Sqr, "SQR", "X", 'R')                                        \
    X(1148, Cos, "COS", "X", 'R')                                        \
    X(1149, Sin, "SIN", "X", 'R')                                        \
    X(1150, Tan, "TAN", "X", 'R')                                        \
    X(1151, Atn, "ATN", "X", 'R')                                        \
    X(1152, Exp, "EXP", "X", 'R')                                        \
    X(1153, Log, "LOG", "X", 'R')                                        \
    X(1154, Fix, "FIX", "X", 'R')                                        \
    X(1155, Int, "INT", "X", 'R')                                        \
    X(1156, Rnd, "RND", "", 'R')                                         \
    X(1157, Randomize, "RANDOMIZE", "X", 'R')                            \
    X(1158, SqlFirstStatus, "SqlFirstStatus", "N", 'N')                  \
    X(1159, SqlFirstRequest8, "SqlFirstRequest8", "N", 'N')              \
    X(1160, SqlFirstRequest7, "SqlFirstRequest7", "N", 'N')              \
    X(1161, MoveObject, "MoveObject", "SNN", 'N')                        \
    X(1162, GetObjectPos, "GetObjectPos", "S", 'N')                      \
    X(1163, SizeObject, "SizeObject", "SNN", 'N')                        \
    X(1164, GetObjectSize, "GetObjectSize", "S", 'N')                    \
    X(1165, MoveForm, "MoveForm", "NN", 'N')                             \
    X(1166, GetFormPos, "GetFormPos", "", 'N')                           \
    X(1167, SizeForm, "SizeForm", "NN", 'N')                             \
    X(1168, GetFormSize, "GetFormSize", "", 'N')                         \
    X(1169, GetClientSize, "GetClientSize", "", 'N')                     \
    X(1170, GetScreenSize, "GetScreenSize", "", 'N')                     \
    X(1171, SetSeparator, "SetSeparator$", "S", 'S')                     \
    X(1172, SqlQuote, "SqlQuote$", "SS", 'S')                            \
    X(1173, DbfTableRequest, "DbfTableRequest", "NN", 'N')               \
    X(1174, DbfIndexRequest, "DbfIndexRequest", "NN", 'N')               \
    X(1175, DbfTableRequestExt, "DbfTableRequestExt", "NNNN", 'N')       \
    X(1176, DbfTableRelease, "DbfTableRelease", "NN", 'N')               \
    X(1177, DbfIndexRelease, "DbfIndexRelease", "NN", 'N')               \
    X(1178, Compress, "Compress", "SSS", 'N')                            \
    X(1179, Expand, "Expand", "SSS", 'N')                                \
    X(1180, DbfSetOpenMode, "DbfSetOpenMode", "N", 'N')                  \
    X(1181, EnableZoom, "EnableZoom", "N", 'N')                          \
    X(1182, WinGetHandle, "WinGetHandle", "S", 'N')                      \
    X(1183, WinGetParent, "WinGetParent", "N", 'N')                      \
    X(1184, PopupAtObject, "PopupAtObject", "S", 'N')                    \
    X(1185, RaiseEvent, "RaiseEvent", "NSNN", 'N')                       \
    X(1186, SetCurrentForm, "SetCurrentForm", "N", 'N')                  \
    X(1187, EnableDataDisplay, "EnableDataDisplay", "N", 'N')            \
    X(1188, Environ, "ENVIRON$", "S", 'S')                               \
    X(1189, FieldsToListRow, "FieldsToListRow", "SN", 'N')               \
    X(1190, ListRowToFields, "ListRowToFields", "SN", 'N')               \
    X(1191, GetFocus, "GetFocus$", "", 'S')                              \
    X(1192, SetSelection, "SetSelection", "SNNN", 'N')                   \
    X(1193, ReplaceSelection, "ReplaceSelection", "SS", 'N')             \
    X(1194, GetKeyState, "GetKeyState", "N", 'N')                        \
    X(1195, EnableKeyEvents, "EnableKeyEvents", "N", 'N')                \
    X(1196, SqlExecStatement, "SqlExecStatement", "NS", 'N')             \
    X(1197, SqlFetchIntoObject, "SqlFetchIntoObject", "NS", 'N')         \
    X(1198, SqlOpenCursor, "SqlOpenCursor", "N", 'N')                    \
    X(1199, SqlCloseCursor, "SqlCloseCursor", "N", 'N')                  \
    X(1200, SqlCommit, "SqlCommit", "N", 'N')                            \
    X(1201, SqlRollback, "SqlRollback", "N", 'N')                        \
    X(1202, RefuseClose, "RefuseClose", "", 'N')                         \
    X(1203, FormGotoRow, "FormGotoRow", "N", 'N')                        \
    X(1204, ReportCall9, "ReportCall9", "SNNN", 'N')                     \
    X(1205, ReportCall10, "ReportCall10", "", 'N')                       \
    X(1206, ReportCall16, "ReportCall16", "NNNN", 'N')                   \
    X(1207, ReportCall13, "ReportCall13", "", 'N')                       \
    X(1208, ReportPrinterDC, "ReportPrinterDC", "", 'N')                 \
    X(1209, ReportCall18, "ReportCall18", "SNN", 'N')                    \
    X(1210, ReportCall23, "ReportCall23", "NNN", 'N')                    \
    X(1211, ReportCall24, "ReportCall24", "", 'N')                       \
    X(1212, ReportCall17, "ReportCall17", "NN", 'N')                     \
    X(1213, ReportCall14, "ReportCall14", "", 'N')                       \
    X(1214, ReportCall15, "ReportCall15", "NN", 'N')                     \
    X(1215, ReportCall22, "ReportCall22", "", 'N')                       \
    X(1216, ReportCall12, "ReportCall12", "SN", 'N')                     \
    X(1217, ReportCall19, "ReportCall19", "S", 'N')                      \
    X(1218, ReportCall20, "ReportCall20", "SN", 'N')                     \
    X(1219, ReportCall21, "ReportCall21", "NN", 'N')                     \
    X(1220, PrintObject, "PrintObject", "S", 'N')                        \
    X(1221, EnableObject, "EnableObject", "S", 'N')                      \
    X(1222, DisableObject, "DisableObject", "S", 'N')                    \
    X(1223, LoadLibrary, "LoadLibrary", "S", 'N')                        \
    X(1224, FreeLibrary, "FreeLibrary", "N", 'N')                        \
    X(1225, MemAlloc, "MemAlloc", "N", 'N')                              \
    X(1226, MemFree, "MemFree", "N", 'N')                                \
    X(1227, PeekByte, "PeekByte", "NN", 'N')                             \
    X(1228, MemCopy, "MemCopy", "NNN", 'N')                              \
    X(1229, AddressAdd, "AddressAdd", "NN", 'N')                         \
    X(1230, SqlSendNamedValue, "SqlSendNamedValue", "NNSNN", 'N')        \
    X(1231, SqlRequest22, "SqlRequest22$", "NNN", 'S')                   \
    X(1232, SqlRequest23, "SqlRequest23", "NN", 'N')                     \
    X(1233, SqlRequest24, "SqlRequest24", "NN", 'N')                     \
    X(1234, SqlRequest26, "SqlRequest26", "NN", 'R')                     \
    X(1235, SqlRequest25, "SqlRequest25", "NN", 'N')                     \
    X(1236, SqlTextRequest, "SqlTextRequest", "NSSN", 'N')               \
    X(1237, SqlTextRequestInto, "SqlTextRequestInto", "NSS", 'N')        \
    X(1238, SqlRequest29Into, "SqlRequest29Into", "NSN", 'N')            \
    X(1239, Command, "COMMAND$", "", 'S')                                \
    X(1240, PopupAtNamedObject, "PopupAtNamedObject", "SS", 'N')         \
    X(1241, CopyValue, "CopyValue", "SS", 'N')                           \
    X(1242, CopyValueToForm, "CopyValueToForm", "NSNS", 'N')             \
    X(1243, GetDropRecord, "GetDropRecord", "N", 'N')                    \
    X(1244, GetPaintStruct, "GetPaintStruct", "N", 'N')                  \
    X(1245, SelectItem, "SelectItem", "SN", 'N')                         \
    X(1246, DeselectItem, "DeselectItem", "SN", 'N')                     \
    X(1247, IsItemSelected, "IsItemSelected", "SN", 'N')                 \
    X(1248, SelectedCount, "SelectedCount", "S", 'N')                    \
    X(1249, SqlBegin, "SqlBegin", "N", 'N')                              \
    X(1250, DrawChart, "DrawChart", "SSSNSS", 'N')                       \
    X(1251, PanelAccess, "PanelAccess", "NNSNSS", 'N')                   \
    X(1252, PanelLink, "PanelLink", "NNSS", 'N')                         \
    X(1253, PanelRowCount, "PanelRowCount", "N", 'N')                    \
    X(1254, PanelGotoRow, "PanelGotoRow", "NN", 'N')                     \
    X(1255, PanelAddLookup, "PanelAddLookup", "NNSSS", 'N')              \
    X(1256, PanelRequest, "PanelRequest", "N", 'N')                      \
    X(1257, PanelNext, "PanelNext", "N", 'N')                            \
    X(1258, PanelPrior, "PanelPrior", "N", 'N')                          \
    X(1259, PanelFirst, "PanelFirst", "N", 'N')                          \
    X(1260, PanelLast, "PanelLast", "N", 'N')                            \
    X(1261, PanelRerunRequest, "PanelRerunRequest", "N", 'N')            \
    X(1262, PanelCurrentRow, "PanelCurrentRow", "N", 'N')                \
    X(1263, PanelDeleteRow, "PanelDeleteRow", "N", 'N')                  \
    X(1264, PanelClear, "PanelClear", "N", 'N')                          \
    X(1265, PanelCancelEvent, "PanelCancelEvent", "N", 'N')              \
    X(1266, PanelQueryByForm, "PanelQueryByForm", "N", 'N')              \
    X(1267, PanelBuildSelect, "PanelBuildSelect", "N", 'N')              \
    X(1268, PanelRunRequest, "PanelRunRequest", "N", 'N')                \
    X(1269, PanelSetWhere, "PanelSetWhere", "NS", 'N')                   \
    X(1270, PanelSetOrderBy, "PanelSetOrderBy", "NS", 'N')               \
    X(1271, PanelGetWhere, "PanelGetWhere$", "N", 'S')                   \
    X(1272, PanelGetOrderBy, "PanelGetOrderBy$", "N", 'S')               \
    X(1273, PanelLastError, "PanelLastError", "N", 'N')                  \
    X(1274, PanelState, "PanelState", "N", 'N')                          \
    X(1275, PanelSetOptions, "PanelSetOptions", "NN", 'N')               \
    X(1276, PanelApplyChanges, "PanelApplyChanges", "NN", 'N')           \
    X(1277, AddObject, "AddObject", "NSNN", 'N')                         \
    X(1278, DeleteObject, "DeleteObject", "NS", 'N')                     \
    X(1279, CopyObject, "CopyObject", "NSNSNN", 'N')                     \
    X(1280, SetValueFromBuffer, "SetValueFromBuffer", "NSNN", 'N')       \
    X(1281, GetValueLength, "GetValueLength", "NS", 'N')                 \
    X(1282, GetValueToBuffer, "GetValueToBuffer", "NSN", 'N')            \
    X(1283, ParseRecord, "ParseRecord", "SN", 'N')                       \
    X(1284, SendMessage, "SendMessage", "NNNN", 'N')                     \
    X(1285, SendObjectMessage, "SendObjectMessage", "SNNN", 'N')         \
    X(1286, SetScrollRange, "SetScrollRange", "SNN", 'N')                \
    X(1287, GetScrollRange, "GetScrollRange", "S", 'N')                  \
    X(1288, SelectCells, "SelectCells", "SNNNN", 'N')                    \
    X(1289, GetSelStart, "GetSelStart", "S", 'N')                        \
    X(1290, GetSelEnd, "GetSelEnd", "S", 'N')                            \
    X(1291, GetProperty, "GetProperty", "SN", 'N')                       \
    X(1292, SetProperty, "SetProperty", "SNN", 'N')                      \
    X(1293, GetTextProperty, "GetTextProperty$", "SN", 'S')              \
    X(1294, SetTextProperty, "SetTextProperty", "SNS", 'N')              \
    X(1295, MdiCloseAll, "MdiCloseAll", "", 'N')                         \
    X(1296, MdiCloseActive, "MdiCloseActive", "", 'N')                   \
    X(1297, MdiGetActive, "MdiGetActive", "", 'N')                       \
    X(1298, MdiActivate, "MdiActivate", "N", 'N')                        \
    X(1299, MdiShow, "MdiShow", "NN", 'N')                               \
    X(1300, SqlSessionKind, "SqlSessionKind", "N", 'N')                  \
    X(1301, SqlRequest32, "SqlRequest32", "NN", 'N')                     \
    X(1302, SqlPost31, "SqlPost31", "N", 'N')                            \
    X(1303, SqlSessionText35, "SqlSessionText35$", "N", 'S')             \
    X(1304, PanelFree, "PanelFree", "N", 'N')                            \
    X(1305, PanelUnlink, "PanelUnlink", "N", 'N')                        \
    X(1306, PanelLinkDisplay, "PanelLinkDisplay", "NNSSNS", 'N')         \
    X(1307, GenerateForm, "GenerateForm", "SS", 'N')                     \
    X(1308, CloseForm, "CloseForm", "N", 'N')                            \
    X(1309, SqlReadLongToFile, "SqlReadLongToFile", "NSSSS", 'N')        \
    X(1310, SqlWriteLongFromFile, "SqlWriteLongFromFile", "NSSSS", 'N')  \
    X(1311, ExtractIcon, "ExtractIcon", "SN", 'N')                       \
    X(1312, SetFormIcon, "SetFormIcon", "N", 'N')                        \
    X(1313, SaveForm, "SaveForm", "NS", 'N')                            

// X(code, identifier, keyword, arguments, pops, limit, ends_run): the
// identifier names the code in ActionCode; the arguments are those a command
// statement takes, in script order. The runtime pops them last first, as
// `pops` says (CommandPops), and cuts each text to `limit` characters;
// `ends_run` ends the script's run after the command. The keywords of 2001
// to 2068 are the action keyword table in its order; 2071 stands for any
// other word, a procedure name, and has no keyword.
#define FOR_EACH_SYSTEM_COMMAND(X) \
    X(2001, Chain, "CHAIN", "S", Second, 120, true)                  \
    X(2002, Run, "RUN", "SS", Both, 120, false)                      \
    X(2003, Print, "PRINT", "", None, 120, false)                    \
    X(2004, Close, "CLOSE", "", None, 120, true)                     \
    X(2005, Display, "DISPLAY", "SS", Both, 255, false)              \
    X(2006, Load, "LOAD", "SS", Both, 120, false)                    \
    X(2007, Save, "SAVE", "SS", Both, 120, false)                    \
    X(2008, ExcelRequest, "EXCELREQUEST", "SS", Both, 120, false)    \
    X(2009, ExcelPoke, "EXCELPOKE", "SS", Both, 120, false)          \
    X(2010, DdeExecute, "DDEEXECUTE", "SS", Both, 120, false)        \
    X(2011, Message, "MESSAGE", "SS", Both, 120, false)              \
    X(2012, Popup, "POPUP", "S", Second, 120, false)                 \
    X(2013, Clear, "CLEAR", "S", First, 120, false)                  \
    X(2014, Click, "CLICK", "S", First, 120, false)                  \
    X(2015, DbAccess, "DBACCESS", "S", Second, 120, false)           \
    X(2016, DbOpen, "DBOPEN", "S", Second, 120, false)               \
    X(2017, DbClose, "DBCLOSE", "", None, 120, false)                \
    X(2018, DbFirst, "DBFIRST", "", None, 120, false)                \
    X(2019, DbLast, "DBLAST", "", None, 120, false)                  \
    X(2020, DbPrior, "DBPRIOR", "", None, 120, false)                \
    X(2021, DbNext, "DBNEXT", "", None, 120, false)                  \
    X(2022, DbWrite, "DBWRITE", "", None, 120, false)                \
    X(2023, DbAppend, "DBAPPEND", "", None, 120, false)              \
    X(2024, DbCur, "DBCUR", "", None, 120, false)                    \
    X(2025, SetFocus, "SETFOCUS", "S", First, 120, false)            \
    X(2026, Show, "SHOW", "S", First, 120, false)                    \
    X(2027, Hide, "HIDE", "S", First, 120, false)                    \
    X(2028, SetCheck, "SETCHECK", "SS", Both, 120, false)            \
    X(2029, Uncheck, "UNCHECK", "S", First, 120, false)              \
    X(2030, SqlConnect, "SQLCONNECT", "", None, 120, false)          \
    X(2031, SqlRequest, "SQLREQUEST", "SS", Both, 255, false)        \
    X(2032, FileList, "FILELIST", "SS", Both, 120, false)            \
    X(2033, Beep, "BEEP", "N", Number, 120, false)                   \
    X(2034, WinEnable, "WINENABLE", "", None, 120, false)            \
    X(2035, WinDisable, "WINDISABLE", "", None, 120, false)          \
    X(2036, WinShow, "WINSHOW", "", None, 120, false)                \
    X(2037, WinHide, "WINHIDE", "", None, 120, false)                \
    X(2038, SetTitle, "SETTITLE", "S", Second, 120, false)           \
    X(2039, ZoomEffect, "ZOOMEFFECT", "SS", Both, 120, false)        \
    X(2040, WordRequest, "WORDREQUEST", "SS", Both, 120, false)      \
    X(2041, WordPoke, "WORDPOKE", "SS", Both, 120, false)            \
    X(2042, ModalPopup, "MODALPOPUP", "S", Second, 120, false)       \
    X(2043, DirList, "DIRLIST", "SS", Both, 120, false)              \
    X(2044, EditCut, "EDITCUT", "S", First, 120, false)              \
    X(2045, EditCopy, "EDITCOPY", "S", First, 120, false)            \
    X(2046, EditPaste, "EDITPASTE", "S", First, 120, false)          \
    X(2047, EditClear, "EDITCLEAR", "S", First, 120, false)          \
    X(2048, EditUndo, "EDITUNDO", "S", First, 120, false)            \
    X(2049, ExitWindows, "EXITWINDOWS", "", None, 120, false)        \
    X(2050, WaitCursor, "WAITCURSOR", "N", WaitDigit, 120, false)    \
    X(2051, FormRequest, "FORMREQUEST", "", None, 120, false)        \
    X(2052, FormUpdate, "FORMUPDATE", "NSS", FormDigit, 255, false)  \
    X(2053, FormDelete, "FORMDELETE", "NSS", FormDigit, 255, false)  \
    X(2054, FormNext, "FORMNEXT", "", None, 120, false)              \
    X(2055, FormPrior, "FORMPRIOR", "", None, 120, false)            \
    X(2056, FormClear, "FORMCLEAR", "", None, 120, false)            \
    X(2057, SqlAccess, "SQLACCESS", "SS", Both, 255, false)          \
    X(2058, FormFirst, "FORMFIRST", "", None, 120, false)            \
    X(2059, FormLast, "FORMLAST", "", None, 120, false)              \
    X(2060, FormInsert, "FORMINSERT", "NSS", FormDigit, 255, false)  \
    X(2061, ObjectList, "OBJECTLIST", "SS", Both, 120, false)        \
    X(2062, Delay, "DELAY", "N", Number, 120, false)                 \
    X(2063, SendClick, "SENDCLICK", "S", First, 120, false)          \
    X(2064, Popin, "POPIN", "SS", Both, 120, false)                  \
    X(2065, SqlConnect2, "SQLCONNECT2", "N", Number, 120, false)     \
    X(2066, MdiCascade, "MDICASCADE", "", None, 120, false)          \
    X(2067, MdiTile, "MDITILE", "", None, 120, false)                \
    X(2068, MdiArrange, "MDIARRANGE", "", None, 120, false)          \
    X(2069, Script, "SCRIPT", "", None, 120, false)                  \
    X(2070, CScript, "CSCRIPT", "", None, 120, false)                \
    X(2071, ProcedureName, "", "", None, 120, false)                

// The code of each built-in function by its identifier.
enum class BuiltinCode : uint16_t {
// Each expansion of the list defines its own X and drops it straight after, so that the next can
// define X anew. Here a row keeps only its code and identifier: X(1004, Asc, "ASC", "S", 'N')
// becomes Asc = 1004, and the preprocessor discards the other columns. A row added at the end of
// the list thus gives the enumerator, the table row and the upper range limit at once, with
// nothing to edit further down.
#define X(code, identifier, name, arguments, result) identifier = code,
    // The enumeration is scoped, so identifiers such as Log, Time or SendMessage do not enter the
    // global namespace, where library functions may have the same names. A scoped value does not
    // turn into a number by itself either; code_of does that.
    FOR_EACH_BUILTIN_FUNCTION(X)
#undef X
};

// The runtime's action codes: 2000 plus the keyword's place in the command
// table (2001 "CHAIN" to 2068 "MDIARRANGE"), 2069 "SCRIPT", 2070 "CSCRIPT",
// 2071 any other word (a procedure name); 0 no action.
enum class ActionCode : uint16_t {
    // Written by hand because it has no row in the command list. It lies below the first command
    // code, so find_system_command answers nullptr for it.
    None = 0,
// Keeps the first two columns again: the row of BEEP becomes Beep = 2033. The words in the pops
// column are discarded before the compiler sees them, which is why CommandPops may be declared
// after this enumeration. The None of that column and the enumerator None above do not meet for
// the same reason.
#define X(code, identifier, keyword, arguments, pops, limit, ends_run) identifier = code,
    FOR_EACH_SYSTEM_COMMAND(X)
#undef X
};

// The number of a built-in function or command, as scripts and files carry it.
constexpr uint16_t code_of(BuiltinCode function)
{
    // The cast is needed because a scoped enumeration has no implicit conversion to a number. It
    // loses nothing, since the underlying type is uint16_t as well: code_of(BuiltinCode::Asc) is
    // 1004.
    return static_cast<uint16_t>(function);
}
constexpr uint16_t code_of(ActionCode command)
{
    // The overload is picked by the type of the enumerator, so a caller cannot pass a bare number.
    // Function codes run from 1001 to 1313 and command codes from 2001 to 2071, so a result from
    // one overload never equals a table code from the other.
    return static_cast<uint16_t>(command);
}

// What a command statement pops, top first.
enum class CommandPops : uint8_t {
    // The four commands of the word "None" kind seen in a session, such as DBFIRST or FORMNEXT,
    // take no arguments; the compile-time check below ties that to the letters of their rows.
    None,       // nothing
    // Takes the same single "S" as First. The two differ in which of the command's two texts
    // receives the popped string, so changing one for the other keeps the argument count but moves
    // the text.
    Second,     // the second text
    First,      // the first text
    // Corresponds to the letters "SS". The script gives the first text and then the second, so a
    // stack hands them back the other way round.
    Both,       // the second text, then the first
    // The script's "N" reaches the command as text: an argument of 15 arrives as the two
    // characters "15".
    Number,     // a number, written into the second text with "%ld"
    // Differs from Number in that the value is brought into a fixed range first, so the text is
    // one digit long whatever the script gave.
    WaitDigit,  // a number, 0 to 4 (else 4), as one digit in the second text
    // Corresponds to "NSS": the number is the first argument in the script and therefore the last
    // one popped. A number of 3 with a first text of "abc" gives "3abc".
    FormDigit,  // the second text, the first, a number 0 to 9 (else 0) put before the first
};

// One row of the function table. The views refer to string literals, which last as long as the
// program, so a row owns nothing and may be copied freely. Rows are filled by position from the X
// macro, so the order of the fields must match the order inside its braces; name and arguments
// have the same type, and the types would not show that the two were swapped.
struct BuiltinFunction {
    // Also fixes the row's place in the table: the row at index i must hold the first code plus i,
    // because lookups compute the index from the code.
    uint16_t code;
    // At most 20 characters and never empty. ferrovat.cpp also stores it in a string table behind
    // a single length byte, which such a name always fits.
    std::string_view name;
    // One letter for each argument, so the length of the view is the greatest number of arguments
    // a call may give: "SNN" means three. The letter at index i belongs to argument i + 1 where
    // arguments are counted from 1, as in OmittedArgument.
    std::string_view arguments;
    // One of N, S and R; result_type_code turns it into the compiler's number. It is S exactly
    // when the name ends in "$", which names_fit enforces.
    char result;
};

// One row of the command table, filled by position like BuiltinFunction. It has no result letter,
// since a command is a statement; in its place are the fields that tell the runtime how to take
// the arguments and what to do with the script's run afterwards.
struct SystemCommand {
    uint16_t code;
    // At most 12 characters, a length that "EXCELREQUEST" reaches. Unlike a function name it may
    // be empty, because the row for procedure names has no keyword of its own.
    std::string_view keyword;
    // Describes the same arguments as pops, but for the compiler's side: count and types come from
    // here. The two fields must agree, and commands_pop_their_arguments compares them.
    std::string_view arguments;
    // Carries more than the letters do: "S" alone does not say whether the text is the first or
    // the second, and "N" does not say how the number is written out.
    CommandPops pops;
    // From 1 to 255. The rows use 120, or 255 for commands such as SQLREQUEST and FORMUPDATE. The
    // one limit applies to both texts of a command.
    int limit;      // the length each text is cut to
    // Set for CHAIN and CLOSE only. Statements that follow either of them in the same run are not
    // reached.
    bool ends_run;  // the run ends after the command
};

// The kind is part of the key by which a default is found, together with the code and the argument
// number. As 7 is less than 8, sorting by kind puts the rows of the commands before those of the
// functions. The values are shared with the compiler, which passes them to SysDll_OptParam, so
// they cannot be renumbered here alone.
inline constexpr uint8_t command_symbol_kind = 7;
inline constexpr uint8_t function_symbol_kind = 8;

// Value of an omitted trailing argument: the compiler pushes it in place of
// the argument. kind is command_symbol_kind or function_symbol_kind (the
// compiler's symbol kinds); argument counts from 1.
struct OmittedArgument {
    // A row names an ActionCode and this constructor adds the matching kind, so kind and code
    // cannot disagree. {ActionCode::Beep, 1, false, 0, {}} is stored as kind 7, code 2033,
    // argument 1, number 0. In the initialisers, the name outside the parentheses is the field and
    // the one inside is the parameter. It has to be constexpr, because the table of defaults is a
    // compile-time constant.
    constexpr OmittedArgument(ActionCode command, uint8_t argument, bool is_text, int32_t value, std::string_view text)
        : kind(command_symbol_kind), code(code_of(command)), argument(argument), is_text(is_text),
          value(value), text(text)
    {
    }
    // The same for a function, chosen by the type of the first value in the row:
    // {BuiltinCode::Shell, 2, false, 1, {}} is stored as kind 8, code 1057, argument 2, number 1.
    constexpr OmittedArgument(BuiltinCode function, uint8_t argument, bool is_text, int32_t value,
                              std::string_view text)
        : kind(function_symbol_kind), code(code_of(function)), argument(argument), is_text(is_text),
          value(value), text(text)
    {
    }

    uint8_t kind;
    uint16_t code;
    // Counted from 1, while the letters of a row are indexed from 0: argument 2 of Shell is the
    // letter at index 1 of "SN", an N. Its default is a number accordingly.
    uint8_t argument;
    // Selects which of the next two fields holds the default. SysDll_OptParam answers 2 and copies
    // the text when it is set, and answers 1 and stores the number when it is not, so it should
    // agree with the argument's letter.
    bool is_text;
    // Meaningful only for a number default; rows with a text default put 0 here, and
    // SysDll_OptParam does not read it for them.
    int32_t value;
    // Meaningful only for a text default. ferrovat.cpp copies it into a buffer as long as the
    // longest text in the table, so a longer default makes every row of that copy longer.
    std::string_view text;
};

// Expands each row of the list into one braced entry and leaves out the identifier, which only the
// enumeration needs. The entries keep the order of the list, and position stands for code: index 3
// is code 1004, ASC. ferrovat.cpp builds its own table of argument shapes in the same order and
// takes the same index from its callers, so a row must not be moved or inserted in the middle.
inline constexpr BuiltinFunction builtin_functions[] = {
#define X(code, identifier, name, arguments, result) {code, name, arguments, result},
    FOR_EACH_BUILTIN_FUNCTION(X)
#undef X
};

// The list writes the pops column as a bare word, and the expansion puts CommandPops:: before it,
// so Both becomes CommandPops::Both. A word that is not an enumerator there does not compile. As
// with the functions, the place in the table stands for the code: index 32 is code 2033, BEEP.
inline constexpr SystemCommand system_commands[] = {
#define X(code, identifier, keyword, arguments, pops, limit, ends_run) \
    {code, keyword, arguments, CommandPops::pops, limit, ends_run},
    FOR_EACH_SYSTEM_COMMAND(X)
#undef X
};

// The four limits are read from the end rows rather than written as numbers, so they follow the
// table when rows are appended. They are true limits only while the codes ascend, which the
// assertions below establish. SysDll_Func reports the codes just outside them, 1000 and 1314.
inline constexpr uint16_t first_builtin_function = builtin_functions[0].code;
// With 313 rows the last index is 312, whose code is 1313.
inline constexpr uint16_t last_builtin_function = builtin_functions[std::size(builtin_functions) - 1].code;
inline constexpr uint16_t first_system_command = system_commands[0].code;
// With 71 rows the last index is 70, whose code is 2071. The row for procedure names is inside the
// range, so find_system_command answers it like a keyword's row.
inline constexpr uint16_t last_system_command = system_commands[std::size(system_commands) - 1].code;

// Optional trailing arguments. Keep them sorted by kind, code and argument.
inline constexpr OmittedArgument omitted_arguments[] = {
    {ActionCode::Run, 2, true, 0, ""},                 // RUN without parameters
    {ActionCode::SetCheck, 2, true, 0, ""},            // SETCHECK that unchecks nothing first
    {ActionCode::Beep, 1, false, 0, {}},               // BEEP of the default sound
    {BuiltinCode::Shell, 2, false, 1, {}},             // Shell shown normally
    {BuiltinCode::MsgBox, 3, false, 0, {}},            // MsgBox with an OK button and no icon
    {BuiltinCode::PrintFile, 2, false, 0, {}},         // PrintFile: the number is not used
    {BuiltinCode::SqlFirstStatus, 1, false, 0, {}},    // SqlFirstStatus: the number is not used
    {BuiltinCode::SqlFirstRequest7, 1, false, 0, {}},  // SqlFirstRequest7: the number is not used
    {BuiltinCode::WinGetHandle, 1, true, 0, ""},       // WinGetHandle(): the form window
};

namespace builtin_table_detail {
// Tells whether both tables are free of gaps, repeats and swapped rows, so that a code less the
// first code is the index of its row. It starts from the first row's own code, so it checks the
// sequence and not that it begins at 1001 or 2001.
constexpr bool codes_follow_each_other()
{
    uint16_t expected = first_builtin_function;
    // The comparison uses the value before the increment. If 1005 stood twice in a row, the second
    // would meet an expected 1006 and fail; if 1005 were left out, 1006 would meet an expected
    // 1005 and fail too.
    for (const auto& f : builtin_functions)
        if (f.code != expected++)
            return false;
    // The commands have a sequence of their own, so the count starts again instead of going on
    // from the last function.
    expected = first_system_command;
    for (const auto& c : system_commands)
        if (c.code != expected++)
            return false;
    return true;
}
// Tells whether the names keep to the lengths and the "$" rule. It runs in the compiler only,
// through the assertion below, so a bad row stops the build and costs nothing when a program runs.
constexpr bool names_fit()
{
    // The test for an empty name has to come first, since back() must not be called on an empty
    // view. The last test compares two truth values: "LEN" with N gives false and false and
    // passes, "LEFT$" with S gives true and true and passes, and "LEN" with S would give true and
    // false and be refused. The longest names, such as "SqlWriteLongFromFile", have exactly 20
    // characters.
    for (const auto& f : builtin_functions)
        if (f.name.empty() || f.name.size() > 20 || (f.result == 'S') != (f.name.back() == '$'))
            return false;
    // Only the upper length is tested here, because a command row without a keyword is allowed.
    // "EXCELREQUEST", with 12 characters, is just short enough.
    for (const auto& c : system_commands)
        if (c.keyword.size() > 12)
            return false;
    return true;
}
// The argument letters that a way of popping takes, in script order.
constexpr std::string_view popped_arguments(CommandPops pops)
{
    // There is no default label, so a compiler that warns about switches can point out a newly
    // added enumerator that has no case here. The returned views refer to literals and stay valid
    // after the call.
    switch (pops) {
    case CommandPops::None: return "";
    // Both ways take one text, so they share a result. The check built on this cannot tell them
    // apart: CHAIN with First in place of Second would still pass, and the choice has to be made
    // with care in the row itself.
    case CommandPops::Second:
    case CommandPops::First: return "S";
    case CommandPops::Both: return "SS";
    // Both take one number. How it is written out, in full or as a single digit, does not show in
    // the letters.
    case CommandPops::Number:
    case CommandPops::WaitDigit: return "N";
    // Script order, not the order of popping: the number comes first here although it leaves the
    // stack last. Writing the letters as popped, "SSN", would make the rows of FORMUPDATE,
    // FORMDELETE and FORMINSERT fail the check.
    case CommandPops::FormDigit: return "NSS";
    }
    // Reached only for a value that is none of the enumerators; it gives the function a result on
    // that path too.
    return {};
}
// Guards the agreement between the two sides that share a command's row. The compiler counts a
// statement's arguments by the letters, while the runtime pops them as pops says; if the two
// differed, values would be left on the stack or taken from below it.
constexpr bool commands_pop_their_arguments()
{
    // The views are compared by their characters, not by address, so equal letters from different
    // literals match. For FORMUPDATE, FormDigit gives "NSS", the row says "NSS" and the limit is
    // 255, so it passes. With Both it would give "SS" and the build would stop.
    for (const auto& c : system_commands)
        if (popped_arguments(c.pops) != c.arguments || c.limit < 1 || c.limit > 255)
            return false;
    return true;
}
}  // namespace builtin_table_detail

// The lookups below index the arrays by subtraction without looking at the code they find. A gap
// or a swapped row would make them return another function's row, so this has to hold before they
// can be relied on.
static_assert(builtin_table_detail::codes_follow_each_other(),
              "every code from the first to the last appears once, in order");
// Ties the number of rows to the range of codes: 1313 - 1001 + 1 is 313. It ensures that each code
// the range test of the lookup lets through has a row behind it.
static_assert(std::size(builtin_functions) == last_builtin_function - first_builtin_function + 1);
// The same for the commands: 2071 - 2001 + 1 is 71.
static_assert(std::size(system_commands) == last_system_command - first_system_command + 1);
// A new function whose name breaks the "$" rule or is too long is refused here, in each source
// file that includes this header.
static_assert(builtin_table_detail::names_fit(),
              "names have 1 to 20 characters and end in $ exactly when the result is text");
// When a command's arguments change, both its letters and its pops word must be edited, or this
// stops the build.
static_assert(builtin_table_detail::commands_pop_their_arguments(),
              "a command statement pops the arguments it takes and cuts its texts to at most 255 characters");

// The function of a code, or nullptr outside 1001 to 1313.
constexpr const BuiltinFunction* find_builtin_function(int code)
{
    // Both ends are tested, because callers may pass any int. The uint16_t limits are widened to
    // int for the comparison, so a negative code is below the first one and gives nullptr instead
    // of wrapping round to a large index.
    if (code < first_builtin_function || code > last_builtin_function)
        return nullptr;
    // Code 1144 becomes index 143, the row of FORMAT$. The pointer leads into the constant table:
    // it stays valid for the whole program, and the caller must not free it.
    return &builtin_functions[code - first_builtin_function];
}

// The command of a code, or nullptr outside 2001 to 2071.
constexpr const SystemCommand* find_system_command(int code)
{
    // Codes between the two ranges, such as 1500, are refused here as well as by
    // find_builtin_function, so a caller may try both lookups in turn, as string_of_id in
    // ferrovat.cpp does with its own range tests.
    if (code < first_system_command || code > last_system_command)
        return nullptr;
    // Code 2033 becomes index 32, the row of BEEP. Code 2071 gives a row too, not nullptr, so a
    // caller that wants a keyword must allow for one without characters.
    return &system_commands[code - first_system_command];
}

// Whether the argument has a default. (It asks the table itself, not
// whether a found pointer is null: GCC's sanitized build does not take that
// comparison as a constant.)
constexpr bool has_omitted_argument(int kind, int code, int argument)
{
    // All three parts of the key must match: Shell has a default for argument 2, but a question
    // about its argument 1 gets false. The search goes through the rows from the start and does
    // not depend on their order. Its cost hardly matters, as ferrovat.cpp asks it only while its
    // constant tables are being built.
    for (const auto& o : omitted_arguments)
        if (o.kind == kind && o.code == code && o.argument == argument)
            return true;
    return false;
}

// Fewest arguments a call may give: the count less the trailing arguments
// that have a default.
constexpr int minimum_argument_count(int kind, int code, int count)
{
    // Walks back from the last argument and stops at the first one without a default. For MsgBox
    // the count is 3: argument 3 has a default, argument 2 has none, so the answer is 2. For BEEP
    // the count goes from 1 to 0, where the first test ends the loop. A default for an argument in
    // the middle would change nothing unless all those after it had one too, since only trailing
    // arguments can be left out.
    while (count > 0 && has_omitted_argument(kind, code, count))
        --count;
    // The parameter is the function's own copy, so counting it down leaves the caller's number
    // alone. The answer lies between 0 and the count passed in, if that was not negative.
    return count;
}

// The compiler's type code that an argument letter accepts: 2 a string,
// 1 an integer, 3 a real, 9 a record, 0 any value.
constexpr int argument_type_code(char letter)
{
    // Takes one letter of a row's arguments, in either table. The numbers are an agreement with
    // the compiler, which receives them from SysDll_FuncType and SysDll_ComType; they are not in
    // the order of the letters, so they should be changed only together with it.
    switch (letter) {
    case 'S': return 2;
    case 'N': return 1;
    // A number whose type is kept is declared to the compiler as a real, though the runtime may
    // still see an integer. STR$ and ABS take their argument this way.
    case 'X': return 3;
    case 'V': return 9;
    // The letters C and A end here, so "NC" of STRING$ gives 1 and then 0. SysDll_FuncType also
    // answers 0 for an index or argument outside the table, so 0 by itself does not show that the
    // argument exists; the count does.
    default: return 0;
    }
}

// The compiler's type code of a result letter: 1 integer, 2 string, 3 real.
constexpr int result_type_code(char letter)
{
    // Tests S and R and takes everything else as an integer, so a new result letter needs a test
    // of its own here. INSTR with N gives 1, LEFT$ with S gives 2 and Val with R gives 3, the same
    // numbers that argument_type_code uses for an integer, a string and a real.
    return letter == 'S' ? 2 : letter == 'R' ? 3 : 1;
}
