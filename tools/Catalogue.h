#pragma once
#include <string>
#include <vector>

namespace appserver {

// What the operator offers in exchange for diamonds: diamonds per unit of each target, the
// amounts a user can choose, and the phone top-up prices.
struct Catalogue {
  int ktRate = 100;        // per hour of Kestrin broadband time
  int qbRate = 100;        // per QQ coin
  int telpayRate = 100;    // per yuan of phone top-up
  int alipayRate = 100;    // per yuan of Alipay cash
  int maxKTexchange = 24;  // hours, at most, in one exchange
  std::vector<int> ktAmounts{1, 2, 5, 10};
  std::vector<int> qbAmounts{1, 5, 10, 20};
  std::vector<int> alipayAmounts{10, 20, 50, 100};
  std::vector<int> phonePrices{10, 20, 30, 50, 100};

  // "1,2,5,10"
  static std::string joined(const std::vector<int>& amounts) {
    std::string text;
    for (const int amount : amounts) {
      if (!text.empty()) text += ',';
      text += std::to_string(amount);
    }
    return text;
  }
};

}  // namespace appserver
