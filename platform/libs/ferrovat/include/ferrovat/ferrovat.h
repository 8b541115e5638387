// The entry points of Ferrovat.dll, the system library that tells the script
// compiler (and the editor's syntax help) the names, argument counts, argument
// types and default arguments of the built-in functions and commands.
//
// An index is the 0-based place of a function or command in its range; a
// code is its string id, which is the code the runtime executes.
#pragma once

#include "win/types.h"

extern "C" {
// The instance whose string table holds the names (string id = code).
HINSTANCE SysDll_Inst();
// The syntax-help texts of the editor (ferrovat/syntax_text.h), one each:
// a loaded resource that the caller locks, reads, unlocks and frees
// (FreeResource); 0 when the text is missing.
HGLOBAL SysDll_LoadSyntax1();
HGLOBAL SysDll_LoadSyntax2();
HGLOBAL SysDll_LoadSyntax3();
HGLOBAL SysDll_LoadSyntax4();
// The ranges: names have the ids first + 1 to last - 1.
void SysDll_Func(WORD* first, WORD* last);
void SysDll_Com(WORD* first, WORD* last);
int SysDll_FuncMin(int index);
int SysDll_FuncMax(int index);
// Type code of argument `argument` (from 0): 1 integer, 2 string, 3 real, 0 any.
int SysDll_FuncType(int index, int argument);
int SysDll_ComMin(int index);
int SysDll_ComMax(int index);
int SysDll_ComType(int index, int argument);
// Default of the omitted argument `argument` (from 1) of a command (kind 7)
// or function (kind 8) of that code: 1 the value is filled, 2 the text
// (a 258-byte buffer), 0 when the argument has no default.
int SysDll_OptParam(int kind, int code, int argument, LONG* value, LPSTR text);
}

// Types of the entry points, for binding them by name.
using SysDllInstProc = HINSTANCE (*)();
using SysDllSyntaxProc = HGLOBAL (*)();
using SysDllRangeProc = void (*)(WORD*, WORD*);
using SysDllCountProc = int (*)(int);
using SysDllTypeProc = int (*)(int, int);
using SysDllOptParamProc = int (*)(int, int, int, LONG*, LPSTR);
