// The one table of the script language's built-in functions and command
// statements, shared by the compiler's system library (names, argument counts
// and types, defaults of omitted arguments) and the runtime's interpreter
// (codes, argument order and result types).
//
// A function's code is the number the interpreter executes for CALL_FUNCTION;
// a command's code is the number it executes for CALL_COMMAND and the action
// code of the keyword. Argument letters, in script order:
//   S  a string of at most 255 characters
//   N  a 32-bit integer (a real is truncated toward zero)
//   X  a number whose type is kept (computed as a real where the built-in
//      works in reals)
//   C  a character: a string gives its first character, a number its code
//   V  a variable passed by reference (its offset and size travel on the
//      interpreter's reference stack); any type
//   A  any one argument (SIZEOF: a variable, a value or an array)
// Result letters: N integer, S string, R real. A function whose result is a
// string has a name that ends in "$".
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

// X(code, name, arguments, result)
#define FOR_EACH_BUILTIN_FUNCTION(X)                  \
    X(1001, "GetCurText$", "S", 'S')                  \
    X(1002, "GetText$", "SNN", 'S')                   \
    X(1003, "GetCheck", "S", 'N')                     \
    X(1004, "ASC", "S", 'N')                          \
    X(1005, "CHR$", "N", 'S')                         \
    X(1006, "STR$", "X", 'S')                         \
    X(1007, "Val", "S", 'R')                          \
    X(1008, "LEN", "S", 'N')                          \
    X(1009, "SPACE$", "N", 'S')                       \
    X(1010, "STRING$", "NC", 'S')                     \
    X(1011, "LEFT$", "SN", 'S')                       \
    X(1012, "RIGHT$", "SN", 'S')                      \
    X(1013, "MID$", "SNN", 'S')                       \
    X(1014, "INSTR", "SS", 'N')                       \
    X(1015, "InStrFrom", "NSS", 'N')                  \
    X(1016, "LTRIM$", "S", 'S')                       \
    X(1017, "RTRIM$", "S", 'S')                       \
    X(1018, "DATE$", "", 'S')                         \
    X(1019, "TIME$", "", 'S')                         \
    X(1020, "DbfLocateToForm", "NSN", 'N')            \
    X(1021, "DdeInitiate", "SS", 'N')                 \
    X(1022, "DdeTerminate", "N", 'N')                 \
    X(1023, "DdeSendCommand", "NS", 'N')              \
    X(1024, "DdeRequest$", "NS", 'S')                 \
    X(1025, "DdePoke", "NSS", 'N')                    \
    X(1026, "DdeClipboardLink$", "", 'S')             \
    X(1027, "DdeHotLink", "SSN", 'N')                 \
    X(1028, "DdeTerminateLink", "N", 'N')             \
    X(1029, "DdeRequestLink", "SSN", 'N')             \
    X(1030, "DdePokeLink", "SS", 'N')                 \
    X(1031, "SetText", "SS", 'N')                     \
    X(1032, "SetCellText", "SSNN", 'N')               \
    X(1033, "GetCurRow", "S", 'N')                    \
    X(1034, "GetCurCol", "S", 'N')                    \
    X(1035, "GetRowCount", "S", 'N')                  \
    X(1036, "GetColCount", "S", 'N')                  \
    X(1037, "SetCurPos", "SNN", 'N')                  \
    X(1038, "AddLine", "SS", 'N')                     \
    X(1039, "InsertLine", "SSN", 'N')                 \
    X(1040, "DeleteLine", "SN", 'N')                  \
    X(1041, "FindFile$", "S", 'S')                    \
    X(1042, "SetColWidth", "SNN", 'N')                \
    X(1043, "GetColWidth", "SN", 'N')                 \
    X(1044, "SetRowHeight", "SNN", 'N')               \
    X(1045, "GetRowHeight", "SN", 'N')                \
    X(1046, "SetString", "SS", 'N')                   \
    X(1047, "GetString$", "S", 'S')                   \
    X(1048, "SetVal", "SX", 'N')                      \
    X(1049, "GetVal", "S", 'R')                       \
    X(1050, "TimerStart", "N", 'N')                   \
    X(1051, "TimerStop", "N", 'N')                    \
    X(1052, "ChDir", "S", 'N')                        \
    X(1053, "Kill", "S", 'N')                         \
    X(1054, "MkDir", "S", 'N')                        \
    X(1055, "RenameFile", "SS", 'N')                  \
    X(1056, "RmDir", "S", 'N')                        \
    X(1057, "Shell", "SN", 'N')                       \
    X(1058, "UCASE$", "S", 'S')                       \
    X(1059, "LCASE$", "S", 'S')                       \
    X(1060, "MsgBox", "SSN", 'N')                     \
    X(1061, "GetFormTitle$", "", 'S')                 \
    X(1062, "DbfOpen", "S", 'N')                      \
    X(1063, "DbfClose", "N", 'N')                     \
    X(1064, "DbfMove", "NS", 'N')                     \
    X(1065, "DbfLocate", "NNSN", 'N')                 \
    X(1066, "DbfGoto", "NN", 'N')                     \
    X(1067, "DbfWrite", "N", 'N')                     \
    X(1068, "DbfGetField$", "NN", 'S')                \
    X(1069, "DbfFieldName$", "NN", 'S')               \
    X(1070, "DbfFieldNumber", "NS", 'N')              \
    X(1071, "DbfFieldCount", "N", 'N')                \
    X(1072, "DbfFieldType$", "NN", 'S')               \
    X(1073, "DbfFieldWidth", "NN", 'N')               \
    X(1074, "DbfFieldDecimals", "NN", 'N')            \
    X(1075, "DbfDefineField", "SSNN", 'N')            \
    X(1076, "DbfCreate", "S", 'N')                    \
    X(1077, "DbfGenerateForm", "SS", 'N')             \
    X(1078, "CurDir$", "S", 'S')                      \
    X(1079, "FileDialog$", "SSSN", 'S')               \
    X(1080, "DbfPutField", "NNS", 'N')                \
    X(1081, "DbfRecordCount", "N", 'N')               \
    X(1082, "SqlGetText$", "N", 'S')                  \
    X(1083, "SqlOpenSession", "SSSS", 'N')            \
    X(1084, "PadText$", "SNS", 'S')                   \
    X(1085, "DbfCreateIndex", "SSNS", 'N')            \
    X(1086, "DbfOpenIndex", "S", 'N')                 \
    X(1087, "DbfCloseIndex", "N", 'N')                \
    X(1088, "DbfAddKey", "NSN", 'N')                  \
    X(1089, "DbfDeleteKey", "NSN", 'N')               \
    X(1090, "DbfIndexMove$", "NS", 'S')               \
    X(1091, "DbfIndexSeek$", "NS", 'S')               \
    X(1092, "DbfIndexRecno", "N", 'N')                \
    X(1093, "DbfIndexExpression$", "N", 'S')          \
    X(1094, "DbfIndexKeyLength", "N", 'N')            \
    X(1095, "FindInRow", "SSNN", 'N')                 \
    X(1096, "FindInColumn", "SSNN", 'N')              \
    X(1097, "IsHidden", "S", 'N')                     \
    X(1098, "AddColumn", "SS", 'N')                   \
    X(1099, "InsertColumn", "SSN", 'N')               \
    X(1100, "DeleteColumn", "SN", 'N')                \
    X(1101, "FileCopy", "SS", 'N')                    \
    X(1102, "SqlExecute", "NSS", 'N')                 \
    X(1103, "SqlFetchInto", "NSN", 'N')               \
    X(1104, "HIWORD", "N", 'N')                       \
    X(1105, "LOWORD", "N", 'N')                       \
    X(1106, "MAKELONG", "NN", 'N')                    \
    X(1107, "ModulePath$", "", 'S')                   \
    X(1108, "SqlCloseSession", "N", 'N')              \
    X(1109, "SqlExecuteAll", "NSS", 'N')              \
    X(1110, "StoreGlobal", "SV", 'N')                 \
    X(1111, "LoadGlobal", "SV", 'N')                  \
    X(1112, "DiskFree", "S", 'N')                     \
    X(1113, "Overwrite$", "SNSN", 'S')                \
    X(1114, "DbfDelete", "NN", 'N')                   \
    X(1115, "DbfRecall", "NN", 'N')                   \
    X(1116, "DbfIsDeleted", "N", 'N')                 \
    X(1117, "PrintFile", "SN", 'N')                   \
    X(1118, "FileOpen", "SN", 'N')                    \
    X(1119, "FileClose", "N", 'N')                    \
    X(1120, "FileSeek", "NNN", 'N')                   \
    X(1121, "FileReadChar$", "N", 'S')                \
    X(1122, "FileReadLine$", "N", 'S')                \
    X(1123, "FileReadBytes", "NV", 'N')               \
    X(1124, "FileWriteChar", "NS", 'N')               \
    X(1125, "FileWriteLine", "NS", 'N')               \
    X(1126, "FileWriteBytes", "NV", 'N')              \
    X(1127, "SIZEOF", "A", 'N')                       \
    X(1128, "CopyToClipboard", "S", 'N')              \
    X(1129, "PasteFromClipboard", "S", 'N')           \
    X(1130, "FileEOF", "N", 'N')                      \
    X(1131, "SqlGenerateForm", "SNS", 'N')            \
    X(1132, "EvaluateFields", "S", 'N')               \
    X(1133, "EnableControlChecked", "S", 'N')         \
    X(1134, "EnableControl", "S", 'N')                \
    X(1135, "DisableControl", "S", 'N')               \
    X(1136, "FormAddLookup", "SSS", 'N')              \
    X(1137, "FormRowCount", "", 'N')                  \
    X(1138, "PrintQueryReport", "NSSN", 'N')          \
    X(1139, "PrintObjectReport", "SSN", 'N')          \
    X(1140, "RGB", "NNN", 'N')                        \
    X(1141, "SetBackColor", "SN", 'N')                \
    X(1142, "SetTextColor", "SN", 'N')                \
    X(1143, "SetTextFlags", "SN", 'N')                \
    X(1144, "FORMAT$", "XNN", 'S')                    \
    X(1145, "ABS", "X", 'R')                          \
    X(1146, "SGN", "X", 'R')                          \
    X(1147, "SQR", "X", 'R')                          \
    X(1148, "COS", "X", 'R')                          \
    X(1149, "SIN", "X", 'R')                          \
    X(1150, "TAN", "X", 'R')                          \
    X(1151, "ATN", "X", 'R')                          \
    X(1152, "EXP", "X", 'R')                          \
    X(1153, "LOG", "X", 'R')                          \
    X(1154, "FIX", "X", 'R')                          \
    X(1155, "INT", "X", 'R')                          \
    X(1156, "RND", "", 'R')                           \
    X(1157, "RANDOMIZE", "X", 'R')                    \
    X(1158, "SqlFirstStatus", "N", 'N')               \
    X(1159, "SqlFirstRequest8", "N", 'N')             \
    X(1160, "SqlFirstRequest7", "N", 'N')             \
    X(1161, "MoveObject", "SNN", 'N')                 \
    X(1162, "GetObjectPos", "S", 'N')                 \
    X(1163, "SizeObject", "SNN", 'N')                 \
    X(1164, "GetObjectSize", "S", 'N')                \
    X(1165, "MoveForm", "NN", 'N')                    \
    X(1166, "GetFormPos", "", 'N')                    \
    X(1167, "SizeForm", "NN", 'N')                    \
    X(1168, "GetFormSize", "", 'N')                   \
    X(1169, "GetClientSize", "", 'N')                 \
    X(1170, "GetScreenSize", "", 'N')                 \
    X(1171, "SetSeparator$", "S", 'S')                \
    X(1172, "SqlQuote$", "SS", 'S')                   \
    X(1173, "DbfTableRequest", "NN", 'N')             \
    X(1174, "DbfIndexRequest", "NN", 'N')             \
    X(1175, "DbfTableRequestExt", "NNNN", 'N')        \
    X(1176, "DbfTableRelease", "NN", 'N')             \
    X(1177, "DbfIndexRelease", "NN", 'N')             \
    X(1178, "Compress", "SSS", 'N')                   \
    X(1179, "Expand", "SSS", 'N')                     \
    X(1180, "DbfSetOpenMode", "N", 'N')               \
    X(1181, "EnableZoom", "N", 'N')                   \
    X(1182, "WinGetHandle", "S", 'N')                 \
    X(1183, "WinGetParent", "N", 'N')                 \
    X(1184, "PopupAtObject", "S", 'N')                \
    X(1185, "RaiseEvent", "NSNN", 'N')                \
    X(1186, "SetCurrentForm", "N", 'N')               \
    X(1187, "EnableDataDisplay", "N", 'N')            \
    X(1188, "ENVIRON$", "S", 'S')                     \
    X(1189, "FieldsToListRow", "SN", 'N')             \
    X(1190, "ListRowToFields", "SN", 'N')             \
    X(1191, "GetFocus$", "", 'S')                     \
    X(1192, "SetSelection", "SNNN", 'N')              \
    X(1193, "ReplaceSelection", "SS", 'N')            \
    X(1194, "GetKeyState", "N", 'N')                  \
    X(1195, "EnableKeyEvents", "N", 'N')              \
    X(1196, "SqlExecStatement", "NS", 'N')            \
    X(1197, "SqlFetchIntoObject", "NS", 'N')          \
    X(1198, "SqlOpenCursor", "N", 'N')                \
    X(1199, "SqlCloseCursor", "N", 'N')               \
    X(1200, "SqlCommit", "N", 'N')                    \
    X(1201, "SqlRequest15", "N", 'N')                 \
    X(1202, "RefuseClose", "", 'N')                   \
    X(1203, "FormGotoRow", "N", 'N')                  \
    X(1204, "ReportCall9", "SNNN", 'N')               \
    X(1205, "ReportCall10", "", 'N')                  \
    X(1206, "ReportCall16", "NNNN", 'N')              \
    X(1207, "ReportCall13", "", 'N')                  \
    X(1208, "ReportPrinterDC", "", 'N')               \
    X(1209, "ReportCall18", "SNN", 'N')               \
    X(1210, "ReportCall23", "NNN", 'N')               \
    X(1211, "ReportCall24", "", 'N')                  \
    X(1212, "ReportCall17", "NN", 'N')                \
    X(1213, "ReportCall14", "", 'N')                  \
    X(1214, "ReportCall15", "NN", 'N')                \
    X(1215, "ReportCall22", "", 'N')                  \
    X(1216, "ReportCall12", "SN", 'N')                \
    X(1217, "ReportCall19", "S", 'N')                 \
    X(1218, "ReportCall20", "SN", 'N')                \
    X(1219, "ReportCall21", "NN", 'N')                \
    X(1220, "PrintObject", "S", 'N')                  \
    X(1221, "EnableObject", "S", 'N')                 \
    X(1222, "DisableObject", "S", 'N')                \
    X(1223, "LoadLibrary", "S", 'N')                  \
    X(1224, "FreeLibrary", "N", 'N')                  \
    X(1225, "MemAlloc", "N", 'N')                     \
    X(1226, "MemFree", "N", 'N')                      \
    X(1227, "PeekByte", "NN", 'N')                    \
    X(1228, "MemCopy", "NNN", 'N')                    \
    X(1229, "AddressAdd", "NN", 'N')                  \
    X(1230, "SqlSendNamedValue", "NNSNN", 'N')        \
    X(1231, "SqlRequest22$", "NNN", 'S')              \
    X(1232, "SqlRequest23", "NN", 'N')                \
    X(1233, "SqlRequest24", "NN", 'N')                \
    X(1234, "SqlRequest26", "NN", 'R')                \
    X(1235, "SqlRequest25", "NN", 'N')                \
    X(1236, "SqlTextRequest", "NSSN", 'N')            \
    X(1237, "SqlTextRequestInto", "NSS", 'N')         \
    X(1238, "SqlRequest29Into", "NSN", 'N')           \
    X(1239, "COMMAND$", "", 'S')                      \
    X(1240, "PopupAtNamedObject", "SS", 'N')          \
    X(1241, "CopyValue", "SS", 'N')                   \
    X(1242, "CopyValueToForm", "NSNS", 'N')           \
    X(1243, "GetDropRecord", "N", 'N')                \
    X(1244, "GetPaintStruct", "N", 'N')               \
    X(1245, "SelectItem", "SN", 'N')                  \
    X(1246, "DeselectItem", "SN", 'N')                \
    X(1247, "IsItemSelected", "SN", 'N')              \
    X(1248, "SelectedCount", "S", 'N')                \
    X(1249, "SqlRequest17", "N", 'N')                 \
    X(1250, "DrawChart", "SSSNSS", 'N')               \
    X(1251, "PanelAccess", "NNSNSS", 'N')             \
    X(1252, "PanelLink", "NNSS", 'N')                 \
    X(1253, "PanelRowCount", "N", 'N')                \
    X(1254, "PanelGotoRow", "NN", 'N')                \
    X(1255, "PanelAddLookup", "NNSSS", 'N')           \
    X(1256, "PanelRequest", "N", 'N')                 \
    X(1257, "PanelNext", "N", 'N')                    \
    X(1258, "PanelPrior", "N", 'N')                   \
    X(1259, "PanelFirst", "N", 'N')                   \
    X(1260, "PanelLast", "N", 'N')                    \
    X(1261, "PanelRerunRequest", "N", 'N')            \
    X(1262, "PanelCurrentRow", "N", 'N')              \
    X(1263, "PanelDeleteRow", "N", 'N')               \
    X(1264, "PanelRefresh", "N", 'N')                 \
    X(1265, "PanelCancelEvent", "N", 'N')             \
    X(1266, "PanelQueryByForm", "N", 'N')             \
    X(1267, "PanelBuildSelect", "N", 'N')             \
    X(1268, "PanelRunRequest", "N", 'N')              \
    X(1269, "PanelSetWhere", "NS", 'N')               \
    X(1270, "PanelSetOrderBy", "NS", 'N')             \
    X(1271, "PanelGetWhere$", "N", 'S')               \
    X(1272, "PanelGetOrderBy$", "N", 'S')             \
    X(1273, "PanelLastError", "N", 'N')               \
    X(1274, "PanelState", "N", 'N')                   \
    X(1275, "PanelSetOptions", "NN", 'N')             \
    X(1276, "PanelApplyChanges", "NN", 'N')           \
    X(1277, "AddObject", "NSNN", 'N')                 \
    X(1278, "DeleteObject", "NS", 'N')                \
    X(1279, "CopyObject", "NSNSNN", 'N')              \
    X(1280, "SetValueFromBuffer", "NSNN", 'N')        \
    X(1281, "GetValueLength", "NS", 'N')              \
    X(1282, "GetValueToBuffer", "NSN", 'N')           \
    X(1283, "ParseRecord", "SN", 'N')                 \
    X(1284, "SendMessage", "NNNN", 'N')               \
    X(1285, "SendObjectMessage", "SNNN", 'N')         \
    X(1286, "SetScrollRange", "SNN", 'N')             \
    X(1287, "GetScrollRange", "S", 'N')               \
    X(1288, "SelectCells", "SNNNN", 'N')              \
    X(1289, "GetSelStart", "S", 'N')                  \
    X(1290, "GetSelEnd", "S", 'N')                    \
    X(1291, "GetProperty", "SN", 'N')                 \
    X(1292, "SetProperty", "SNN", 'N')                \
    X(1293, "GetTextProperty$", "SN", 'S')            \
    X(1294, "SetTextProperty", "SNS", 'N')            \
    X(1295, "MdiCloseAll", "", 'N')                   \
    X(1296, "MdiCloseActive", "", 'N')                \
    X(1297, "MdiGetActive", "", 'N')                  \
    X(1298, "MdiActivate", "N", 'N')                  \
    X(1299, "MdiShow", "NN", 'N')                     \
    X(1300, "SqlSessionKind", "N", 'N')               \
    X(1301, "SqlRequest32", "NN", 'N')                \
    X(1302, "SqlPost31", "N", 'N')                    \
    X(1303, "SqlSessionText35$", "N", 'S')            \
    X(1304, "PanelFree", "N", 'N')                    \
    X(1305, "PanelUnlink", "N", 'N')                  \
    X(1306, "PanelLinkDisplay", "NNSSNS", 'N')        \
    X(1307, "GenerateForm", "SS", 'N')                \
    X(1308, "CloseForm", "N", 'N')                    \
    X(1309, "SqlReadLongToFile", "NSSSS", 'N')        \
    X(1310, "SqlWriteLongFromFile", "NSSSS", 'N')     \
    X(1311, "ExtractIcon", "SN", 'N')                 \
    X(1312, "SetFormIcon", "N", 'N')                  \
    X(1313, "SaveForm", "NS", 'N')

