#pragma once

namespace ombrix {

// Files the nine network adapters with the aggregation client's registry under their
// network types. Safe to call any number of times, from any thread; the wall manager calls
// it before it makes a client.
void registerOfferWallAdapters();

}  // namespace ombrix
