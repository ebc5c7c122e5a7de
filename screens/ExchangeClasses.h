#pragma once

namespace ombrix {

// Makes the exchange tab, its three cells and the exchange dialog known to interface
// files, with their outlets and actions (and the shared widgets they build on). Safe to
// call more than once.
void registerExchangeClasses();

}  // namespace ombrix