// X(code, identifier, keyword, arguments): the identifier names the code in
// the runtime's ActionCode; the arguments are those a command statement
// takes, in script order (the runtime pops them last first). The keywords of
// 2001 to 2068 are the action keyword table in its order; 2071 stands for any
// other word, a procedure name, and has no keyword.
#define FOR_EACH_SYSTEM_COMMAND(X)                   \
    X(2001, Chain, "CHAIN", "S")                 \
    X(2002, Run, "RUN", "SS")                    \
    X(2003, Print, "PRINT", "")                  \
    X(2004, Close, "CLOSE", "")                  \
    X(2005, Display, "DISPLAY", "SS")            \
    X(2006, Load, "LOAD", "SS")                  \
    X(2007, Save, "SAVE", "SS")                  \
    X(2008, ExcelRequest, "EXCELREQUEST", "SS")  \
    X(2009, ExcelPoke, "EXCELPOKE", "SS")        \
    X(2010, DdeExecute, "DDEEXECUTE", "SS")      \
    X(2011, Message, "MESSAGE", "SS")            \
    X(2012, Popup, "POPUP", "S")                 \
    X(2013, Clear, "CLEAR", "S")                 \
    X(2014, Click, "CLICK", "S")                 \
    X(2015, DbAccess, "DBACCESS", "S")           \
    X(2016, DbOpen, "DBOPEN", "S")               \
    X(2017, DbClose, "DBCLOSE", "")              \
    X(2018, DbFirst, "DBFIRST", "")              \
    X(2019, DbLast, "DBLAST", "")                \
    X(2020, DbPrior, "DBPRIOR", "")              \
    X(2021, DbNext, "DBNEXT", "")                \
    X(2022, DbWrite, "DBWRITE", "")              \
    X(2023, DbAppend, "DBAPPEND", "")            \
    X(2024, DbCur, "DBCUR", "")                  \
    X(2025, SetFocus, "SETFOCUS", "S")           \
    X(2026, Show, "SHOW", "S")                   \
    X(2027, Hide, "HIDE", "S")                   \
    X(2028, SetCheck, "SETCHECK", "SS")          \
    X(2029, Uncheck, "UNCHECK", "S")             \
    X(2030, SqlConnect, "SQLCONNECT", "")        \
    X(2031, SqlRequest, "SQLREQUEST", "SS")      \
    X(2032, FileList, "FILELIST", "SS")          \
    X(2033, Beep, "BEEP", "N")                   \
    X(2034, WinEnable, "WINENABLE", "")          \
    X(2035, WinDisable, "WINDISABLE", "")        \
    X(2036, WinShow, "WINSHOW", "")              \
    X(2037, WinHide, "WINHIDE", "")              \
    X(2038, SetTitle, "SETTITLE", "S")           \
    X(2039, ZoomEffect, "ZOOMEFFECT", "SS")      \
    X(2040, WordRequest, "WORDREQUEST", "SS")    \
    X(2041, WordPoke, "WORDPOKE", "SS")          \
    X(2042, ModalPopup, "MODALPOPUP", "S")       \
    X(2043, DirList, "DIRLIST", "SS")            \
    X(2044, EditCut, "EDITCUT", "S")             \
    X(2045, EditCopy, "EDITCOPY", "S")           \
    X(2046, EditPaste, "EDITPASTE", "S")         \
    X(2047, EditClear, "EDITCLEAR", "S")         \
    X(2048, EditUndo, "EDITUNDO", "S")           \
    X(2049, ExitWindows, "EXITWINDOWS", "")      \
    X(2050, WaitCursor, "WAITCURSOR", "N")       \
    X(2051, FormRequest, "FORMREQUEST", "")      \
    X(2052, FormUpdate, "FORMUPDATE", "NSS")     \
    X(2053, FormDelete, "FORMDELETE", "NSS")     \
    X(2054, FormNext, "FORMNEXT", "")            \
    X(2055, FormPrior, "FORMPRIOR", "")          \
    X(2056, FormClear, "FORMCLEAR", "")          \
    X(2057, SqlAccess, "SQLACCESS", "SS")        \
    X(2058, FormFirst, "FORMFIRST", "")          \
    X(2059, FormLast, "FORMLAST", "")            \
    X(2060, FormInsert, "FORMINSERT", "NSS")     \
    X(2061, ObjectList, "OBJECTLIST", "SS")      \
    X(2062, Delay, "DELAY", "N")                 \
    X(2063, SendClick, "SENDCLICK", "S")         \
    X(2064, Popin, "POPIN", "SS")                \
    X(2065, SqlConnect2, "SQLCONNECT2", "N")     \
    X(2066, MdiCascade, "MDICASCADE", "")        \
    X(2067, MdiTile, "MDITILE", "")              \
    X(2068, MdiArrange, "MDIARRANGE", "")        \
    X(2069, Script, "SCRIPT", "")                \
    X(2070, CScript, "CSCRIPT", "")              \
    X(2071, ProcedureName, "", "")

