#include "platform/foundation/Clock.h"

#include <cmath>

namespace platform {

Duration seconds(double value) {
  if (!std::isfinite(value) || value <= 0) return Duration::zero();
  // Beyond a century a delay means "never" in practice; capping keeps the conversion defined.
  constexpr double limit = 100.0 * 365 * 24 * 3600;
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value < limit ? value : limit));
}

double toSeconds(Duration value) { return std::chrono::duration<double>(value).count(); }

}  // namespace platform
