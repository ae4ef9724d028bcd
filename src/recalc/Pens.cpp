#include "Pens.h"

#include "texts/Texts.h"

namespace torival {

std::span<const PenStyleKind> PenStyleKinds() {
  static constexpr float Dash[] = {4, 2};
  static constexpr float Dot[] = {1, 2};
  static constexpr float DashDot[] = {4, 2, 1, 2};
  static constexpr float DashDotDot[] = {4, 2, 1, 2, 1, 2};
  static constexpr PenStyleKind Kinds[] = {{"solid", TextOf("pen.solid"), {}},
                                           {"dash", TextOf("pen.dash"), Dash},
                                           {"dot", TextOf("pen.dot"), Dot},
                                           {"dashdot", TextOf("pen.dashdot"), DashDot},
                                           {"dashdotdot", TextOf("pen.dashdotdot"), DashDotDot}};
  return Kinds;
}

}  // namespace torival