struct BuiltinFunction {
    uint16_t code;
    std::string_view name;
    std::string_view arguments;
    char result;
};

struct SystemCommand {
    uint16_t code;
    std::string_view keyword;
    std::string_view arguments;
};

// Value of an omitted trailing argument: the compiler pushes it in place of
// the argument. kind is 7 for a command, 8 for a function (the symbol kinds);
// argument counts from 1.
struct OmittedArgument {
    uint8_t kind;
    uint16_t code;
    uint8_t argument;
    bool is_text;
    int32_t value;
    std::string_view text;
};

inline constexpr BuiltinFunction builtin_functions[] = {
#define X(code, name, arguments, result) {code, name, arguments, result},
    FOR_EACH_BUILTIN_FUNCTION(X)
#undef X
};

inline constexpr SystemCommand system_commands[] = {
#define X(code, identifier, keyword, arguments) {code, keyword, arguments},
    FOR_EACH_SYSTEM_COMMAND(X)
#undef X
};

inline constexpr uint16_t first_builtin_function = 1001;
inline constexpr uint16_t last_builtin_function = 1313;
inline constexpr uint16_t first_system_command = 2001;
inline constexpr uint16_t last_system_command = 2071;
inline constexpr uint8_t command_symbol_kind = 7;
inline constexpr uint8_t function_symbol_kind = 8;

