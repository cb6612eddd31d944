// Money: amounts of money are decimals of two places (whole cents). Depends on the standard library.
#pragma once

#include <cmath>

namespace Zorvin {

/// `amount` rounded to whole cents (half away from zero): the double nearest the two-place decimal,
/// so JSON writes it as that decimal ("2.97", never "2.9699999999999998"). Sums of money are
/// rounded after every addition so they never drift from the decimal sum.
inline double RoundToCents(double amount) {
  if (!std::isfinite(amount)) return amount;
  return static_cast<double>(std::llround(amount * 100.0)) / 100.0;
}

}  // namespace Zorvin
