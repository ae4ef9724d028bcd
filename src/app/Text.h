#pragma once

#include <QString>
#include <string_view>

#include "texts/Texts.h"

/** UTF-8 text of the core (a text of the table, or one filled in) as a QString. */
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
