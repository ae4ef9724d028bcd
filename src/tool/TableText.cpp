#include "TableText.h"

namespace torival {

std::string TsvText(const std::vector<std::vector<std::string>>& rows) {
  std::string tsv;
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) tsv += '\t';
      for (const char ch : row[c]) tsv += ch == '\t' || ch == '\n' || ch == '\r' ? ' ' : ch;
    }
    tsv += '\n';
  }
  return tsv;
}

}  // namespace torival
