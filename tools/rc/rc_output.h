// Writing a compiled resource table as C++ source, and the make-style
// dependency file that names what the compile read.
#pragma once

#include "rc/rc_resource.h"

#include <string>
#include <vector>

namespace rc {

// The C++ source of a table holding the resources; it registers itself with
// the layer when its image loads.
std::string table_source(const std::vector<Resource>& resources, const std::string& script);
// "target: dep dep ...", blanks escaped.
std::string dependency_rule(const std::string& target, const std::vector<std::string>& dependencies);

} // namespace rc
