// The operators of OPERATOR: arithmetic in 32 bits while both operands are
// "N", in doubles otherwise; comparisons; string concatenation cut to 255
// characters.
#pragma once

#include "script/interpreter.h"

// Executes the operator token on the run's value stack; tokens outside
// 298-320 do nothing. false, with run->fault set, when its operands are
// missing or its result does not fit.
bool execute_operator(ScriptRun* run, WORD token);
