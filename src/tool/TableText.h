#pragma once

// A table as a spreadsheet takes it from the clipboard: cells by tabs, rows by line breaks.
// The properties', the channel's and the receiving strip's tables are copied so.

#include <string>
#include <vector>

namespace torival {

/** The rows as tab-separated text; a tab or a line break inside a cell becomes a blank, which
 *  would otherwise split it. */
std::string TsvText(const std::vector<std::vector<std::string>>& rows);

}  // namespace torival
