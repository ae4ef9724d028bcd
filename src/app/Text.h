#pragma once

#include <QString>
#include <string_view>

/** UTF-8 text of the core as a QString. */
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
