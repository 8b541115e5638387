// The dialect rules (see dialect_rules.h).
#include "dialect_rules.h"

#include "data/data_access.h"

#include <cstddef>

namespace {

// "= null" matches no row and "" is no text but an empty identifier on the
// standard engines; a header written before the expression is a comparison
// there (select name = e.name gives a truth value).
constexpr DialectRules rules_of[] = {
    {BuilderDialect::Standard, true, true, "''", false, true},
    {BuilderDialect::Original, false, false, "\"\"", true, false},
};
static_assert(rules_of[static_cast<size_t>(BuilderDialect::Standard)].dialect == BuilderDialect::Standard);
static_assert(rules_of[static_cast<size_t>(BuilderDialect::Original)].dialect == BuilderDialect::Original);

} // namespace

const DialectRules& dialect_rules() { return rules_of[static_cast<size_t>(builder_dialect())]; }

std::string double_quoted(const std::string& text) { return quoted_sql_name(text); }