// Optional trailing arguments. Keep them sorted by kind, code and argument.
inline constexpr OmittedArgument omitted_arguments[] = {
    {7, 2002, 2, true, 0, ""},   // RUN without parameters
    {7, 2028, 2, true, 0, ""},   // SETCHECK that unchecks nothing first
    {7, 2033, 1, false, 0, {}},  // BEEP of the default sound
    {8, 1057, 2, false, 1, {}},  // Shell shown normally
    {8, 1060, 3, false, 0, {}},  // MsgBox with an OK button and no icon
    {8, 1117, 2, false, 0, {}},  // PrintFile: the number is not used
    {8, 1158, 1, false, 0, {}},  // SqlFirstStatus: the number is not used
    {8, 1160, 1, false, 0, {}},  // SqlFirstRequest7: the number is not used
    {8, 1182, 1, true, 0, ""},   // WinGetHandle(): the form window
};

namespace builtin_table_detail {
constexpr bool codes_follow_each_other()
{
    uint16_t expected = first_builtin_function;
    for (const auto& f : builtin_functions)
        if (f.code != expected++)
            return false;
    expected = first_system_command;
    for (const auto& c : system_commands)
        if (c.code != expected++)
            return false;
    return true;
}
constexpr bool names_fit()
{
    for (const auto& f : builtin_functions)
        if (f.name.empty() || f.name.size() > 20 || (f.result == 'S') != (f.name.back() == '$'))
            return false;
    for (const auto& c : system_commands)
        if (c.keyword.size() > 12)
            return false;
    return true;
}
}  // namespace builtin_table_detail

