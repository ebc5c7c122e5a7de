#pragma once
#include <string>

#include "platform/net/HttpClient.h"

namespace ombrix {

// The app's one HTTP client, on the app server's base address (the setting
// `serverBaseUrl`). Its three switches set how replies are decoded and which "Accept"
// header goes out. Reachability of the server's host is watched from creation on.
class NQClient : public platform::HttpClient {
 public:
  // The shared client, made on first use with the settings in force then.
  static NQClient& shareClient();
  // Tests: drops the shared client (its pending requests call nothing back), so the next
  // `shareClient` makes a new one with the settings in force then.
  static void resetSharedForTesting();

  explicit NQClient(std::string baseUrl);

  // JSON decoding on, "Accept: application/json".
  void SetAcceptJsonDictionary();
  // JSON decoding off, "Accept: application/text".
  void setAcceptTextContent();
  // JSON decoding off, "Accept: */*".
  void setAcceptDataFile();
};

}  // namespace ombrix