static_assert(builtin_table_detail::codes_follow_each_other(),
              "every code from the first to the last appears once, in order");
static_assert(std::size(builtin_functions) == last_builtin_function - first_builtin_function + 1);
static_assert(std::size(system_commands) == last_system_command - first_system_command + 1);
static_assert(builtin_table_detail::names_fit(),
              "names have 1 to 20 characters and end in $ exactly when the result is text");

// The function of a code, or nullptr outside 1001 to 1313.
constexpr const BuiltinFunction* find_builtin_function(int code)
{
    if (code < first_builtin_function || code > last_builtin_function)
        return nullptr;
    return &builtin_functions[code - first_builtin_function];
}

// The command of a code, or nullptr outside 2001 to 2071.
constexpr const SystemCommand* find_system_command(int code)
{
    if (code < first_system_command || code > last_system_command)
        return nullptr;
    return &system_commands[code - first_system_command];
}

// The default of an omitted argument, or nullptr when the argument must be given.
constexpr const OmittedArgument* find_omitted_argument(int kind, int code, int argument)
{
    for (const auto& o : omitted_arguments)
        if (o.kind == kind && o.code == code && o.argument == argument)
            return &o;
    return nullptr;
}

// Fewest arguments a call may give: the count less the trailing arguments
// that have a default.
constexpr int minimum_argument_count(int kind, int code, int count)
{
    while (count > 0 && find_omitted_argument(kind, code, count))
        --count;
    return count;
}

// The compiler's type code that an argument letter accepts: 2 a string,
// 1 an integer, 3 a real, 0 any value.
constexpr int argument_type_code(char letter)
{
    switch (letter) {
    case 'S': return 2;
    case 'N': return 1;
    case 'X': return 3;
    default: return 0;
    }
}

// The compiler's type code of a result letter: 1 integer, 2 string, 3 real.
constexpr int result_type_code(char letter)
{
    return letter == 'S' ? 2 : letter == 'R' ? 3 : 1;
}
